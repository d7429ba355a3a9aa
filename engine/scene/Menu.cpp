/*
 * Turns touches on a menu into button presses. Once touchBegan claims a touch, its id and the
 * selected item are kept until the end, a cancel or stopTracking, and calls for other ids are
 * ignored. Begin, move and end look the item up afresh through itemAt and hitTest, and the end of
 * the touch calls activate on what it finds. Picture items answer changes of their selected and
 * enabled states by switching which of their child nodes is visible.
 */
#include "engine/scene/Menu.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/ControlTrace.h"
#include "engine/scene/Director.h"
#include "engine/scene/TouchDispatcher.h"

#if __has_include("engine/scene/Sprite.h")
#include "engine/scene/Sprite.h"
#define DZ_HAVE_SPRITE 1
#endif

namespace eng {

// --- MenuItem

MenuItem* MenuItem::create(Callback cb) {
    auto* m = new MenuItem();
    m->initWithCallback(std::move(cb));
    m->autorelease();
    return m;
}

bool MenuItem::initWithCallback(Callback cb) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    callback_ = std::move(cb);
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove this item (or the whole scene): keep it alive
    // and the callback object intact until it returns.
    retain();
    traceControl("button", traceName());
    Callback cb = callback_;
    cb(this);
    release();
}

std::string MenuItem::traceName() const {
#ifdef DZ_HAVE_SPRITE
    for (const Node* n : children_)
        if (const auto* sprite = dynamic_cast<const Sprite*>(n); sprite && !sprite->getFileName().empty())
            return sprite->getFileName();
#endif
    return "tag " + std::to_string(getTag());
}

bool MenuItem::hitTest(const Vec2& worldPoint) const {
    // An item of no size (a missing picture) covers no point.
    if (contentSize_.width <= 0 || contentSize_.height <= 0) return false;
    AffineTransform w = nodeToWorldTransform();
    // A node squashed to nothing (scale 0) covers no point at all.
    if (w.a * w.d - w.b * w.c == 0) return false;
    // Mapping the point back through the inverse covers scale and rotation. With scale 2 and the
    // item's corner at world (200, 100), the point (300, 140) becomes (50, 20), inside an item of
    // 100 by 40.
    Vec2 local = w.inverse().apply(worldPoint);
    return Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(local);
}

// --- MenuItemSprite

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback cb) {
    return create(normal, selected, nullptr, std::move(cb));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback cb) {
    auto* m = new MenuItemSprite();
    m->initWithNodes(normal, selected, disabled, std::move(cb));
    m->autorelease();
    return m;
}

