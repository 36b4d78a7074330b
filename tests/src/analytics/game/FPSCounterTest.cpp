// The frame counter's windows of 1200 frames and the "FPS" events they make.
#include "src/analytics/game/FPSCounter.h"

#include <gtest/gtest.h>

#include "engine/core/Template.h"
#include "src/analytics/game/GameAnalyticsInstaller.h"
#include "tests/src/analytics/game/RecordingAnalytics.h"
#include "tests/support/EngineHarness.h"

namespace Halvren::Analytics {
namespace {

// A scene object with the frame counter, the game analytics module over a recording
// analytics service, frames of `frameSeconds`.
class CounterWorld {
public:
    // Drives the frame counter with frames of a chosen length and checks the "FPS" events it sends
    // once 1200 frames are collected. The constructor binds the signal bus and the recording
    // analytics before the installer is injected, and sets the object hook before the template is
    // instantiated, so the counter can be injected as it is created. Tests then run frames and
    // read the events from the recording analytics. The last test needs no world and calls the
    // analysis directly.
    explicit CounterWorld(double frameSeconds) : harness(Eng::Testing::HarnessOptions{frameSeconds}) {
        container.BindInstance(bus);
        container.Bind<Vorn::Analytics::IAnalytics>().FromInstance(analytics);
        container.Inject(installer);
        installer.InstallBindings();
        container.Start();
        harness.engine().SetObjectHook([this](Eng::GameObject& root) { container.InjectGameObject(root); });
        Eng::Templates::Register("Test/FPSCounter",
                                 [](Eng::GameObject& root) { root.AddComponent<FPSCounter>(); });
        counter = Eng::Instantiate("Test/FPSCounter");
    }
    // The object hook uses the container, which is destroyed before the harness because members go
    // in reverse order. Shutting down here stops the engine while the container still exists.
    ~CounterWorld() { harness.Shutdown(); }

    Eng::Testing::EngineHarness harness;
    Eng::Container container;
    std::shared_ptr<Eng::SignalBus> bus = std::make_shared<Eng::SignalBus>();
    std::shared_ptr<Testing::RecordingAnalytics> analytics = std::make_shared<Testing::RecordingAnalytics>();
    GameAnalyticsInstaller installer;
    Eng::Ref<Eng::GameObject> counter;
};

// Frame lengths go in as seconds and the expected figures are milliseconds, so 0.010 corresponds
// to 10.
struct WindowCase {
    const char* name;
    double frameSeconds;
    double longFrameSeconds;  // one frame of the window lasts this long; 0: none
    float average, maximum, median, percentile80, percentile95;  // milliseconds
};

class FPSCounterWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(FPSCounterWindow, AFullWindowIsReportedInTheFrameAfterItFilled) {
    const WindowCase& c = GetParam();
    CounterWorld world(c.frameSeconds);
    if (c.longFrameSeconds > 0.0) {
        // The advance counts as a frame itself, so 700 + 1 + 499 makes 1200. With frames of 0.010
        // it advances 0.490, and the frame's own 0.010 brings it to 0.500 seconds.
        world.harness.RunFrames(700);
        // The frame's own step comes on top of the advance.
        world.harness.AdvanceSeconds(c.longFrameSeconds - c.frameSeconds);
        world.harness.RunFrames(499);
    } else {
        world.harness.RunFrames(1200);
    }
    // The window is full but nothing is sent yet; the report comes with the next frame.
    EXPECT_TRUE(world.analytics->Named("FPS").empty());

