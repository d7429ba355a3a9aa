#pragma once
// The window and its GL ES 2 context. Headless runs create a hidden window on
// SDL's offscreen video driver (Mesa's software GL), so the same drawing code
// runs with or without a display.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace eng {

class GLContext {
public:
    struct Options {
        std::string title = "Dazzle Duo";
        int width = 1024;
        int height = 768;
        bool headless = false;
        bool resizable = true;
        bool vsync = true;
    };

    // Why create() gave no context.
    enum class Failure {
        None,
        NoDisplay,  // no video device or window at all (no display)
        NoContext,  // a window, but no GL ES 2 context (an old or broken driver)
    };
    // Null (with one log line) when no window or context can be made; then
    // `failure` and `why` (the driver's own words) say why.
    static std::unique_ptr<GLContext> create(const Options& opts, Failure* failure = nullptr,
                                             std::string* why = nullptr);
    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    SDL_Window* window() const { return window_; }
    // Size of the drawable in pixels.
    int pixelWidth() const { return pixelW_; }
    int pixelHeight() const { return pixelH_; }
    // "OpenGL ES 3.2 Mesa ..." as the driver reports it.
    const std::string& versionString() const { return version_; }

    // Changes the window size (headless: the offscreen surface) and
    // re-reads the drawable size. Also call after the user resized the window.
    void resize(int w, int h);
    void refreshSize();
    void makeCurrent();
    void swap();

    // Whether the driver reported that it could not get memory since the
    // last call (GL_OUT_OF_MEMORY among its pending errors, which are all
    // taken). After that the driver's work is undefined.
    bool driverOutOfMemory();

    // Pixels of the default framebuffer, RGBA, rows top-down; (x, y) is the
    // bottom-left corner of the area in GL window coordinates.
    std::vector<uint8_t> readPixels(int x, int y, int w, int h) const;
    // Writes the current frame as a PNG. False (and one log line) on failure.
    bool savePng(const std::string& path) const;

private:
    GLContext() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int pixelW_ = 0, pixelH_ = 0;
    bool headless_ = false;
    std::string version_;
};

// Whether a GL context is current on this thread: one of ours (SDL's), or
// one a host made and made current itself (a phone's GL surface view), which
// it declares with setHostContextCurrent().
bool isGLContextCurrent();
void setHostContextCurrent(bool current);

// Writes RGBA rows (top-down, straight alpha) as a PNG. False (and one log
// line) on failure; a write that fails part way (a full disk) leaves no file
// and the one it would have replaced as it was.
bool writePngRGBA(const std::string& path, const uint8_t* rgba, int w, int h);
// The same picture as PNG bytes in memory; false with the reason in `why`.
bool encodePngRGBA(const uint8_t* rgba, int w, int h, std::vector<uint8_t>& png, std::string& why);

}  // namespace eng
