// The page's canvas joined to the frame loop: WebGL2, its size, touches, mouse and keys.
#include "engine/platform/web/WebPlatform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputDevices.h"
#include "engine/input/InputHooks.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/InputFeeder.h"
#include "engine/platform/PlatformError.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"

namespace Eng {

namespace {

// The page's CSS safe-area insets (notches, rounded corners) in CSS pixels, read from an
// element the page pads with env(safe-area-inset-*); zeros without one.
EM_JS(void, mobrush_safe_area_insets, (double* insets), {
    var probe = document.getElementById("safe-area");
    var values = [0, 0, 0, 0];
    if (probe) {
        var style = getComputedStyle(probe);
        // Computed padding reads like "47px", of which parseFloat keeps 47; text without a number
        // gives NaN, which becomes 0. The order left, top, right, bottom is the one TrackSize
        // indexes by.
        values = [style.paddingLeft, style.paddingTop, style.paddingRight, style.paddingBottom].map(function(v) { return parseFloat(v) || 0; });
    }
    for (var i = 0; i < 4; ++i) HEAPF64[(insets >> 3) + i] = values[i];
});

// Where the canvas's top-left corner is in the window, in CSS pixels.
EM_JS(void, mobrush_canvas_origin, (const char* selector, double* origin), {
    var canvas = document.querySelector(UTF8ToString(selector));
    var rect = canvas ? canvas.getBoundingClientRect() : {left: 0, top: 0};
    HEAPF64[origin >> 3] = rect.left;
    HEAPF64[(origin >> 3) + 1] = rect.top;
});

// The DOM numbers the main buttons 0 left, 1 middle, 2 right.
Input::MouseButton ButtonFromDom(unsigned short button) {
    switch (button) {
        case 1: return Input::MouseButton::Middle;
        case 2: return Input::MouseButton::Right;
        default: return Input::MouseButton::Left;
    }
}

}  // namespace

// Static callbacks for Emscripten's C interface. Each gets the WebPlatform back through `user`,
// the `this` given at registration, so the object must stay at its address while they are
// registered. Returning true suppresses the browser's default action.
struct WebPlatform::Events {
    // Canvas CSS pixels (top-left origin) to screen pixels (bottom-left origin, y up).
    // The drawing size is the CSS size times the pixel ratio, rounded: scale by the sizes.
    static Vec2 ToScreen(const WebPlatform& p, double cssX, double cssY) {
        // A canvas 411.5 CSS pixels wide at ratio 2.625 gives 1080.19, rounded to 1080. Scaling by
        // 1080 / 411.5 puts the right edge at exactly 1080, where the ratio alone would overshoot.
        // The ratio serves only while no CSS size is known.
        const double sx = p.cssWidth_ > 0 ? p.width_ / p.cssWidth_ : p.pixelRatio_;
        const double sy = p.cssHeight_ > 0 ? p.height_ / p.cssHeight_ : p.pixelRatio_;
        // The y axis flips here: with height 1680 and scale 2.625, cssY 160 becomes 1680 - 420 =
        // 1260.
        return Vec2(static_cast<float>(cssX * sx), static_cast<float>(p.height_ - cssY * sy));
    }

    static EM_BOOL Touch(int type, const EmscriptenTouchEvent* event, void* user) {
        auto& p = *static_cast<WebPlatform*>(user);
        Input::TouchPhase phase = Input::TouchPhase::Moved;
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART: phase = Input::TouchPhase::Began; break;
            case EMSCRIPTEN_EVENT_TOUCHEND: phase = Input::TouchPhase::Ended; break;
            case EMSCRIPTEN_EVENT_TOUCHCANCEL: phase = Input::TouchPhase::Canceled; break;
            default: break;
        }
        auto& touchscreen = Input::Devices().touchscreen();
        for (int i = 0; i < event->numTouches; ++i) {
            const EmscriptenTouchPoint& touch = event->touches[i];
            // The event also lists fingers that did nothing. When one of two fingers lifts, both
            // are present but only the lifted one is marked changed; without this test the resting
            // finger would be reported as Ended too.
            if (!touch.isChanged) continue;
            // targetX and targetY are already relative to the canvas, so no origin is subtracted
            // as it is for the mouse.
            touchscreen.FeedTouch(static_cast<int>(touch.identifier), phase, ToScreen(p, touch.targetX, touch.targetY));
        }
        // Handled: the browser neither scrolls, zooms nor makes mouse events of it.
        return EM_TRUE;
    }

