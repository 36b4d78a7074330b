// GLFW window and context creation, event translation.
#include "engine/platform/DesktopWindow.h"

#include "engine/core/Log.h"
#include "engine/core/Utf16.h"
#include "engine/platform/HeapTuning.h"
#include "engine/platform/PlatformError.h"
#include "engine/render/Gl.h"

#define GLFW_INCLUDE_NONE  // GL ES comes from engine/render/Gl.h
#include <GLFW/glfw3.h>

#include <algorithm>
#include <mutex>

namespace Eng {

namespace {

// GLFW reports errors through a callback; the last one explains a failed call.
std::mutex errorMutex;
// Guarded by errorMutex, because GLFW calls the error callback on whichever thread caused the
// error. A newer error overwrites an older one.
std::string lastGlfwError;

void OnGlfwError(int code, const char* text) {
    std::lock_guard lock(errorMutex);
    // The text is copied into a string since GLFW only keeps it valid until the callback returns.
    lastGlfwError = std::string(text ? text : "unknown error") + " (GLFW error " + std::to_string(code) + ")";
}

// Reads and clears under one lock, so a reason is reported once and cannot be blamed for a later,
// unrelated failure.
std::string TakeGlfwError() {
    std::lock_guard lock(errorMutex);
    std::string text = lastGlfwError.empty() ? "no reason given" : lastGlfwError;
    lastGlfwError.clear();
    return text;
}

// Works only once the constructor has stored the window pointer; the event callbacks are
// registered after that.
DesktopWindow* Owner(GLFWwindow* w) { return static_cast<DesktopWindow*>(glfwGetWindowUserPointer(w)); }

}  // namespace

DesktopWindow::DesktopWindow(const WindowOptions& options) {
    TuneHeapForSoftwareGl();
    // Set before glfwInit, which GLFW allows, so that a failed init also leaves its reason for
    // TakeGlfwError.
    glfwSetErrorCallback(&OnGlfwError);
    if (!glfwInit()) {
        throw NoDisplayError("No display to open a window on: " + TakeGlfwError() +
                             ". Run with --headless to play without a window.");
    }
    // Hints stay in force from one window creation to the next, so start from the defaults; the
    // EGL hint set below must not leak into a later window.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    // For OpenGL ES the requested version is a minimum: a newer compatible context may come back,
    // but not one below 3.0.
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, options.resizable ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_ALPHA_BITS, 8);
    window_ = glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
    if (!window_) {
        // Some systems offer ES contexts only through EGL.
        glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
        // The other hints still hold, so this second try differs only in the API that creates the
        // context.
        window_ = glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
    }
    if (!window_) {
        // Taken before the shutdown below. The destructor does not run for an object whose
        // constructor throws, so GLFW has to be terminated here by hand.
        const std::string reason = TakeGlfwError();
        glfwTerminate();
        throw PlatformError("Cannot open a window with OpenGL ES 3.0: " + reason);
    }
    glfwSetWindowUserPointer(window_, this);
    // The swap interval below applies to the current context, so this comes first. DesktopPlatform
    // also builds its Renderer right after the window and relies on the context being current
    // already.
    glfwMakeContextCurrent(window_);
    glfwSwapInterval(options.vsync ? 1 : 0);
    // Reads the starting size; later changes arrive through OnFramebufferSize.
    glfwGetFramebufferSize(window_, &framebufferWidth_, &framebufferHeight_);
    glfwSetCursorPosCallback(window_, &OnCursor);
    glfwSetMouseButtonCallback(window_, &OnButton);
    glfwSetScrollCallback(window_, &OnScrollWheel);
    glfwSetKeyCallback(window_, &OnKeyEvent);
    glfwSetCharCallback(window_, &OnCharacter);
    glfwSetFramebufferSizeCallback(window_, &OnFramebufferSize);
    glfwSetWindowFocusCallback(window_, &OnFocusChange);
}

// The GL context dies with the window, so whatever owns GL objects must go first, as
// DesktopPlatform does by resetting its renderer.
DesktopWindow::~DesktopWindow() {
    glfwDestroyWindow(window_);
    glfwTerminate();
}

void DesktopWindow::MakeCurrent() { glfwMakeContextCurrent(window_); }

// Framebuffer 0 is the window's own. The binding belongs to the current context, so call
// MakeCurrent first.
void DesktopWindow::BindFramebuffer() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

// The back buffer's contents are undefined after the swap, so any capture has to be read before
// this call.
void DesktopWindow::Present() { glfwSwapBuffers(window_); }

// The callbacks below run inside this call, so listeners are notified before it returns.
void DesktopWindow::PollEvents() { glfwPollEvents(); }

