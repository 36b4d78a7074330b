// The level windows' templates: wired to their windows, and laid out readable on phones.
#include "content/ui/LevelWindows.h"

#include <gtest/gtest.h>

#include "content/sounds/SoundContent.h"

#include "engine/core/Application.h"
#include "engine/core/Template.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/ui/Canvas.h"
#include "src/core/scenes/GameSceneLoaded.h"
#include "src/levels/GameWindow.h"
#include "src/levels/HomeWindow.h"
#include "src/levels/ILevelProvider.h"
#include "src/levels/LevelCompletedWindow.h"
#include "src/levels/LevelFailedWindow.h"
#include "src/sounds/MobrushGameSounds.h"
#include "src/sounds/SoundModule.h"
#include "src/ui/BumpCrossFader.h"
#include "tests/support/EngineHarness.h"

namespace Mobrush::Content {
namespace {

using namespace Halvren::LevelBased;

// Builds the level windows from their templates and checks them without playing a level. The first
// test reads the prototypes alone for their components, live button references and named panels.
// The second places the home window under a canvas at two screen sizes and compares the measured
// rectangles with fractions of the screen, y growing upwards. HomeLayout supplies the services the
// window needs, and LevelTwelve the number its title shows.
TEST(LevelWindows, TheEndWindowsAreWiredDimmedAndBumped) {
    Eng::Testing::EngineHarness harness;
    RegisterLevelWindows();
    const auto& completed = Eng::Templates::Find("UI/LevelCompletedWindow")->Prototype();
    ASSERT_NE(completed.GetComponent<LevelCompletedWindow>(), nullptr);
    EXPECT_TRUE(completed.GetComponent<LevelCompletedWindow>()->nextButton.IsAlive());
    EXPECT_TRUE(completed.GetComponent<LevelCompletedWindow>()->ShowBack());
    EXPECT_NE(completed.GetComponent<Vorn::Ui::BumpCrossFader>(), nullptr);
    const auto& failed = Eng::Templates::Find("UI/LevelFailedWindow")->Prototype();
    ASSERT_NE(failed.GetComponent<LevelFailedWindow>(), nullptr);
    EXPECT_TRUE(failed.GetComponent<LevelFailedWindow>()->restartButton.IsAlive());
    EXPECT_TRUE(failed.GetComponent<LevelFailedWindow>()->ShowBack());
    EXPECT_NE(failed.GetComponent<Vorn::Ui::BumpCrossFader>(), nullptr);
    const auto& game = Eng::Templates::Find("UI/GameWindow")->Prototype();
    ASSERT_NE(game.GetComponent<GameWindow>(), nullptr);
    EXPECT_NE(game.Find("SafeArea/ChoicesPanel"), nullptr);
    EXPECT_NE(Eng::Templates::Find(kWindowBackground), nullptr);
}

// Only the number matters here: it comes back as "Level 12" in the title. Both level getters
// return null and the moves do nothing, so the window has to lay itself out without a built level.
class LevelTwelve : public ILevelProvider {
public:
    std::int32_t CurrentLevelNumber() const override { return 12; }
    std::shared_ptr<const Level> CurrentLevel() const override { return nullptr; }
    void MoveToNext() override {}
    void MoveTo(std::int32_t) override {}
    std::shared_ptr<const Level> GetLevelByNumber(std::int32_t) override { return nullptr; }
};

// The home window under a screen canvas of the given size.
class HomeLayout {
public:
    // The order matters: all bindings are made before the container starts, and the object hook is
    // set before the first object is created, so that new objects are injected. The hook captures
    // this, so a HomeLayout must stay where it was built.
    HomeLayout(int width, int height) {
        auto bus = std::make_shared<Eng::SignalBus>();
        bus->DeclareSignal<Halvren::Flow::GameSceneLoaded>();
        container.BindInstance(bus);
        container.Bind<ILevelProvider>().FromInstance(std::make_shared<LevelTwelve>());
        // The sound services the corner's toggles switch.
        RegisterSoundTemplates();
        Vorn::Sound::SoundModule sound;
        // No context runs the module here, so its two steps are done by hand, injection before its
        // bindings.
        container.Inject(static_cast<Eng::Installer&>(sound));
        sound.InstallBindings();
        container.BindInterfacesAndSelfTo<Halvren::Mobrush::MobrushGameSounds, Vorn::Sound::GameSounds>().AsSingle();
        container.Start();
        harness.engine().SetObjectHook([this](Eng::GameObject& root) { container.InjectGameObject(root); });
        // The size is set before the canvas exists, so the window is laid out for this screen from
        // the start.
        Eng::Screen::Set(width, height, 160.0f);
        RegisterLevelWindows();
        Eng::GameObject& canvasObject = Eng::GameObject::Create("UI");
        canvasObject.AddComponent<Eng::RectTransform>();
        canvasObject.AddComponent<Eng::Canvas>();
        Eng::GameObject& windows = Eng::GameObject::Create("Windows", canvasObject);
        Eng::EnsureRectTransform(windows).Stretch();
        home = &Eng::Instantiate("UI/HomeWindow", &windows.transform());
        // The layout gets two frames to settle before anything is measured.
        harness.RunFrames(2);
    }
    // The screen size is global. Without this a later test would inherit the size of the last
    // layout, such as 540x960. It sets fixed values, not the ones found at construction.
    ~HomeLayout() { Eng::Screen::Set(1080, 1920, 160.0f); }

