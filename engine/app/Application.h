#pragma once
// The application object the game plugs into. The host program (desktop
// window, headless driver or mobile host) creates one, calls
// applicationDidFinishLaunching() once, runs the frame loop
// (Director::mainLoop) and reports the app going to and coming back from the
// background.
namespace eng {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one live application object, or null.
    static Application* getInstance();

    // Set-up: typically hands the first scene to the director. Returning
    // false means start-up failed and the host should quit.
    virtual bool applicationDidFinishLaunching() = 0;
    // The app went to the background: the default stops the frame loop.
    virtual void applicationDidEnterBackground();
    // The app comes back: the default restarts the frame loop.
    virtual void applicationWillEnterForeground();

    bool isInBackground() const { return background_; }

    // Host side: these call the virtuals above and keep the state consistent
    // (entering the background twice does nothing the second time). Entering
    // the background first cancels the touches in progress.
    void enterBackground();
    void enterForeground();

private:
    bool background_ = false;
};

}  // namespace eng
