// The input log component: which lines its switches let through, and what it leaves behind.
#include "src/input/InputLogger.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "src/input/InputProvider.h"
#include "tests/engine/input/InputHarness.h"

namespace Halvren::Input {
namespace {

using Switches = InputLogger::Switches;

// Sends one scripted touch through a real InputProvider into an InputLogger and compares the lines
// that reach the log. The fixture's member initialisers build the harness, the provider, the
// container and the binding in turn, so their order is part of the set-up. AddLogger then creates
// the component and runs it through its first frame, TapWithAMove supplies the input, and Lines
// reads the result back from the capture.
class InputLoggerTest : public testing::Test {
protected:
    InputLogger& AddLogger(const Switches& switches) {
        Eng::GameObject& object = Eng::GameObject::Create("Logger");
        InputLogger& logger = object.AddComponent<InputLogger>();
        // Injection and switches both come before the frame that runs Start, so the component has
        // its provider and its settings by then.
        container.Inject(static_cast<Eng::IInjectable&>(logger));
        logger.SetSwitches(switches);
        harness.RunFrames(1);  // Start
        return logger;
    }

    // A touch press at (1, 2), a move to (3, 4) and a release there, within the tap time.
    void TapWithAMove() {
        harness.touch().FeedTouchBegan(1, {1, 2});
        harness.RunFrames(1);
        harness.touch().FeedTouchMoved(1, {3, 4});
        harness.RunFrames(1);
        harness.touch().FeedTouchEnded(1, {3, 4});
        harness.RunFrames(1);
    }

    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        for (const std::string& text : harness.capture().texts()) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. The prefix is 28 characters long with its trailing space, and substr drops
            // exactly that; the two must change together.
            if (text.rfind("<color=green>Input:</color> ", 0) == 0) lines.push_back(text.substr(28));
        }
        return lines;
    }

    Eng::Testing::InputHarness harness;
    // Built by a lambda so that Initialize has already run when the members below are set up.
    std::shared_ptr<InputProvider> provider = [] {
        auto made = std::make_shared<InputProvider>();
        made->Initialize();
        return made;
    }();
    Eng::Container container;
    // The value is not read; the member exists so that the binding is made during construction. It
    // uses container and provider and so must stay declared after both.
    bool bound = [this] {
        container.Bind<IInputProvider>().FromInstance(std::shared_ptr<IInputProvider>(provider));
        return true;
    }();
};

// At the start the three positions are the same point, so both deltas are zero. These strings
// stand above the cases that use them, as globals in one file are initialised in order.
const std::string kStart =
    "Drag start event, info: (DragInfo) start position: (1.00, 2.00), previous position: (1.00, 2.00), "
    "current position: (1.00, 2.00), delta: (0.00, 0.00), overall delta: (0.00, 0.00)";
const std::string kStep =
    "Drag event, info: (DragInfo) start position: (1.00, 2.00), previous position: (1.00, 2.00), "
    "current position: (3.00, 4.00), delta: (2.00, 2.00), overall delta: (2.00, 2.00)";
// The end repeats the last position as its previous one: delta is (3-3, 4-4) = (0, 0), while the
// overall delta is (3-1, 4-2) = (2, 2).
const std::string kEnd =
    "Drag end event, info: (DragInfo) start position: (1.00, 2.00), previous position: (3.00, 4.00), "
    "current position: (3.00, 4.00), delta: (0.00, 0.00), overall delta: (2.00, 2.00)";

struct SwitchCase {
    const char* label;
    Switches switches;
    std::vector<std::string> lines;
};

// Adds the parameter to the existing fixture, which leaves InputLoggerTest itself usable with
// TEST_F.
class InputLoggerSwitches : public InputLoggerTest, public testing::WithParamInterface<SwitchCase> {};

TEST_P(InputLoggerSwitches, LetThroughTheirLines) {
    AddLogger(GetParam().switches);
    TapWithAMove();
    EXPECT_EQ(Lines(), GetParam().lines);
}

// The finer switches work only together with their main one: logPointerMove alone yields nothing,
// and logDragMove adds kStep between the lines that logDrag lets through. Switches a case does not
// name keep their defaults, which the Nothing case shows to be off.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputLoggerSwitches,
    testing::Values(
        SwitchCase{"Nothing", {}, {}},
        SwitchCase{"Tap", {.logTap = true}, {"Tap at position: (3.00, 4.00)"}},
        SwitchCase{"Pointer",
                   {.logPointer = true},
                   {"Pointer down at position: (1.00, 2.00)", "Pointer up at position: (3.00, 4.00)"}},
        SwitchCase{"MoveNeedsPointer", {.logPointerMove = true}, {}},
        SwitchCase{"PointerAndMove",
                   {.logPointer = true, .logPointerMove = true},
                   {"Pointer move at position: (1.00, 2.00)", "Pointer down at position: (1.00, 2.00)",
                    "Pointer move at position: (3.00, 4.00)", "Pointer up at position: (3.00, 4.00)"}},
        SwitchCase{"Drag", {.logDrag = true}, {kStart, kEnd}},
        SwitchCase{"DragAndSteps", {.logDrag = true, .logDragMove = true}, {kStart, kStep, kEnd}}),
    [](const testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.label); });

// The same switch and touch give one line in the Tap case, so silence here comes from the
// destruction. The empty listener list shows that the logger also left the provider, which
// outlives it. The logger reference is dead after DestroyImmediate.
TEST_F(InputLoggerTest, ADestroyedLoggerWritesNothingMore) {
    InputLogger& logger = AddLogger({.logTap = true});
    Eng::DestroyImmediate(logger.gameObject());
    TapWithAMove();
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(provider->OnTap().size(), 0u);
}

}  // namespace
}  // namespace Halvren::Input
