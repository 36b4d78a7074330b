// Creating, showing and closing windows through the UI builder.
#include "src/ui/UiBuilder.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "src/ui/DefaultFader.h"
#include "src/ui/InfoPopUp.h"
#include "src/ui/UiInstaller.h"
#include "src/ui/WindowOpener.h"
#include "tests/src/ui/UiTestScene.h"

namespace Vorn::Ui {
namespace {

using Testing::EventLog;
using Testing::ManualFader;
using Testing::UiScene;

// Follows windows through the UI builder from creation to destruction on a test scene that has a
// Local root. The builder makes a window from its template, puts it under the windows or pop-ups
// parent, adds a background where one is wanted and starts the fade-in. Closing takes the window
// off the open list at once, while its object stays until the fade-out has ended. A ManualFader
// holds each fade until the test calls FinishIn or FinishOut, which makes the states in between
// visible. Destroyed objects are gone after the next frame, hence the single frames before such
// checks.
class UiBuilderTest : public ::testing::Test {
protected:
    UiScene scene;
    UiBuilder& builder() { return *scene.builder; }
    Eng::LogCapture& log() { return scene.harness.capture(); }
};

TEST_F(UiBuilderTest, TwoWindowsOfOneTypeLoadTheTemplateOnce) {
    builder().CreateWindow<Testing::PlainWindow>(UiRootType::Local);
    builder().CreateWindow<Testing::PlainWindow>(UiRootType::Local);
    // Two windows but one load: the template is kept after the first, and the second window is
    // made from it.
    EXPECT_EQ(log().Count("loading UI/PlainWindow"), 1u);
    EXPECT_EQ(builder().CurrentWindows().size(), 2u);
    EXPECT_TRUE(builder().IsAnyWindowsOpened());
}

TEST_F(UiBuilderTest, FailsWithoutARootOrATemplate) {
    // The message is checked as well as the type, so the call is caught by hand. If it returns
    // normally, FAIL ends the test at that point.
    try {
        builder().CreateWindow<Testing::PlainWindow>(UiRootType::Global);
        FAIL() << "no Global root";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Can not find UiRoot of type Global");
    }
    // Taken away before the first use, because a template that was loaded once would be kept by
    // the builder.
    Eng::Templates::Unregister("UI/GlassWindow");
    try {
        builder().CreateWindow<Testing::GlassWindow>(UiRootType::Local);
        FAIL() << "no template";
    } catch (const WindowNotFoundException& e) {
        EXPECT_STREQ(e.what(), "Can't find window prefab for: GlassWindow");
    }
    // A failed load is looked up again next time.
    EXPECT_THROW(builder().CreateWindow<Testing::GlassWindow>(UiRootType::Local),
                 WindowNotFoundException);
    EXPECT_EQ(log().Count("loading UI/GlassWindow"), 2u);
    // None of the three failed calls has left a window counted as open.
    EXPECT_FALSE(builder().IsAnyWindowsOpened());
}

TEST_F(UiBuilderTest, PopUpsGoUnderThePopUpsParent) {
    auto& pop = builder().CreateWindow<Testing::PopWindow>(UiRootType::Local);
    auto& plain = builder().CreateWindow<Testing::PlainWindow>(UiRootType::Local);
    // Both windows were requested with the same root type, so the parent is chosen by the kind of
    // window.
    EXPECT_EQ(pop.gameObject().parent(), scene.root->popUpsParent.Get());
    EXPECT_EQ(plain.gameObject().parent(), scene.root->windowsParent.Get());
}

TEST_F(UiBuilderTest, AShowBackWindowGetsABackgroundThatGoesAsSoonAsClosingStarts) {
    // The last argument is false, so the caller asks for no background; the window's own
    // showBackground setting brings it.
    auto& w = builder().CreateWindow<Testing::BackedWindow>(UiRootType::Local, nullptr, false);
    Eng::GameObject& windows = *scene.root->windowsParent;
    ASSERT_EQ(windows.childCount(), 2u);
    // Held by Ref because the background is destroyed during the test and is asked about
    // afterwards.
    Eng::Ref<Eng::GameObject> back(windows.GetChild(0));
    EXPECT_NE(back->GetComponent<UiBackground>(), nullptr);
    EXPECT_EQ(&windows.GetChild(1), &w.gameObject());  // the background lies behind

    Eng::Ref<Window> ref(w);
    w.Close();
    // Not open any more, although its fade-out has not finished.
    EXPECT_FALSE(builder().IsAnyWindowsOpened());
    // The background needs only this frame to go, while the window waits for its fader.
    scene.harness.RunFrames(1);
    EXPECT_FALSE(back.IsAlive());
    EXPECT_TRUE(ref.IsAlive());
    UiScene::FaderOf(w).FinishOut();
    scene.harness.RunFrames(1);
    EXPECT_FALSE(ref.IsAlive());
}

TEST_F(UiBuilderTest, ASecondBackgroundClickDoesNotCloseTwice) {
    auto& w = builder().CreateWindow<Testing::BackedWindow>(UiRootType::Local);
    EventLog events;
    events.Watch(w, "w");
    Eng::GameObject& back = scene.root->windowsParent->GetChild(0);
    // The window covers the background here; click the background's button itself.
    auto* button = back.GetComponent<Eng::Button>();
    // No frame runs between the two presses, so the background and its button still exist although
    // closing has begun. The second press has to be ignored, not merely come too late.
    button->Press();
    button->Press();
    EXPECT_EQ(events.lines, (std::vector<std::string>{"w:Closing"}));
    EXPECT_TRUE(back.GetComponent<UiBackground>()->clicked);
}

TEST_F(UiBuilderTest, BackgroundsAreOnRequestAndTransparentWhenTheWindowWantsIt) {
    builder().CreateWindow<Testing::PlainWindow>(UiRootType::Local);
    EXPECT_EQ(scene.root->windowsParent->childCount(), 1u);
    auto& glass = builder().CreateWindow<Testing::GlassWindow>(UiRootType::Local, nullptr, true);
    Eng::GameObject& windows = *scene.root->windowsParent;
    // The plain window is at 0, the background at 1 and the glass window at 2: a background lies
    // above earlier windows and directly beneath its own.
    ASSERT_EQ(windows.childCount(), 3u);
    Eng::GameObject& back = windows.GetChild(1);
    EXPECT_EQ(&windows.GetChild(2), &glass.gameObject());
    // Only the alpha is 0. The background still exists, with its image and its button.
    EXPECT_EQ(back.GetComponent<Eng::Image>()->color().a, 0.0f);
    // Not closing on its click: a plain window ignores the background.
    back.GetComponent<Eng::Button>()->Press();
    EXPECT_TRUE(builder().IsAnyWindowsOpened());
    EXPECT_EQ(builder().CurrentWindows().size(), 2u);
}

TEST_F(UiBuilderTest, ShowAndCloseRunTheirEventsAroundTheFades) {
    auto& w = builder().CreateWindow<Testing::PlainWindow>(UiRootType::Local);
    EventLog events;
    events.Watch(w, "w");
    ManualFader& fader = UiScene::FaderOf(w);
    EXPECT_EQ(w.Fader(), &fader);
    fader.FinishIn();  // the fade-in began before the listeners were added
    EXPECT_FALSE(w.IsHidden);
    EXPECT_EQ(events.lines, (std::vector<std::string>{"w:Opened"}));

    // Hiding is not closing: it adds nothing to the log, and the window is not destroyed. IsHidden
    // changes at once, but the object stays active until the fade-out ends.
    w.Hide();
    EXPECT_TRUE(w.IsHidden);
    EXPECT_TRUE(w.gameObject().activeSelf());
    fader.FinishOut();
    EXPECT_FALSE(w.gameObject().activeSelf());
    // Showing switches the object on before the fade-in has finished. Opening is logged this time
    // because the listeners are already there.
    w.Show();
    EXPECT_TRUE(w.gameObject().activeSelf());
    fader.FinishIn();
    w.Close();
    fader.FinishOut();
    EXPECT_EQ(events.lines, (std::vector<std::string>{"w:Opened", "w:Opening", "w:Opened",
                                                      "w:Closing", "w:Closed"}));
}

// The home window's whole screen closes it: a double tap must not run its closing twice,
// whether the first fade-out is still running or finished at once.
TEST_F(UiBuilderTest, ClosingTwiceRunsTheClosingStepsOnce) {
    for (bool manualFader : {true, false}) {
        SCOPED_TRACE(manualFader ? "fading out" : "faded out at once");
        UiScene::RegisterWindow<Testing::BackedWindow>(
            "UI/BackedWindow", [](Window& w) { w.showBackground = true; }, manualFader);
        auto& w = builder().CreateWindow<Testing::BackedWindow>(UiRootType::Local);
        EventLog events;
        events.Watch(w, "w");
        w.Close();
        w.Close();
        if (manualFader) {
            // One fade-out is waiting, not two, so the second Close did not start another.
            EXPECT_EQ(UiScene::FaderOf(w).pendingOut.size(), 1u);
            UiScene::FaderOf(w).FinishOut();
        }
        // This call comes after the closing has run to its end. The reference is still usable, as
        // no frame has run to remove the window.
        w.Close();
        EXPECT_EQ(events.lines, (std::vector<std::string>{"w:Closing", "w:Closed"}));
        scene.harness.RunFrames(1);
        // Both the window and its background are gone, so the next pass starts with an empty
        // parent.
        EXPECT_EQ(scene.root->windowsParent->childCount(), 0u);
    }
}

TEST_F(UiBuilderTest, AStaticWindowIgnoresClose) {
    auto& w = builder().CreateWindow<Testing::StaticWindow>(UiRootType::Local);
    w.Close();
    EXPECT_TRUE(builder().IsAnyWindowsOpened());
    // Close returned without starting a fade-out, which is why the window also stays on the open
    // list.
    EXPECT_TRUE(UiScene::FaderOf(w).pendingOut.empty());
}

TEST_F(UiBuilderTest, AWindowWithoutAFaderGetsTheDefaultOneAndOpensAndClosesAtOnce) {
    // This puts a template without a ManualFader in place of the scene's own, so a fader has to be
    // supplied when the window is made.
    UiScene::RegisterWindow<Testing::PlainWindow>("UI/PlainWindow", {}, false);
    auto& w = builder().CreateWindow<Testing::PlainWindow>(UiRootType::Local);
    EventLog events;
    events.Watch(w, "w");
    EXPECT_NE(w.gameObject().GetComponent<DefaultFader>(), nullptr);
    EXPECT_FALSE(w.IsHidden);
    w.Close();
    // Opened is missing because it happened inside CreateWindow, before the listeners were added.
    // Both closing events come within the call to Close, with no frame run.
    EXPECT_EQ(events.lines, (std::vector<std::string>{"w:Closing", "w:Closed"}));
}

TEST_F(UiBuilderTest, TypedOptionsReachTheWindowBeforePrepare) {
    std::vector<std::string> order;
    auto options = std::make_shared<Testing::ScoreOptions>();
    options->score = 7;
    Testing::UiScene::RegisterWindow<Testing::ScoreWindow>("UI/ScoreWindow", {}, false);
    auto& w = builder().CreateWindowWithOptions<Testing::ScoreWindow>(options);
    // Two shared pointers are compared, so the window must hold the very object that was passed
    // in, not a copy.
    EXPECT_EQ(w.Options(), options);
    EXPECT_EQ(w.prepared, 1);
    EXPECT_FALSE(w.IsHidden);
}

TEST_F(UiBuilderTest, AWindowWithoutOptionsIsOnlyShown) {
    auto& w = builder().CreateWindow<Testing::ScoreWindow>(UiRootType::Local);
    // Without options the preparing step is skipped, yet the fade-in waiting below shows that the
    // window was shown.
    EXPECT_EQ(w.prepared, 0);
    EXPECT_EQ(w.Options(), nullptr);
    EXPECT_EQ(UiScene::FaderOf(w).pendingIn.size(), 1u);
    // Asked directly without options, a typed window takes its default options.
    w.ShowWithOptions(nullptr);
    ASSERT_NE(w.Options(), nullptr);
    EXPECT_EQ(w.Options()->score, 0);
    // The count comes from this call alone, since creating the window did not prepare it.
    EXPECT_EQ(w.prepared, 1);
}

TEST_F(UiBuilderTest, OptionsOfAnotherTypeAreRefused) {
    // A mismatch does not throw. The caller still gets a window back, and the error appears in the
    // log only.
    auto& w = builder().CreateWindowWithOptions<Testing::ScoreWindow>(
        std::make_shared<Testing::OtherOptions>());
    EXPECT_TRUE(log().Contains(
        "Error while opening window ScoreWindow (Vorn.Ui.Testing.ScoreWindow): options must have "
        "type Vorn.Ui.Testing.ScoreOptions but have Vorn.Ui.Testing.OtherOptions"));
    EXPECT_EQ(w.prepared, 0);
    EXPECT_TRUE(UiScene::FaderOf(w).pendingIn.empty());  // never shown
    EXPECT_EQ(builder().CurrentWindows().size(), 1u);    // but there and counted open

    // A window type that takes no options at all gives a different message but ends in the same
    // state: created and not shown.
    auto& plain = builder().CreateWindowWithOptions<Testing::PlainWindow>(
        std::make_shared<Testing::OtherOptions>());
    EXPECT_TRUE(log().Contains("Window PlainWindow (Vorn.Ui.Testing.PlainWindow) can not parse "
                               "any options, use Window<T> instead"));
    EXPECT_TRUE(UiScene::FaderOf(plain).pendingIn.empty());
}

class InfoPopUpTest : public UiBuilderTest {
protected:
    InfoPopUpTest() {
        // There is no fader in this template, so the pop-up gets the default one and opens and
        // closes without waiting for frames. Tests that need another template register the same
        // name again before the first pop-up is shown.
        Eng::Templates::Register("UI/InfoPopUp", [](Eng::GameObject& root) {
            Eng::EnsureRectTransform(root).SetSizeDelta({600, 200});
            root.AddComponent<Eng::Image>();
            auto& popup = root.AddComponent<InfoPopUp>();
            Eng::GameObject& label = root.CreateChild("Label");
            Eng::EnsureRectTransform(label).Stretch();
            popup.text = &label.AddComponent<Eng::Text>();
        });
    }
    // Counts the pop-ups that exist in the scene, even those no longer open. The builder's
    // CurrentWindows counts only open ones, and the tests below compare the two.
    std::size_t OpenPopUps() {
        return scene.harness.engine().scenes().FindObjectsOfType<InfoPopUp>().size();
    }
};

TEST_F(InfoPopUpTest, TheSameTextTwiceLeavesOnePopUp) {
    builder().ShowInfoPopUp("Saved");
    builder().ShowInfoPopUp("Saved");
    builder().ShowInfoPopUp("Other");
    // The second "Saved" is removed with this frame, which leaves one "Saved" and one "Other": 3 -
    // 1 = 2.
    scene.harness.RunFrames(1);
    EXPECT_EQ(OpenPopUps(), 2u);
    // The twin destroyed itself without closing; it is not counted open.
    EXPECT_EQ(builder().CurrentWindows().size(), 2u);
    auto popups = scene.harness.engine().scenes().FindObjectsOfType<InfoPopUp>();
    EXPECT_EQ(popups[0]->text->text(), "Saved");
    EXPECT_EQ(popups[0]->gameObject().parent(), scene.root->popUpsParent.Get());
}

// A twin that removes itself without closing takes its background along: nothing is left
// dimming the screen or catching taps.
TEST_F(InfoPopUpTest, ATwinWithABackgroundLeavesNoBackgroundBehind) {
    Eng::Templates::Register("UI/InfoPopUp", [](Eng::GameObject& root) {
        Eng::EnsureRectTransform(root).SetSizeDelta({600, 200});
        auto& popup = root.AddComponent<InfoPopUp>();
        popup.showBackground = true;
        popup.text = &root.CreateChild("Label").AddComponent<Eng::Text>();
    });
    builder().ShowInfoPopUp("Saved");
    builder().ShowInfoPopUp("Saved");
    // Checked before a frame has run: the twin is off the open list as soon as ShowInfoPopUp
    // returns, not only once its object is gone.
    EXPECT_EQ(builder().CurrentWindows().size(), 1u);
    scene.harness.RunFrames(1);
    EXPECT_EQ(OpenPopUps(), 1u);
    EXPECT_EQ(scene.harness.engine().scenes().FindObjectsOfType<UiBackground>().size(), 1u);
    // The remaining pop-up and its own background make two children; a background left behind by
    // the twin would make three.
    EXPECT_EQ(scene.root->popUpsParent->childCount(), 2u);
}

TEST_F(InfoPopUpTest, APopUpThatIsClosingDoesNotStopItsTwin) {
    Eng::Templates::Register("UI/InfoPopUp", [](Eng::GameObject& root) {
        Eng::EnsureRectTransform(root).SetSizeDelta({600, 200});
        // This fader is never told to finish, so the first pop-up stays in its fade-out and is
        // still in the scene when the twin arrives.
        root.AddComponent<ManualFader>();
        auto& popup = root.AddComponent<InfoPopUp>();
        popup.text = &root.CreateChild("Label").AddComponent<Eng::Text>();
    });
    builder().ShowInfoPopUp("Saved");
    // Fetched before Close, which takes the pop-up off this list.
    Window& first = *builder().CurrentWindows().at(0);
    first.Close();  // fading out, still there
    builder().ShowInfoPopUp("Saved");
    scene.harness.RunFrames(1);
    // Two pop-ups exist but only the new one is open: one that is already fading out does not
    // count as a twin.
    EXPECT_EQ(OpenPopUps(), 2u);
    EXPECT_EQ(builder().CurrentWindows().size(), 1u);
}

TEST_F(InfoPopUpTest, ClosesAfterItsLifetimeInRealTime) {
    // With game time stopped, the pop-up can only close if its lifetime is counted in real time.
    Eng::Time::SetTimeScale(0.0);
    builder().ShowInfoPopUp("Paused anyway");
    scene.harness.RunFrames(170);  // 2.83 s
    EXPECT_EQ(OpenPopUps(), 1u);
    // 170 + 12 = 182 frames are 3.03 s, so the lifetime ends between 2.83 s and 3.03 s.
    scene.harness.RunFrames(12);
    EXPECT_EQ(OpenPopUps(), 0u);
    EXPECT_FALSE(builder().IsAnyWindowsOpened());
}

// An opener needs no code of its own: the window type comes from the template argument and the
// click from the button on the same object.
struct PlainOpener : WindowOpener<Testing::PlainWindow> {};

TEST_F(UiBuilderTest, AWindowOpenerButtonOpensItsWindow) {
    Eng::GameObject& canvas = scene.root->gameObject();
    Eng::GameObject& go = Eng::GameObject::Create("Open", canvas);
    Eng::EnsureRectTransform(go).SetSizeDelta({200, 100});
    // Kept inactive while it is put together and injected, so that the opener wakes with its
    // button beside it and its dependencies filled in.
    go.SetActive(false);
    go.AddComponent<Eng::Image>();
    go.AddComponent<Eng::Button>();
    go.AddComponent<PlainOpener>();
    scene.container.InjectGameObject(go);
    go.SetActive(true);
    scene.harness.RunFrames(1);
    // Sent through the event system, unlike the direct Press on the backgrounds above, so the path
    // from the click to the new window is covered.
    EXPECT_TRUE(Eng::EventSystem::Current().ClickObject(go));
    ASSERT_EQ(builder().CurrentWindows().size(), 1u);
    // The list holds windows by their base type, so the cast checks that the right kind was
    // opened.
    EXPECT_NE(dynamic_cast<Testing::PlainWindow*>(builder().CurrentWindows()[0].Get()), nullptr);
}

TEST(UiInstaller, BindsOneBuilderAlsoAsTheWindowsChecker) {
    Eng::Testing::EngineHarness harness;
    Eng::Container container;
    UiInstaller installer;
    // The installer is injected before it installs, and the container is started before the first
    // Resolve, the same order the flow module's test uses.
    container.Inject(installer);
    installer.InstallBindings();
    container.Start();
    EXPECT_EQ(installer.Name(), "Vorn.Ui");
    EXPECT_EQ(installer.Priority(), 100);
    EXPECT_EQ(installer.SupportedBuildType(), Core::BuildType::Any);
    // Null is the expected answer here, so code that walks the modules must be ready for one
    // without an initializer.
    EXPECT_EQ(installer.ModuleInitializer(), nullptr);
    auto a = container.Resolve<UiBuilder>();
    auto b = container.Resolve<IWindowsChecker>();
    // Converted to the interface first, because a base class may lie at another address within the
    // object. Equal pointers then mean that both bindings lead to one builder.
    EXPECT_EQ(static_cast<IWindowsChecker*>(a.get()), b.get());
    // A second request gives the same object, so everyone who resolves the builder shares one list
    // of open windows.
    EXPECT_EQ(container.Resolve<UiBuilder>(), a);
}

}  // namespace
}  // namespace Vorn::Ui