bool MenuItemSprite::initWithNodes(Node* normal, Node* selected, Node* disabled, Callback cb) {
    initWithCallback(std::move(cb));
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// The zero anchor and position put the picture's corner on the item's. The slot is a plain pointer
// to a child, so it is overwritten right after the old node is removed, before updateImages goes
// through the slots. Null empties the slot.
void MenuItemSprite::replaceImage(Node*& slot, Node* n) {
    if (n == slot) return;
    if (n) {
        n->setAnchorPoint(Vec2(0, 0));
        n->setPosition(Vec2(0, 0));
        addChild(n);
    }
    if (slot) removeChild(slot, true);
    slot = n;
    updateImages();
}

void MenuItemSprite::setNormalImage(Node* n) {
    replaceImage(normal_, n);
    // The size is read at this moment; calling again with the same node picks up a changed size.
    // Without a normal node the size is zero and hitTest refuses every point.
    setContentSize(normal_ ? normal_->getContentSize() : Size());
}
void MenuItemSprite::setSelectedImage(Node* n) { replaceImage(selectedImage_, n); }
void MenuItemSprite::setDisabledImage(Node* n) { replaceImage(disabled_, n); }

void MenuItemSprite::setEnabled(bool on) {
    MenuItem::setEnabled(on);
    updateImages();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemSprite::updateImages() {
    // A disabled item without a disabled picture shows the normal one, even while selected.
    Node* shown = normal_;
    if (!enabled_ && disabled_) shown = disabled_;
    else if (enabled_ && selected_ && selectedImage_) shown = selectedImage_;
    for (Node* n : {normal_, selectedImage_, disabled_})
        if (n) n->setVisible(n == shown);
}

// --- MenuItemImage

namespace {

Node* defaultPicture(const std::string& file) {
#ifdef DZ_HAVE_SPRITE
    return Sprite::create(file);
#else
    // Without the sprite class a picture is an empty node of no size.
    return Node::create();
#endif
}

MenuItemImage::PictureFactory gPictureFactory = &defaultPicture;

}  // namespace

void MenuItemImage::setPictureFactory(PictureFactory f) { gPictureFactory = f ? f : &defaultPicture; }

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected, Callback cb) {
    return create(normal, selected, std::string(), std::move(cb));
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback cb) {
    auto* m = new MenuItemImage();
    m->initWithFiles(normal, selected, disabled, std::move(cb));
    m->autorelease();
    return m;
}

bool MenuItemImage::initWithFiles(const std::string& normal, const std::string& selected,
                                  const std::string& disabled, Callback cb) {
    // An empty name leaves the slot null, so with no selected file the normal picture stays up
    // during a press.
    auto make = [](const std::string& f) -> Node* { return f.empty() ? nullptr : gPictureFactory(f); };
    return initWithNodes(make(normal), make(selected), make(disabled), std::move(cb));
}

// --- Menu

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* m = new Menu();
    if (!m->initWithArray(items)) {
        delete m;
        return nullptr;
    }
    m->autorelease();
    return m;
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    // Named as Layer's, since Menu::init calls this method and would recurse without end.
    if (!Layer::init()) return false;
    const Size& s = Director::instance().getWinSize();
    setPosition(Vec2(s.width / 2, s.height / 2));
    for (MenuItem* it : items)
        if (it) addChild(it);
    setTouchEnabled(true);
    return true;
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    // Starting at minus one padding cancels the one too many that the loop adds. Widths 100 and 60
    // with padding 10 give 170, so x starts at -85 and the centres land at -35 and 55. The
    // centring relies on the 0.5 anchor that items get.
    float width = -padding;
    for (Node* c : children_) width += c->getContentSize().width * c->getScaleX() + padding;
    float x = -width / 2;
    for (Node* c : children_) {
        float w = c->getContentSize().width * c->getScaleX();
        c->setPosition(Vec2(x + w / 2, 0));
        x += w + padding;
    }
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    float height = -padding;
    for (Node* c : children_) height += c->getContentSize().height * c->getScaleY() + padding;
    // The first item goes on top and y runs downwards: heights 40 and 20 with padding 10 give 70,
    // so the centres are 15 and -25.
    float y = height / 2;
    for (Node* c : children_) {
        float h = c->getContentSize().height * c->getScaleY();
        c->setPosition(Vec2(0, y - h / 2));
        y -= h + padding;
    }
}

MenuItem* Menu::itemAt(const Vec2& worldPoint) {
    // Sorting first makes the reverse walk go from the top down. Disabled or hidden items are
    // passed over, so one beneath them can be hit.
    sortAllChildren();
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->hitTest(worldPoint)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* t) {
    if (tracking_ || !enabled_ || !touchEnabled_ || !isVisibleInTree()) return false;
    MenuItem* item = itemAt(t->location);
    if (!item) return false;
    tracking_ = true;
    trackedId_ = t->id;
    selectedItem_ = item;
    item->selected();
    return true;
}

void Menu::unselectTracked() {
    // The selected item may have been taken out of the menu meanwhile.
    if (selectedItem_ && std::find(children_.begin(), children_.end(), selectedItem_) != children_.end())
        selectedItem_->unselected();
    selectedItem_ = nullptr;
}

void Menu::touchMoved(Touch* t) {
    if (!tracking_ || t->id != trackedId_) return;
    MenuItem* item = itemAt(t->location);
    // Off every item, item is null: the selection goes but tracking stays, so sliding back onto a
    // button selects it again.
    if (item == selectedItem_) return;
    unselectTracked();
    selectedItem_ = item;
    if (item) item->selected();
}

void Menu::touchEnded(Touch* t) {
    if (!tracking_ || t->id != trackedId_) return;
    // State is cleared before activate because the callback may remove this menu; no member is
    // used after it. Pressing one item and letting go on another fires the second.
    tracking_ = false;
    unselectTracked();
    // The item the touch ends on fires (provided it still takes touches).
    if (enabled_ && isVisibleInTree())
        if (MenuItem* item = itemAt(t->location)) item->activate();
}

void Menu::touchCancelled(Touch* t) {
    if (!tracking_ || t->id != trackedId_) return;
    tracking_ = false;
    unselectTracked();
}

void Menu::stopTracking() {
    tracking_ = false;
    unselectTracked();
}

void Menu::onExit() {
    // Layer::onExit reaches unregisterTouches only with touches enabled, so tracking is stopped
    // here too; doing it twice changes nothing.
    stopTracking();
    Layer::onExit();
}

void Menu::registerTouches() { Director::instance().getTouchDispatcher().addMenu(this); }
void Menu::unregisterTouches() {
    // A touch it was following is swallowed to its end but fires nothing.
    stopTracking();
    Director::instance().getTouchDispatcher().removeMenu(this);
}

}  // namespace eng
