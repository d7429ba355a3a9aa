// A small scene of our own that exercises the engine through the driver:
// pictures under transforms (rotation, scale, flip, nesting), a menu, a
// touch layer, a label, a particle system and a running action. The driver
// test checks its trace, its dump and a screenshot pixel by pixel.
#include <memory>

#include "engine/actions/Actions.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/driver/Runner.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"

using namespace eng;

class DemoLayer : public Layer {
public:
    const char* className() const override { return "DemoLayer"; }
    bool init() override {
        if (!Layer::init()) return false;
        auto* bg = Sprite::create("bg.png");
        bg->setPosition(512, 384);
        addChild(bg, -1);

        auto* red = Sprite::create("red.png");  // 100 × 60, rotated a quarter turn clockwise
        red->setPosition(200, 600);
        red->setRotation(90);
        red->setTag(1);
        addChild(red, 1);

        auto* blue = Sprite::create("blue.png");  // 60 × 120, flipped, doubled
        blue->setPosition(400, 300);
        blue->setScale(2);
        blue->setFlippedX(true);
        blue->setTag(2);
        addChild(blue, 2);

        // A green square inside a moved and scaled parent node.
        auto* holder = Node::create();
        holder->setPosition(600, 500);
        holder->setScale(0.5f);
        auto* green = Sprite::create("green.png");
        green->setPosition(200, 100);  // world: 600 + 100, 500 + 50
        green->setTag(3);
        holder->addChild(green);
        addChild(holder, 3);

        auto* missing = Sprite::create("no-such-picture.png");
        missing->setPosition(100, 100);
        addChild(missing, 4);

        auto* button = MenuItemImage::create("button.png", "button.png", [](Node*) { log("demo button pressed"); });
        button->setPosition(300, -250);  // relative to the menu at the centre: (812, 134)
        auto* menu = Menu::create(button);
        addChild(menu, 5);

        auto* label = Label::create("Hello", "LiberationSans-Regular.ttf", 32);
        label->setPosition(512, 720);
        addChild(label, 6);

        if (auto* sparks = ParticleSystem::create("spark.plist")) addChild(sparks, 7);

        auto* spinner = Sprite::create("dot.png");
        spinner->setPosition(950, 700);
        spinner->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));
        addChild(spinner, 8);

        setTouchEnabled(true);
        setKeypadEnabled(true);
        return true;
    }
    void onTouchesBegan(const std::vector<Touch*>& t) override {
        log("demo touch began %.0f %.0f", t[0]->location.x, t[0]->location.y);
    }
    void onTouchesEnded(const std::vector<Touch*>& t) override {
        log("demo touch ended %.0f %.0f", t[0]->location.x, t[0]->location.y);
    }
    void keyBackClicked() override { log("demo back"); }
};

class DemoApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        auto* scene = Scene::create();
        auto* layer = createAuto<DemoLayer>();
        scene->addChild(layer);
        Director::instance().runWithScene(scene);
        return true;
    }
};

int main(int argc, char** argv) {
    HostHooks hooks;
    hooks.windowTitle = "Engine demo";
    hooks.makeApplication = [] { return std::unique_ptr<Application>(new DemoApp()); };
    return runProgram(argc, argv, hooks);
}