bool DesktopWindow::closeRequested() const { return glfwWindowShouldClose(window_) == GLFW_TRUE; }

// Pixels per inch from the primary monitor's width, or 96 when there is no monitor, mode or
// physical width. For example, 2560 pixels over 508 mm (20 inches) is 128, and a framebuffer twice
// as dense as the window makes it 256.
float DesktopWindow::dpi() const {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    if (!monitor) return 96.0f;
    int widthMm = 0, heightMm = 0;
    glfwGetMonitorPhysicalSize(monitor, &widthMm, &heightMm);
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    if (!mode || widthMm <= 0) return 96.0f;
    // Scaled by the framebuffer's density, so the value speaks of framebuffer pixels.
    int windowWidth = 1, windowHeight = 1;
    glfwGetWindowSize(window_, &windowWidth, &windowHeight);
    const float density = windowWidth > 0 ? static_cast<float>(framebufferWidth_) / static_cast<float>(windowWidth) : 1.0f;
    return static_cast<float>(mode->width) / (static_cast<float>(widthMm) / 25.4f) * density;
}

// The window shares ownership, so a listener lives at least until it is removed. It must not be
// null, and one added twice hears each event twice.
void DesktopWindow::AddListener(std::shared_ptr<PlatformEventListener> listener) {
    listeners_.push_back(std::move(listener));
}

