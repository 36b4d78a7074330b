// The player's drags reach the crowd movement, which only stores them.
#include "src/gameplay/characters/PlayerInput.h"

#include <gtest/gtest.h>

#include "tests/src/gameplay/support/CrowdFixture.h"

namespace Halvren::Mobrush::Characters {
namespace {

// The drag events of the input module, raised by the test.
class DragSource final : public Input::IInputProvider {
public:
    Input::PositionEvent& OnTap() override { return tap; }
    Input::PositionEvent& OnPointerDown() override { return down; }
    Input::PositionEvent& OnPointerMove() override { return move; }
    Input::PositionEvent& OnPointerUp() override { return up; }
    Input::DragEvent& OnDragStart() override { return dragStart; }
    Input::DragEvent& OnDrag() override { return drag; }
    Input::DragEvent& OnDragEnd() override { return dragEnd; }
    Eng::Vec2 PointerPosition() const override { return {}; }
    void Enable() override {}
    void Disable() override {}

    // The getters return references to these events, so a handler added through the interface is
    // called when the test raises the same member.
    Input::PositionEvent tap, down, move, up;
    Input::DragEvent dragStart, drag, dragEnd;
};

TEST(PlayerInput, DragStepsMoveTheCrowdByTheirDeltaAndTheEndOfADragByNothing) {
    Testing::GameplayWorld world;
    auto drags = std::make_shared<DragSource>();
    // The source is bound before the container starts and before the crowd is spawned, so
    // PlayerInput is given this one.
    world.container->Bind<Input::IInputProvider>().FromInstance(drags);
    Testing::BindCrowds(world);
    world.UseLevel(3);
    world.container->Start();
    world.ReadyLevel();
    auto view = Testing::SpawnCrowd(world, world.levels->level->Player(), {-2, 0, 0}, 3);
    auto& input = *view->gameObject().GetComponent<PlayerInput>();
    EXPECT_EQ(input.characterView.Get(), view.Get());
    // One frame lets the spawned components start before the first drag is raised.
    world.harness.RunFrames(1);

    // From (100, 100) to (130, 90) the delta is (30, -10); it lands in x and y of the movement's
    // vector, with z left at 0.
    const auto step = Input::DragInfo::UpdateDrag(Input::DragInfo::CreateInitialDrag({100, 100}), {130, 90});
    drags->drag(step);
    EXPECT_EQ(view->characterMovement->delta(), Eng::Vec3(30.0f, -10.0f, 0.0f));
    // The same step is passed again on purpose: its delta is not zero, yet the end of a drag must
    // store zero.
    drags->dragEnd(step);
    EXPECT_EQ(view->characterMovement->delta(), Eng::Vec3(0.0f));

    // Only the component is destroyed, not its crowd. Both events must then be empty, or the next
    // drag would call into a destroyed object.
    Eng::DestroyImmediate(input);
    EXPECT_TRUE(drags->drag.empty());
    EXPECT_TRUE(drags->dragEnd.empty());
}

}  // namespace
}  // namespace Halvren::Mobrush::Characters
