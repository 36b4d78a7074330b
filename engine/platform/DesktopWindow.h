// The desktop window: GLFW with an OpenGL ES 3.0 context, its input events and its size.
#pragma once

#include "engine/platform/GlSurface.h"
#include "engine/platform/PlatformEvents.h"

#include <memory>
#include <string>
#include <vector>

struct GLFWwindow;

namespace Eng {

struct WindowOptions {
    std::string title = "mobrush";
    // Portrait, a phone's proportions; in screen coordinates (the framebuffer may be larger
    // on a high-density monitor).
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool vsync = true;
    // False: the window's mouse and keyboard reach no input device (a replay drives them).
    bool feedsInput = true;
};

// One window per process. Main thread only.
class DesktopWindow : public GlSurface {
public:
    // Throws NoDisplayError when there is no window system (no DISPLAY, no compositor) and
    // PlatformError when the window or its GL ES 3.0 context cannot be made.
    explicit DesktopWindow(const WindowOptions& options = {});
    ~DesktopWindow() override;
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // The framebuffer's size in pixels.
    int width() const override { return framebufferWidth_; }
    int height() const override { return framebufferHeight_; }
    void MakeCurrent() override;
    void BindFramebuffer() override;
    void Present() override;

    // Delivers the window's pending events to the listeners.
    void PollEvents();
    // The user asked to close the window.
    bool closeRequested() const;
    // Dots per inch of the monitor the window is on (96 when the monitor does not say).
    float dpi() const;

    // Listeners are called in the order they were added; one added or removed while events
    // are delivered takes part from the next event. The window keeps them alive.
    void AddListener(std::shared_ptr<PlatformEventListener> listener);
    void RemoveListener(const std::shared_ptr<PlatformEventListener>& listener);

private:
    template <class Fn>
    void Emit(Fn fn);
    static void OnCursor(GLFWwindow* w, double x, double y);
    static void OnButton(GLFWwindow* w, int button, int action, int mods);
    static void OnScrollWheel(GLFWwindow* w, double dx, double dy);
    static void OnKeyEvent(GLFWwindow* w, int key, int scancode, int action, int mods);
    static void OnCharacter(GLFWwindow* w, unsigned int codepoint);
    static void OnFramebufferSize(GLFWwindow* w, int width, int height);
    static void OnFocusChange(GLFWwindow* w, int focused);
    // Window coordinates (top-left origin) to framebuffer pixels (bottom-left origin).
    Vec2 ToScreen(double x, double y) const;

    GLFWwindow* window_ = nullptr;
    int framebufferWidth_ = 0;
    int framebufferHeight_ = 0;
    std::vector<std::shared_ptr<PlatformEventListener>> listeners_;
};

// The input system's key for a GLFW key code, or Key::None.
Input::Key KeyFromGlfw(int glfwKey);

}  // namespace Eng