    static EM_BOOL Mouse(int type, const EmscriptenMouseEvent* event, void* user) {
        auto& p = *static_cast<WebPlatform*>(user);
        // Moves and releases are heard on the whole window, so a drag that leaves the canvas
        // still ends; its positions are made relative to the canvas here.
        double origin[2] = {0, 0};
        // Asked at each event, because scrolling or a new layout can move the canvas. With its
        // left edge at 100, a clientX of 150 is 50 inside the canvas.
        mobrush_canvas_origin(p.canvas_.c_str(), origin);
        const Vec2 position = ToScreen(p, event->clientX - origin[0], event->clientY - origin[1]);
        switch (type) {
            case EMSCRIPTEN_EVENT_MOUSEDOWN:
                // The position goes first, so that the press is fed with the pointer where it
                // happened and not where the last move left it.
                p.feeder_->OnMouseMove(position);
                p.feeder_->OnMouseButton(ButtonFromDom(event->button), true);
                return EM_TRUE;
            case EMSCRIPTEN_EVENT_MOUSEUP:
                p.feeder_->OnMouseMove(position);
                p.feeder_->OnMouseButton(ButtonFromDom(event->button), false);
                // Releases are heard for the whole window, so the default action is left alone for
                // the rest of the page.
                return EM_FALSE;
            default:
                p.feeder_->OnMouseMove(position);
                return EM_FALSE;
        }
    }

    static EM_BOOL Wheel(int, const EmscriptenWheelEvent* event, void* user) {
        auto& p = *static_cast<WebPlatform*>(user);
        // In lines, as the desktop window reports them: about 100 pixels a notch.
        const double scale = event->deltaMode == DOM_DELTA_PIXEL ? 1.0 / 100.0 : event->deltaMode == DOM_DELTA_PAGE ? 10.0 : 1.0;
        // DOM deltas are positive for down and right, hence the minus signs. A deltaY of 100
        // pixels becomes -1, 3 lines become -3 and one page becomes -10.
        p.feeder_->OnScroll(Vec2(static_cast<float>(-event->deltaX * scale), static_cast<float>(-event->deltaY * scale)));
        return EM_TRUE;
    }

    static EM_BOOL Key(int type, const EmscriptenKeyboardEvent* event, void* user) {
        auto& p = *static_cast<WebPlatform*>(user);
        const Input::Key key = KeyFromDomCode(event->code);
        // Auto-repeat is dropped, so a held key feeds one press. The code names the key's physical
        // place, whatever the keyboard layout.
        if (key == Input::Key::None || event->repeat) return EM_FALSE;
        p.feeder_->OnKey(key, type == EMSCRIPTEN_EVENT_KEYDOWN);
        return EM_FALSE;  // the browser's own keys (reload, developer tools) keep working
    }

    static EM_BOOL Blur(int, const EmscriptenFocusEvent*, void* user) {
        // Keys let go while another window has the focus send no keyup here, so everything held is
        // released now.
        static_cast<WebPlatform*>(user)->feeder_->OnFocus(false);
        return EM_FALSE;
    }

    static EM_BOOL Visibility(int, const EmscriptenVisibilityChangeEvent* event, void* user) {
        // Only hiding counts. If a blur came as well, the second release finds nothing held.
        if (event->hidden) static_cast<WebPlatform*>(user)->feeder_->OnFocus(false);
        return EM_FALSE;
    }