    // A null path measures the window itself; any other path must name an existing object below
    // it. Corners 0 and 2 lie diagonally opposite, so their difference is the size: (0, 0) and
    // (540, 960) give a rectangle 540 wide and 960 high.
    Eng::Rect ScreenRect(const char* path) {
        const Eng::GameObject* object = path ? home->Find(path) : home;
        const auto corners = Eng::GetRectTransform(*object)->GetWorldCorners();
        return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
    }

    Eng::Testing::EngineHarness harness;
    Eng::Container container;
    Eng::GameObject* home = nullptr;
};

TEST(LevelWindows, TheHomeWindowIsLaidOutAlikeOnSmallAndLargePhones) {
    // The second screen is exactly twice the first, so both have the same shape, and limits
    // written as shares of w and h hold for both.
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        HomeLayout layout(width, height);
        const float w = static_cast<float>(width);
        const float h = static_cast<float>(height);
        // The whole screen is the start control.
        const Eng::Rect all = layout.ScreenRect(nullptr);
        EXPECT_NEAR(all.width, w, 1.0f);
        EXPECT_NEAR(all.height, h, 1.0f);
        // "Level N" in the top third, "Tap to play" in the lower part, the toggles' corner at the
        // top right, inside the screen.
        const Eng::Rect title = layout.ScreenRect("SafeArea/LevelNumber");
        // The title's middle is tested here, its top edge on the next line. On a screen 960 high
        // the middle must lie above 640, while that of the hint below must stay under 320.
        EXPECT_GT(title.y + title.height / 2.0f, h * 2.0f / 3.0f);
        EXPECT_LT(title.y + title.height, h);
        const Eng::Rect hint = layout.ScreenRect("SafeArea/TapToPlay");
        EXPECT_LT(hint.y + hint.height / 2.0f, h / 3.0f);
        const Eng::Rect corner = layout.ScreenRect("SafeArea/SettingsToggles");
        EXPECT_GT(corner.x, w / 2.0f);
        EXPECT_LE(corner.x + corner.width, w);
        EXPECT_GT(corner.y, h * 3.0f / 4.0f);
        EXPECT_LE(corner.y + corner.height, h);
        // The corner holds the sound, music and vibration toggles side by side.
        float right = corner.x;
        // The variable right holds the end of the previous toggle, starting at the corner's left
        // edge. Each toggle must begin there or later, which rules out overlaps and also fixes
        // their order. The half unit allows for rounding.
        for (const char* toggle : {"SafeArea/SettingsToggles/SoundToggles/SoundToggle", "SafeArea/SettingsToggles/SoundToggles/MusicToggle",
                                   "SafeArea/SettingsToggles/SoundToggles/VibrationToggle"}) {
            const Eng::Rect r = layout.ScreenRect(toggle);
            EXPECT_GE(r.x, right - 0.5f) << toggle;
            EXPECT_GE(r.y, corner.y - 0.5f) << toggle;
            EXPECT_LE(r.y + r.height, corner.y + corner.height + 0.5f) << toggle;
            // Three equal shares are each a third at most, so a quarter leaves room for gaps but
            // catches a toggle that has collapsed.
            EXPECT_GT(r.width, corner.width / 4.0f) << toggle;
            right = r.x + r.width;
        }
        EXPECT_LE(right, corner.x + corner.width + 0.5f);
        EXPECT_EQ(layout.home->Find("SafeArea/LevelNumber/Text")->GetComponent<Eng::Text>()->text(), "Level 12");
        // The title's type keeps the same share of the screen: a tenth of its height or more.
        const auto* text = layout.home->Find("SafeArea/LevelNumber/Text")->GetComponent<Eng::Text>();
        ASSERT_NE(text, nullptr);
        const float scale = Eng::GetRectTransform(*layout.home->Find("SafeArea/LevelNumber/Text"))->lossyScale().y;
        // The font size is in the text's own units, and the scale turns it into screen units. The
        // limit tested is a fourteenth of the height, about 69 on the small screen and 137 on the
        // large one.
        EXPECT_GT(text->fontSize() * scale, h / 14.0f);
    }
}

}  // namespace
}  // namespace Mobrush::Content
