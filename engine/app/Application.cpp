#include "engine/app/Application.h"

#include "engine/scene/Director.h"

namespace eng {

namespace {
Application* gApplication = nullptr;
}

Application::Application() { gApplication = this; }

Application::~Application() {
    if (gApplication == this) gApplication = nullptr;
}

Application* Application::getInstance() { return gApplication; }

void Application::applicationDidEnterBackground() { Director::instance().stopAnimation(); }

void Application::applicationWillEnterForeground() { Director::instance().startAnimation(); }

void Application::enterBackground() {
    if (background_) return;
    background_ = true;
    // A finger on the screen as the app leaves it never lifts for the game:
    // whatever it was doing (a tool in hand, a drag) ends now, not at the
    // next touch after coming back.
    Director::instance().cancelTouches();
    applicationDidEnterBackground();
}

void Application::enterForeground() {
    if (!background_) return;
    background_ = false;
    applicationWillEnterForeground();
}

}  // namespace eng