    static EM_BOOL ContextLost(int, const void*, void* user) {
        Log::Warning("<color=yellow>The browser took the WebGL context away; drawing waits for it</color>");
        // Draw returns early while this is set. Returning true below matters as well: WebGL
        // restores a lost context only if the default action of the loss event was prevented.
        static_cast<WebPlatform*>(user)->renderFailed_ = true;
        return EM_TRUE;
    }

    static EM_BOOL ContextRestored(int, const void*, void* user) {
        auto& p = *static_cast<WebPlatform*>(user);
        try {
            emscripten_webgl_make_context_current(p.context_);
            // Every GL object of the old renderer went with the lost context.
            p.renderer_ = std::make_unique<Renderer>();
            // Cleared only once the new renderer exists; if making it throws, drawing stays off.
            p.renderFailed_ = false;
            Log::Info("WebGL context restored");
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
        return EM_TRUE;
    }
};

// The order matters: the context must be current before the renderer makes GL objects, the size
// must be known before it is logged, and the feeder must exist before a callback can use it. The
// hooks come last, when all they touch is ready.
WebPlatform::WebPlatform(Engine& engine, std::string canvas) : engine_(engine), canvas_(std::move(canvas)) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // Opaque, as a window: the page behind must not show through where blending lowered alpha.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_TRUE;
    attributes.antialias = EM_FALSE;
    // The drawing buffer need not survive once the browser has shown it, which is why Draw reads a
    // capture back directly after rendering.
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    context_ = emscripten_webgl_create_context(canvas_.c_str(), &attributes);
    // Valid handles are positive; zero or a negative number means failure. Nothing is registered
    // yet, so throwing here leaves no callback pointing at a dead object.
    if (context_ <= 0) throw PlatformError("This browser gives no WebGL2 context for " + canvas_);
    emscripten_webgl_make_context_current(context_);
    TrackSize();
    renderer_ = std::make_unique<Renderer>();
    Log::Info("Canvas " + std::to_string(width_) + "x" + std::to_string(height_) + " at pixel ratio " +
              std::to_string(pixelRatio_) + ", " + RenderDevice::DescribeContext());

    feeder_ = std::make_shared<InputFeeder>(Input::Devices());
    const char* target = canvas_.c_str();
    // Touch events keep going to the element the finger first landed on, even after it slides off,
    // so unlike mouse moves and releases they need no listener on the window.
    emscripten_set_touchstart_callback(target, this, EM_TRUE, &Events::Touch);
    emscripten_set_touchmove_callback(target, this, EM_TRUE, &Events::Touch);
    emscripten_set_touchend_callback(target, this, EM_TRUE, &Events::Touch);
    emscripten_set_touchcancel_callback(target, this, EM_TRUE, &Events::Touch);
    emscripten_set_mousedown_callback(target, this, EM_TRUE, &Events::Mouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &Events::Mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &Events::Mouse);
    emscripten_set_wheel_callback(target, this, EM_TRUE, &Events::Wheel);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &Events::Key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &Events::Key);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &Events::Blur);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, &Events::Visibility);
    emscripten_set_webglcontextlost_callback(target, this, EM_TRUE,
                                             reinterpret_cast<em_webgl_context_callback>(&Events::ContextLost));
    emscripten_set_webglcontextrestored_callback(target, this, EM_TRUE,
                                                 reinterpret_cast<em_webgl_context_callback>(&Events::ContextRestored));

    // Sizes are read before the input update, so that positions fed in the same frame use them.
    sizeHook_ = engine_.AddHook(EnginePhase::EarlyUpdate, Input::kInputUpdateOrder - 50, [this] { TrackSize(); });
    renderHook_ = engine_.AddHook(EnginePhase::Render, 0, [this] { Draw(); });
}

// The loop, the listeners and the hooks all hold a bare `this`, so they go first. The renderer
// then frees its GL objects with the context current, and the context goes last.
WebPlatform::~WebPlatform() {
    emscripten_cancel_main_loop();
    // Removes every listener set through Emscripten's HTML5 interface, not just those of this
    // object.
    emscripten_html5_remove_all_event_listeners();
    engine_.RemoveHook(sizeHook_);
    engine_.RemoveHook(renderHook_);
    emscripten_webgl_make_context_current(context_);
    renderer_.reset();
    emscripten_webgl_destroy_context(context_);
}

