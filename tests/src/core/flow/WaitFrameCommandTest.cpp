// Tests of WaitFrameCommand inside a flow: it lets exactly one frame pass.
#include "src/core/flow/WaitFrameCommand.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "src/core/flow/BindSignalToCommand.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Core {
namespace {

// Runs a chain that notes the frame number, waits with WaitFrameCommand and notes the number
// again, so that the difference tells how long the wait took.
struct Go {};

std::vector<std::int64_t>& Frames() {
    static std::vector<std::int64_t> frames;
    return frames;
}

struct NoteFrame : Command {
    Eng::Task<> Execute() override {
        Frames().push_back(Eng::Time::frameCount());
        return Eng::CompletedTask();
    }
};

TEST(WaitFrameCommand, StartedInFrameNTheNextCommandRunsInFrameNPlusOne) {
    Eng::Testing::EngineHarness h;
    Frames().clear();
    Eng::Container container;
    auto bus = std::make_shared<Eng::SignalBus>();
    container.BindInstance(bus);
    bus->DeclareSignal<Go>();
    BindSignalToCommand<Go>(container).To<NoteFrame>().To<WaitFrameCommand>().To<NoteFrame>();
    container.Start();
    // Moves the count away from its starting value; the check compares the two notes with each
    // other and not with a fixed number.
    h.RunFrames(3);
    bus->Fire<Go>();
    ASSERT_EQ(Frames().size(), 1u);
    h.RunFrames(1);
    ASSERT_EQ(Frames().size(), 2u);
    // One note exists right after Fire and the second after a single frame. If the first says 3,
    // the second must say 4.
    EXPECT_EQ(Frames()[1], Frames()[0] + 1);
}

}  // namespace
}  // namespace Vorn::Core
