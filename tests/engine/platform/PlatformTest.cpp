// The platform: GLFW keys onto the input system's keys, events fed to the devices, focus
// loss releasing what is held, the missing display, headless pictures with and without GL.
#include <cstdlib>

#include <gtest/gtest.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "engine/render/Gl.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputDevices.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/DesktopWindow.h"
#include "engine/platform/HeadlessContext.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/InputFeeder.h"
#include "engine/platform/PlatformError.h"
#include "engine/render/Camera.h"
#include "tests/support/EngineHarness.h"

namespace Eng {
namespace {

using Input::Key;

// The table checks both ends of the letter, digit and function key ranges (A and Z, 0 and 9, F1
// and F12), so a mapping that is off by one shows at one of them. The keypad's Enter is expected
// to arrive as the ordinary Enter, while keypad 5 gives None.
TEST(KeyFromGlfw, MapsTheKeysTheInputSystemKnows) {
    const std::pair<int, Key> cases[] = {
        {GLFW_KEY_A, Key::A},           {GLFW_KEY_Z, Key::Z},          {GLFW_KEY_0, Key::Digit0},
        {GLFW_KEY_9, Key::Digit9},      {GLFW_KEY_F1, Key::F1},        {GLFW_KEY_F12, Key::F12},
        {GLFW_KEY_SPACE, Key::Space},   {GLFW_KEY_ESCAPE, Key::Escape}, {GLFW_KEY_KP_ENTER, Key::Enter},
        {GLFW_KEY_LEFT, Key::LeftArrow}, {GLFW_KEY_RIGHT_CONTROL, Key::RightCtrl},
        {GLFW_KEY_GRAVE_ACCENT, Key::Backquote}, {GLFW_KEY_APOSTROPHE, Key::Quote},
        // Keys the input system has no name for are dropped, never sent as another key.
        {GLFW_KEY_F13, Key::None},      {GLFW_KEY_KP_5, Key::None},    {GLFW_KEY_UNKNOWN, Key::None},
    };
    for (const auto& [glfw, key] : cases) EXPECT_EQ(KeyFromGlfw(glfw), key) << "GLFW key " << glfw;
}

// Each half of the test feeds events, calls Update with a callback that ignores what it is given,
// and then reads the device state. The reads come after Update because the state is checked as of
// a completed input update, not in the middle of the feeding.
TEST(InputFeeder, FeedsTheDevicesAndReleasesEverythingOnFocusLoss) {
    Input::InputDevices devices;
    InputFeeder feeder(devices);
    feeder.OnMouseMove({100, 200});
    feeder.OnMouseButton(Input::MouseButton::Left, true);
    feeder.OnKey(Key::Space, true);
    feeder.OnKey(Key::None, true);  // ignored
    devices.Update([](const auto&) {});
    EXPECT_EQ(devices.mouse().position(), Vec2(100, 200));
    EXPECT_TRUE(devices.mouse().leftButton().isPressed());
    EXPECT_TRUE(devices.keyboard().key(Key::Space).isPressed());
    // No release event is sent for the button or for Space. The loss of focus alone has to bring
    // both up, because a release that happens outside the window may never be reported to it.
    feeder.OnFocus(false);
    devices.Update([](const auto&) {});
    EXPECT_FALSE(devices.mouse().leftButton().isPressed());
    EXPECT_FALSE(devices.keyboard().key(Key::Space).isPressed());
}

// Runs with the display variables removed, restoring them after.
class WithoutDisplay {
public:
    WithoutDisplay() {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
            // The value is copied into a string before unsetenv runs, since the pointer from
            // getenv need not stay valid once the environment changes. A variable that was not set
            // is not saved, so it stays unset afterwards.
            if (const char* v = std::getenv(name)) saved_.emplace_back(name, v);
            unsetenv(name);
        }
    }
    // Being a destructor, this also runs when the test leaves early through an exception or a
    // fatal assertion, so later tests see the display again. The last argument of setenv makes it
    // overwrite an existing value.
    ~WithoutDisplay() {
        for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
    }

private:
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST(DesktopWindow, WithoutADisplaySaysToRunHeadless) {
    WithoutDisplay noDisplay;
    // FAIL returns from the test body, and noDisplay, declared outside the try, still restores the
    // variables. An exception of another type is not caught here and fails the test.
    try {
        DesktopWindow window;
        FAIL() << "a window opened without a display";
    } catch (const NoDisplayError& e) {
        EXPECT_NE(std::string(e.what()).find("--headless"), std::string::npos) << e.what();
    }
}

TEST(HeadlessContext, DrawsIntoAFramebufferOfItsSizeAndResizes) {
    std::unique_ptr<HeadlessContext> context;
    // A machine without EGL skips the test instead of failing it. Any exception other than
    // NoGraphicsError still counts as a failure.
    try {
        context = std::make_unique<HeadlessContext>(32, 16);
    } catch (const NoGraphicsError& e) {
        GTEST_SKIP() << "No EGL display for headless drawing: " << e.what();
    }
    context->BindFramebuffer();
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Starting from zero means that a read which writes nothing leaves green at 0 and fails the
    // check.
    std::uint8_t pixel[4] = {};
    // Pixel (31, 15) is the last one of a 32 by 16 picture, so the clear must have reached the far
    // corner. Index 1 is the green byte.
    glReadPixels(31, 15, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[1], 255);
    context->Resize(8, 8);
    EXPECT_EQ(context->width(), 8);
    context->BindFramebuffer();
    GLint attachment = 0, width = 0;
    // width() tells just what the object believes, so the size is also asked of GL: first the name
    // behind colour attachment 0, then the width of that renderbuffer. This relies on the
    // attachment being a renderbuffer. With a texture there, the name would not fit
    // glBindRenderbuffer.
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &attachment);
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(attachment));
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
    EXPECT_EQ(width, 8);
    // GL keeps an error until it is read, so this also catches one left by an earlier call in the
    // test.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(HeadlessPlatform, ScreenshotHasTheScreensSize) {
    Testing::EngineHarness harness;
    // The size is set before the platform is made, and its sides differ, so a picture with width
    // and height swapped would fail.
    Screen::Set(48, 96, 160.0f);
    HeadlessPlatform platform;
    if (!platform.EnsureGraphics()) GTEST_SKIP() << "No EGL display for headless drawing: " << platform.failureReason();
    GameObject& cam = GameObject::Create("cam");
    cam.AddComponent<Camera>().SetBackgroundColor({1, 0, 0, 1});
    harness.RunFrames(1);
    const auto file = harness.dataDir() / "shot.png";
    platform.SaveScreenshot(file);
    const Bitmap picture = Bitmap::LoadPng(file);
    EXPECT_EQ(picture.width(), 48);
    EXPECT_EQ(picture.height(), 96);
    EXPECT_EQ(picture.At(10, 10)[0], 255);
    EXPECT_EQ(picture.At(10, 10)[3], 255);
}

