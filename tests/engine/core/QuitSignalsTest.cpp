// SIGINT and SIGTERM end the frame loop as Quit() does.
#include "engine/core/QuitSignals.h"

#include <gtest/gtest.h>

#include <csignal>

#include "tests/support/EngineHarness.h"

namespace Eng {
namespace {

class QuitSignalsTest : public ::testing::TestWithParam<int> {
protected:
    ~QuitSignalsTest() override {
        QuitSignals::Clear();
        std::signal(GetParam(), SIG_DFL);
    }
};

TEST_P(QuitSignalsTest, ASignalEndsTheRunAfterTheFrameAndTheShutdownStillRuns) {
    Testing::EngineHarness harness;
    QuitSignals::Install();
    int frames = 0;
    bool shutDown = false;
    harness.engine().AddShutdownAction([&shutDown] { shutDown = true; });
    // The signal arrives in the middle of the third frame, as from another process.
    harness.engine().AddHook(EnginePhase::Update, 0, [&frames] {
        if (++frames == 3) std::raise(GetParam());
    });
    harness.engine().Run(100);
    EXPECT_EQ(frames, 3);
    EXPECT_TRUE(harness.engine().quitRequested());
    EXPECT_TRUE(harness.capture().Contains(GetParam() == SIGINT ? "Quitting on SIGINT" : "Quitting on SIGTERM"));
    harness.Shutdown();
    EXPECT_TRUE(shutDown);
}

INSTANTIATE_TEST_SUITE_P(Table, QuitSignalsTest, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) { return std::string(info.param == SIGINT ? "Sigint" : "Sigterm"); });

}  // namespace
}  // namespace Eng