// Runs once in the constructor and then each frame from the early hook, so changes of layout, zoom
// or monitor are noticed by comparing sizes, without a resize event.
void WebPlatform::TrackSize() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(canvas_.c_str(), &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int width = static_cast<int>(std::lround(cssWidth * ratio));
    const int height = static_cast<int>(std::lround(cssHeight * ratio));
    if (width <= 0 || height <= 0) return;  // hidden: keep the last size
    double insets[4] = {0, 0, 0, 0};
    mobrush_safe_area_insets(insets);
    // Stored even when the pixel size stays the same, since ToScreen divides by it: widths 411.4
    // and 411.5 both round to 1080 at ratio 2.625.
    cssWidth_ = cssWidth;
    cssHeight_ = cssHeight;
    if (width != width_ || height != height_ || ratio != pixelRatio_) {
        width_ = width;
        height_ = height;
        pixelRatio_ = ratio;
        // Setting a canvas's size clears it even if the numbers are the same, so this happens only
        // on a change.
        emscripten_set_canvas_element_size(canvas_.c_str(), width, height);
        // A CSS pixel is 1/96 inch.
        Screen::Set(width, height, static_cast<float>(96.0 * ratio));
    }
    // Insets left, top, right, bottom; the safe area's origin is the lower-left corner.
    const float left = static_cast<float>(insets[0] * ratio), top = static_cast<float>(insets[1] * ratio);
    const float right = static_cast<float>(insets[2] * ratio), bottom = static_cast<float>(insets[3] * ratio);
    // For 1080x2340 at ratio 3 with insets of 47 at the top and 34 at the bottom, top is 141 and
    // bottom 102, giving the area {0, 102, 1080, 2097}. The clamp keeps insets larger than the
    // canvas from making a negative size.
    const ScreenRect area{left, bottom, std::max(0.0f, width - left - right), std::max(0.0f, height - top - bottom)};
    // Compared with what Screen holds, not with a copy, so a differing value set elsewhere is
    // replaced at the next frame.
    if (!(Screen::SafeArea() == area)) Screen::SetSafeArea(area);
}

// Holds one receiver: a second call before the next successful draw replaces the first. The
// receiver runs inside Draw, right after the frame is rendered.
void WebPlatform::CaptureNextFrame(std::function<void(const Bitmap&)> receiver) { capture_ = std::move(receiver); }

void WebPlatform::Draw() {
    // The context is asked directly too, because it can be lost before the loss event is
    // delivered.
    if (renderFailed_ || emscripten_is_webgl_context_lost(context_)) return;
    try {
        emscripten_webgl_make_context_current(context_);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        renderer_->Render(width_, height_);
        if (capture_) {
            // Taken out and cleared before the call, so a receiver may ask for the following frame
            // without its request being wiped. A moved-from std::function has no specified state,
            // hence the explicit nullptr.
            auto receiver = std::move(capture_);
            capture_ = nullptr;
            receiver(renderer_->Capture(width_, height_));
        }
    } catch (const std::exception& e) {
        // Once: a broken frame would otherwise log sixty times a second.
        Log::Exception(e);
        // An exception from the capture receiver lands here too and stops drawing just the same.
        // ContextRestored clears the flag.
        renderFailed_ = true;
    }
}