// Drops every entry for this listener and does nothing if there is none. Removed during an event,
// it may still receive that event, since Emit walks a copy.
void DesktopWindow::RemoveListener(const std::shared_ptr<PlatformEventListener>& listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

// Calls fn on the listeners in the order they were added. The copied shared pointers also keep a
// listener alive if it is removed midway.
template <class Fn>
void DesktopWindow::Emit(Fn fn) {
    // A copy: a listener may add or remove listeners.
    const auto listeners = listeners_;
    for (const auto& l : listeners) {
        // Caught per listener, so one failure does not rob the rest of the event and no standard
        // exception unwinds through GLFW's C code.
        try {
            fn(*l);
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
}

// Turns GLFW's window coordinates (origin top left, y down) into framebuffer pixels with the
// origin at the bottom left. With an 800x600 window on a 1600x1200 framebuffer, (100, 50) becomes
// (200, 1100).
Vec2 DesktopWindow::ToScreen(double x, double y) const {
    int windowWidth = 1, windowHeight = 1;
    glfwGetWindowSize(window_, &windowWidth, &windowHeight);
    const double sx = windowWidth > 0 ? static_cast<double>(framebufferWidth_) / windowWidth : 1.0;
    const double sy = windowHeight > 0 ? static_cast<double>(framebufferHeight_) / windowHeight : 1.0;
    return {static_cast<float>(x * sx), static_cast<float>(framebufferHeight_ - y * sy)};
}

void DesktopWindow::OnCursor(GLFWwindow* w, double x, double y) {
    DesktopWindow* self = Owner(w);
    const Vec2 p = self->ToScreen(x, y);
    self->Emit([&](PlatformEventListener& l) { l.OnMouseMove(p); });
}

void DesktopWindow::OnButton(GLFWwindow* w, int button, int action, int) {
    Input::MouseButton b;
    switch (button) {
        case GLFW_MOUSE_BUTTON_LEFT: b = Input::MouseButton::Left; break;
        case GLFW_MOUSE_BUTTON_RIGHT: b = Input::MouseButton::Right; break;
        case GLFW_MOUSE_BUTTON_MIDDLE: b = Input::MouseButton::Middle; break;
        default: return;
    }
    const bool down = action == GLFW_PRESS;
    DesktopWindow* self = Owner(w);
    if (down) {
        // The cursor is only reported when it moves: a click before any motion (or after the
        // cursor entered without moving) would land wherever the last report left it.
        double x = 0.0, y = 0.0;
        glfwGetCursorPos(w, &x, &y);
        const Vec2 p = self->ToScreen(x, y);
        self->Emit([&](PlatformEventListener& l) { l.OnMouseMove(p); });
    }
    // Sent after the move, so listeners already have the press position when the button goes down.
    self->Emit([&](PlatformEventListener& l) { l.OnMouseButton(b, down); });
}

void DesktopWindow::OnScrollWheel(GLFWwindow* w, double dx, double dy) {
    const Vec2 d(static_cast<float>(dx), static_cast<float>(dy));
    Owner(w)->Emit([&](PlatformEventListener& l) { l.OnScroll(d); });
}

void DesktopWindow::OnKeyEvent(GLFWwindow* w, int key, int, int action, int) {
    // A held key gives one down and one up. Repeats for typing still arrive through OnCharacter.
    if (action == GLFW_REPEAT) return;
    const Input::Key k = KeyFromGlfw(key);
    if (k == Input::Key::None) return;
    const bool down = action == GLFW_PRESS;
    Owner(w)->Emit([&](PlatformEventListener& l) { l.OnKey(k, down); });
}

void DesktopWindow::OnCharacter(GLFWwindow* w, unsigned int codepoint) {
    const std::string utf8 = Utf8OfCodePoint(codepoint);
    if (utf8.empty()) return;
    Owner(w)->Emit([&](PlatformEventListener& l) { l.OnText(utf8); });
}

// The fields are updated before listeners hear of it, because ScreenTracker calls dpi(), which
// reads the new width. A minimised window may report 0x0, which is passed on for listeners to
// handle.
void DesktopWindow::OnFramebufferSize(GLFWwindow* w, int width, int height) {
    DesktopWindow* self = Owner(w);
    self->framebufferWidth_ = width;
    self->framebufferHeight_ = height;
    self->Emit([&](PlatformEventListener& l) { l.OnResize(width, height); });
}

void DesktopWindow::OnFocusChange(GLFWwindow* w, int focused) {
    const bool f = focused == GLFW_TRUE;
    Owner(w)->Emit([&](PlatformEventListener& l) { l.OnFocus(f); });
}

// GLFW key codes name positions on a US layout, not the characters typed; those come through
// OnCharacter.
Input::Key KeyFromGlfw(int k) {
    using Input::Key;
    // Relies on Key::A to Key::Z being consecutive and in order: GLFW_KEY_C gives Key::A + 2. The
    // digits and function keys below need the same of their ranges.
    if (k >= GLFW_KEY_A && k <= GLFW_KEY_Z) return static_cast<Key>(static_cast<int>(Key::A) + (k - GLFW_KEY_A));
    if (k >= GLFW_KEY_0 && k <= GLFW_KEY_9) {
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (k - GLFW_KEY_0));
    }
    if (k >= GLFW_KEY_F1 && k <= GLFW_KEY_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - GLFW_KEY_F1));
    switch (k) {
        case GLFW_KEY_SPACE: return Key::Space;
        case GLFW_KEY_ENTER: return Key::Enter;
        // Both Enter keys map to one Key, so listeners cannot tell them apart.
        case GLFW_KEY_KP_ENTER: return Key::Enter;
        case GLFW_KEY_ESCAPE: return Key::Escape;
        case GLFW_KEY_TAB: return Key::Tab;
        case GLFW_KEY_BACKSPACE: return Key::Backspace;
        case GLFW_KEY_DELETE: return Key::Delete;
        case GLFW_KEY_INSERT: return Key::Insert;
        case GLFW_KEY_HOME: return Key::Home;
        case GLFW_KEY_END: return Key::End;
        case GLFW_KEY_PAGE_UP: return Key::PageUp;
        case GLFW_KEY_PAGE_DOWN: return Key::PageDown;
        case GLFW_KEY_LEFT: return Key::LeftArrow;
        case GLFW_KEY_RIGHT: return Key::RightArrow;
        case GLFW_KEY_UP: return Key::UpArrow;
        case GLFW_KEY_DOWN: return Key::DownArrow;
        case GLFW_KEY_LEFT_SHIFT: return Key::LeftShift;
        case GLFW_KEY_RIGHT_SHIFT: return Key::RightShift;
        case GLFW_KEY_LEFT_CONTROL: return Key::LeftCtrl;
        case GLFW_KEY_RIGHT_CONTROL: return Key::RightCtrl;
        case GLFW_KEY_LEFT_ALT: return Key::LeftAlt;
        case GLFW_KEY_RIGHT_ALT: return Key::RightAlt;
        case GLFW_KEY_LEFT_SUPER: return Key::LeftMeta;
        case GLFW_KEY_RIGHT_SUPER: return Key::RightMeta;
        case GLFW_KEY_MINUS: return Key::Minus;
        case GLFW_KEY_EQUAL: return Key::Equals;
        case GLFW_KEY_LEFT_BRACKET: return Key::LeftBracket;
        case GLFW_KEY_RIGHT_BRACKET: return Key::RightBracket;
        case GLFW_KEY_SEMICOLON: return Key::Semicolon;
        case GLFW_KEY_APOSTROPHE: return Key::Quote;
        case GLFW_KEY_COMMA: return Key::Comma;
        case GLFW_KEY_PERIOD: return Key::Period;
        case GLFW_KEY_SLASH: return Key::Slash;
        case GLFW_KEY_BACKSLASH: return Key::Backslash;
        case GLFW_KEY_GRAVE_ACCENT: return Key::Backquote;
        // OnKeyEvent drops None, so a key missing from this table never reaches the listeners as a
        // key event.
        default: return Key::None;
    }
}

}  // namespace Eng