TEST(HeadlessPlatform, WithoutGlOnlyThePictureFailsAndSaysWhy) {
    Testing::EngineHarness harness;
    // The lambda below counts through a reference to this variable, so it is declared before the
    // platform that holds the lambda.
    int attempts = 0;
    HeadlessPlatform platform([&](int, int) -> std::unique_ptr<HeadlessContext> {
        ++attempts;
        throw NoGraphicsError("No EGL display for headless drawing (EGL error 0x3001)");
    });
    harness.RunFrames(3);  // the run itself goes on
    // The factory's exception comes out of EnsureGraphics as false, yet SaveScreenshot below
    // throws with the factory's own text. With a single attempt counted, that reason must have
    // been kept from the first try.
    EXPECT_FALSE(platform.EnsureGraphics());
    try {
        platform.SaveScreenshot(harness.dataDir() / "shot.png");
        FAIL() << "no error";
    } catch (const NoGraphicsError& e) {
        EXPECT_NE(std::string(e.what()).find("EGL error 0x3001"), std::string::npos);
    }
    EXPECT_EQ(attempts, 1);  // tried once, not once per picture
    EXPECT_FALSE(std::filesystem::exists(harness.dataDir() / "shot.png"));
}

// Needs a real window: runs under a display (xvfb-run for machines without one).
TEST(DesktopPlatform, DrawsEveryFrameAndTracksTheScreen) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "No display for a window";
    Testing::EngineHarness harness;
    std::unique_ptr<DesktopPlatform> platform;
    // A display variable may be set although no window can be opened, so a PlatformError skips the
    // test as well.
    try {
        platform = std::make_unique<DesktopPlatform>(harness.engine(), WindowOptions{"test", 90, 160, false, false});
    } catch (const PlatformError& e) {
        GTEST_SKIP() << e.what();
    }
    // The screen is compared with the window's actual size, not with the 90 by 160 asked for,
    // because the desktop may grant another size.
    EXPECT_EQ(Screen::Width(), platform->window().width());
    EXPECT_EQ(Screen::Height(), platform->window().height());
    GameObject& cam = GameObject::Create("cam");
    cam.AddComponent<Camera>().SetBackgroundColor({0, 0, 1, 1});
    Bitmap captured;
    platform->CaptureNextFrame([&](const Bitmap& b) { captured = b; });
    harness.RunFrames(2);
    // If the callback never ran, captured is still the default bitmap, and this ASSERT ends the
    // test before its pixels are read.
    ASSERT_EQ(captured.width(), platform->window().width());
    EXPECT_EQ(captured.At(5, 5)[2], 255);
    EXPECT_EQ(captured.At(5, 5)[3], 255);
}

}  // namespace
}  // namespace Eng
