#pragma once
// Menus of buttons.
//
// A Menu has the geometry of a layer (design size, anchor (0.5, 0.5), ignores
// its anchor) but starts at the screen centre, so its items' positions are
// relative to that point: an item at (0, 0) shows where the menu is.
//
// A visible (with every ancestor), enabled, touch-enabled menu claims a touch
// that begins on one of its visible, enabled items, tested in the item's own
// space. The touch is then the menu's alone until it ends; the item under the
// touch shows selected, and the item the touch ends on fires its callback.
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Layer.h"

namespace eng {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Node* sender)>;

    static MenuItem* create(Callback cb = nullptr);
    bool initWithCallback(Callback cb);
    const char* typeName() const override { return "MenuItem"; }

    void setCallback(Callback cb) { callback_ = std::move(cb); }
    virtual void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    // Fires the callback (when enabled).
    virtual void activate();
    // The item's content rectangle holds the point (given in world space).
    bool hitTest(const Vec2& worldPoint) const;
    // How the trace names the item when it fires: its picture, else its tag.
    virtual std::string traceName() const;

protected:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// An item showing one of three given nodes: normal, selected (while a touch
// is on it) and disabled. Missing selected / disabled nodes fall back to the
// normal one. The item takes the normal node's size.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Callback cb = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Callback cb = nullptr);
    bool initWithNodes(Node* normal, Node* selected, Node* disabled, Callback cb);

    void setNormalImage(Node* n);
    void setSelectedImage(Node* n);
    void setDisabledImage(Node* n);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabled_; }

    void setEnabled(bool on) override;
    void selected() override;
    void unselected() override;

protected:
    void replaceImage(Node*& slot, Node* n);
    void updateImages();

    Node* normal_ = nullptr;
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

// An item made of picture files. A missing picture gives an empty picture
// (and one log line), never a crash.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected, Callback cb = nullptr);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, Callback cb = nullptr);
    bool initWithFiles(const std::string& normal, const std::string& selected, const std::string& disabled,
                       Callback cb);

    // How pictures are made from files (the sprite class by default).
    using PictureFactory = Node* (*)(const std::string& file);
    static void setPictureFactory(PictureFactory f);
};

class Menu : public Layer {
public:
    static Menu* create() { return createWithArray({}); }
    // Menu::create(a, b, c) and Menu::create(a, b, nullptr) both work.
    template <class... Items>
    static Menu* create(MenuItem* first, Items... rest) {
        std::vector<MenuItem*> items{first};
        (addIfItem(items, rest), ...);
        return createWithArray(items);
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    bool initWithArray(const std::vector<MenuItem*>& items);
    bool init() override { return initWithArray({}); }
    const char* typeName() const override { return "Menu"; }

    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

    // Lays the items out in a row / column centred on the menu's origin.
    void alignItemsHorizontallyWithPadding(float padding);
    void alignItemsVerticallyWithPadding(float padding);

    // --- from the touch dispatcher
    bool touchBegan(Touch* t);
    void touchMoved(Touch* t);
    void touchEnded(Touch* t);
    void touchCancelled(Touch* t);
    // The visible, enabled item under the point (world space), topmost first.
    MenuItem* itemAt(const Vec2& worldPoint);
    bool isTracking() const { return tracking_; }

    void onExit() override;

protected:
    void registerTouches() override;
    void unregisterTouches() override;

private:
    static void addIfItem(std::vector<MenuItem*>& v, MenuItem* m) {
        if (m) v.push_back(m);
    }
    static void addIfItem(std::vector<MenuItem*>&, std::nullptr_t) {}
    void unselectTracked();
    void stopTracking();

    bool enabled_ = true;
    bool tracking_ = false;
    int trackedId_ = 0;
    MenuItem* selectedItem_ = nullptr;
};

}  // namespace eng