    world.harness.RunFrames(1);
    const auto fps = world.analytics->Named("FPS");
    ASSERT_EQ(fps.size(), 1u);
    EXPECT_EQ(fps[0].tag, "firebase");
    // Keys are compared letter for letter and in order, so renaming one in the counter breaks this
    // check.
    EXPECT_EQ(fps[0].Keys(), (std::vector<std::string>{"avgFrameLength", "maxFrameLenght", "medFrameLenght",
                                                        "percentile_80", "percentile_95"}));
    EXPECT_NEAR(fps[0].Get<float>("avgFrameLength"), c.average, 0.01f);
    EXPECT_NEAR(fps[0].Get<float>("maxFrameLenght"), c.maximum, 0.01f);
    EXPECT_NEAR(fps[0].Get<float>("medFrameLenght"), c.median, 0.01f);
    EXPECT_NEAR(fps[0].Get<float>("percentile_80"), c.percentile80, 0.01f);
    EXPECT_NEAR(fps[0].Get<float>("percentile_95"), c.percentile95, 0.01f);
}

// Sixty frames per second gives 1000 / 60 = 16.667 ms. The single long frame raises the average to
// 12490 / 1200 = 10.408 ms and sets the maximum, but sorts last among 1200 lengths and so leaves
// the median and both percentiles at 10.
INSTANTIATE_TEST_SUITE_P(
    Frames, FPSCounterWindow,
    ::testing::Values(WindowCase{"SixtyPerSecond", 1.0 / 60.0, 0.0, 16.667f, 16.667f, 16.667f, 16.667f, 16.667f},
                      WindowCase{"OneLongFrame", 0.010, 0.500, (1199 * 10.0f + 500.0f) / 1200.0f, 500.0f, 10.0f,
                                 10.0f, 10.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FPSCounter, EachWindowStartsEmptyAfterItsReport) {
    CounterWorld world(0.010);
    world.harness.AdvanceSeconds(0.49);  // a frame of 500 ms
    // With the long frame before it, this fills the first window: 1 + 1199 = 1200.
    world.harness.RunFrames(1199);
    world.harness.RunFrames(1);  // the first report; this frame opens the second window
    EXPECT_EQ(world.counter->GetComponent<FPSCounter>()->CurrentFrame(), 1);
    // The reporting frame was already counted, so 1 + 1199 fills the second window, again without
    // a report until one more frame runs.
    world.harness.RunFrames(1199);
    EXPECT_EQ(world.analytics->Named("FPS").size(), 1u);
    world.harness.RunFrames(1);
    const auto fps = world.analytics->Named("FPS");
    ASSERT_EQ(fps.size(), 2u);
    EXPECT_NEAR(fps[0].Get<float>("maxFrameLenght"), 500.0f, 0.01f);
    // The 500 ms frame belonged to the first window; had any of it been carried over, this maximum
    // would still be 500.
    EXPECT_NEAR(fps[1].Get<float>("maxFrameLenght"), 10.0f, 0.01f);
    EXPECT_NEAR(fps[1].Get<float>("avgFrameLength"), 10.0f, 0.01f);
}

TEST(FPSCounter, PercentilesTakeTheNearestIndex) {
    // 0, 1, ..., 9 ms: the median is index 5, the 80th index 8, the 95th index 9.5 -> 10 kept
    // inside the window, so 9.
    std::vector<float> lengths;
    // Filled from longest to shortest, so picking by index only works if the analysis orders the
    // lengths itself. They are passed in seconds.
    for (int i = 9; i >= 0; --i) lengths.push_back(static_cast<float>(i) / 1000.0f);
    const FPSAnalyzed stats = FPSCounter::Analyze(lengths);
    EXPECT_NEAR(stats.MedianFrameLenght, 5.0f, 1e-4f);
    EXPECT_NEAR(stats.PercentileFrameLenght80, 8.0f, 1e-4f);
    EXPECT_NEAR(stats.PercentileFrameLenght95, 9.0f, 1e-4f);
    EXPECT_NEAR(stats.MaxFrameLenght, 9.0f, 1e-4f);
    // The lengths add up to 45 ms over 10 frames.
    EXPECT_NEAR(stats.AvgFrameLenght, 4.5f, 1e-4f);
}

}  // namespace
}  // namespace Halvren::Analytics