void WebPlatform::OnAnimationFrame(void* self) {
    auto& p = *static_cast<WebPlatform*>(self);
    // Checked before the hold and the rate limit, so a quit request takes effect even while frames
    // are held.
    if (p.engine_.quitRequested()) {
        emscripten_cancel_main_loop();
        return;
    }
    // A negative holdAt_ means no hold. The loop itself keeps running, so frames resume once the
    // hold is lifted or moved later.
    if (p.holdAt_ >= 0 && Time::frameCount() >= p.holdAt_) return;
    // Displays faster than the target rate (120 Hz phones) skip animation frames; a frame
    // that comes a little early still counts, as the browser's timing jitters.
    const double now = emscripten_get_now();
    const int target = p.engine_.targetFrameRate();
    // At a target of 60 the limit is 16.67 - 2 = 14.67 ms. On a 120 Hz display the callback after
    // 8.33 ms is skipped and the one after 16.67 ms runs. A target of zero or less runs every
    // callback, and lastFrame_ at 0 lets the first one through.
    if (target > 0 && p.lastFrame_ > 0 && now - p.lastFrame_ < 1000.0 / target - 2.0) return;
    p.lastFrame_ = now;
    try {
        p.engine_.Frame();
    } catch (const std::exception& e) {
        // Caught here so that nothing unwinds into the browser's callback; the next animation
        // frame tries again.
        Log::Exception(e);
    }
}

// A rate of 0 means the browser's requestAnimationFrame sets the pace. With EM_FALSE the call
// returns at once, so the object must outlive the caller's use of Run.
void WebPlatform::Run() { emscripten_set_main_loop_arg(&WebPlatform::OnAnimationFrame, this, 0, EM_FALSE); }

Input::Key KeyFromDomCode(std::string_view code) {
    using Input::Key;
    // Relies on the enum keeping A to Z, Digit0 to Digit9 and F1 to F12 each consecutive: "KeyC"
    // is Key::A plus 2.
    auto offset = [](Key first, int n) { return static_cast<Key>(static_cast<int>(first) + n); };
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') return offset(Key::A, code[3] - 'A');
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') return offset(Key::Digit0, code[5] - '0');
    // "F11" gives n = 11 and so F1 plus 10, while "F0" and "F13" give None. The length limit keeps
    // n to two digits. Other short codes starting with F, such as "Fn", end here as None, so no
    // such name can be served by the table below.
    if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
        int n = 0;
        for (char c : code.substr(1)) {
            if (c < '0' || c > '9') return Key::None;
            n = n * 10 + (c - '0');
        }
        return n >= 1 && n <= 12 ? offset(Key::F1, n - 1) : Key::None;
    }
    static constexpr std::pair<std::string_view, Key> kNamed[] = {
        {"Space", Key::Space}, {"Enter", Key::Enter}, {"NumpadEnter", Key::Enter}, {"Escape", Key::Escape},
        {"Tab", Key::Tab}, {"Backspace", Key::Backspace}, {"Delete", Key::Delete}, {"Insert", Key::Insert},
        {"Home", Key::Home}, {"End", Key::End}, {"PageUp", Key::PageUp}, {"PageDown", Key::PageDown},
        {"ArrowLeft", Key::LeftArrow}, {"ArrowRight", Key::RightArrow}, {"ArrowUp", Key::UpArrow},
        {"ArrowDown", Key::DownArrow}, {"ShiftLeft", Key::LeftShift}, {"ShiftRight", Key::RightShift},
        {"ControlLeft", Key::LeftCtrl}, {"ControlRight", Key::RightCtrl}, {"AltLeft", Key::LeftAlt},
        {"AltRight", Key::RightAlt}, {"MetaLeft", Key::LeftMeta}, {"MetaRight", Key::RightMeta},
        {"Minus", Key::Minus}, {"Equal", Key::Equals}, {"BracketLeft", Key::LeftBracket},
        {"BracketRight", Key::RightBracket}, {"Semicolon", Key::Semicolon}, {"Quote", Key::Quote},
        {"Comma", Key::Comma}, {"Period", Key::Period}, {"Slash", Key::Slash}, {"Backslash", Key::Backslash},
        {"Backquote", Key::Backquote},
    };
    // Whole names must match, case included. A code found nowhere gives None, which the key
    // callback ignores.
    for (const auto& [name, key] : kNamed)
        if (name == code) return key;
    return Key::None;
}

}  // namespace Eng
