// The debug button: one panel at a time, drawn on top, its visibility, and its Release form.
#include "src/debug/DebugButton.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "tests/src/debug/DebugPanelFixture.h"

namespace Vorn::Debug {
namespace {

// Drives the debug button in a real canvas and container. The constructor builds the scene and
// runs one frame, so every test meets a button that has already started. From there the debug
// cases press it, open the panel directly or go through the visibility controller, while the
// release case checks that start-up left no button behind. Cases that do not fit the current
// flavour skip themselves.
class DebugButtonTest : public ::testing::Test, public Testing::DebugPanelFixture {
protected:
    DebugButtonTest() {
        Testing::RegisterPanelTemplate();
        Start();
        canvas->CreateChild("Behind");
        Eng::GameObject& go = canvas->CreateChild("DebugButton");
        // Kept inactive while it is put together, so that injection is done before activation and
        // the first frame.
        go.SetActive(false);
        go.AddComponent<Eng::CanvasGroup>();
        go.AddComponent<Eng::Button>();
        button = &go.AddComponent<DebugButton>();
        container.InjectGameObject(go);
        go.SetActive(true);
        harness.RunFrames(1);
    }
    std::size_t Panels() const {
        std::size_t n = 0;
        // A closed panel can stay among the children until the frame ends, so destroyed ones are
        // not counted. The bool adds 0 or 1.
        for (const auto& child : canvas->children()) n += child->GetComponent<DebugPanel>() != nullptr && !child->destroyed();
        return n;
    }
    // A Ref and not a pointer, because the release flavour destroys the component and the test
    // still has to ask about it.
    Eng::Ref<DebugButton> button;
};

TEST_F(DebugButtonTest, AClickOpensThePanelOnTopAndASecondClickDoesNothing) {
    if (!Eng::Application::IsDebugFlavour()) GTEST_SKIP() << "Debug flavour only";
    button->GetComponent<Eng::Button>()->Press();
    ASSERT_NE(button->panel(), nullptr);
    // The last child of a canvas is drawn last, which puts the panel above "Behind" and the button
    // itself.
    EXPECT_EQ(&button->panel()->gameObject(), canvas->children().back().get());
    DebugPanel* first = button->panel();
    harness.RunFrames(1);

    button->GetComponent<Eng::Button>()->Press();
    EXPECT_EQ(Panels(), 1u);
    EXPECT_EQ(button->panel(), first);

    // Once the closed panel is gone the button's reference reads null, and the next call may open
    // a new one.
    first->Close();
    harness.RunFrames(1);
    EXPECT_EQ(button->panel(), nullptr);
    button->ShowDebugPanel();
    EXPECT_EQ(Panels(), 1u);
    EXPECT_NE(button->panel(), nullptr);
}

TEST_F(DebugButtonTest, ShowsAndHidesThroughItsController) {
    if (!Eng::Application::IsDebugFlavour()) GTEST_SKIP() << "Debug flavour only";
    auto visibility = container.Resolve<DebugButtonVisibilityController>();
    EXPECT_EQ(visibility->instance(), button.Get());
    Eng::CanvasGroup& group = *button->GetComponent<Eng::CanvasGroup>();
    EXPECT_EQ(group.alpha(), 1.0f);
    visibility->SetNewAlpha(false);
    EXPECT_EQ(group.alpha(), 0.0f);
    visibility->SetNewAlpha(true);
    EXPECT_EQ(group.alpha(), 1.0f);
}

TEST_F(DebugButtonTest, WithoutAPanelTemplateAClickReportsIt) {
    if (!Eng::Application::IsDebugFlavour()) GTEST_SKIP() << "Debug flavour only";
    Eng::Templates::Unregister(DebugButton::PanelTemplate);
    button->ShowDebugPanel();
    EXPECT_EQ(button->panel(), nullptr);
    EXPECT_TRUE(harness.capture().Contains("No debug panel template \"Debug Panel\""));
}

TEST_F(DebugButtonTest, TheReleaseFlavourRemovesTheButtonAtOnce) {
    if (Eng::Application::IsDebugFlavour()) GTEST_SKIP() << "Release flavour only";
    EXPECT_FALSE(button.IsAlive());
    EXPECT_EQ(container.Resolve<DebugButtonVisibilityController>()->instance(), nullptr);
    EXPECT_EQ(Panels(), 0u);
}

}  // namespace
}  // namespace Vorn::Debug
