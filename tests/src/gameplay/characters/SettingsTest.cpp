// The crowds' settings assets: colours by crowd and templates by path.
#include "src/gameplay/characters/ColorSettings.h"

#include <gtest/gtest.h>

#include "src/core/tools/SequenceExtensions.h"
#include "src/gameplay/characters/TemplateSettings.h"
#include "tests/src/gameplay/support/GameplayWorld.h"

namespace Halvren::Mobrush::Characters {
namespace {

TEST(ColorUnitProvider, TakesTheFirstColourOfTheCrowdWrittenByNameOrValue) {
    Testing::GameplayWorld world;
    // Both entries are for the bot, one by value and one by name, with different colours. Red
    // coming back shows that the value 1 is read as Bot and that the first match wins. Alpha is
    // not written and comes out as 1.
    world.WriteSettings("ColorSettingsData", R"({"Colors": [
        {"characterType": 1, "unitColor": {"r": 1, "g": 0, "b": 0}},
        {"characterType": "Bot", "unitColor": {"r": 0, "g": 1, "b": 0}}]})");
    auto settings = std::make_shared<ColorSettings>();
    settings->Initialize();
    ColorUnitProvider colors(settings);
    EXPECT_EQ(colors.GetColorFor(CharacterType::Bot), Eng::Color(1, 0, 0, 1));
    // The settings did load but hold no entry for the player, which is a different failure from
    // settings that are absent.
    EXPECT_THROW(colors.GetColorFor(CharacterType::Player), Vorn::Core::NoMatchingElement);
}

TEST(ColorUnitProvider, SettingsThatDidNotLoadAreReportedAsSuch) {
    Testing::GameplayWorld world;
    // No crowd is called Nobody, and one unreadable entry leaves the whole asset without data.
    world.WriteSettings("ColorSettingsData", R"({"Colors": [{"characterType": "Nobody", "unitColor": {}}]})");
    auto settings = std::make_shared<ColorSettings>();
    settings->Initialize();
    EXPECT_EQ(settings->Data(), nullptr);
    EXPECT_THROW(ColorUnitProvider(settings).GetColorFor(CharacterType::Bot), std::logic_error);
}

TEST(TemplateSettings, FindsRegisteredTemplatesAndNamesAMissingOne) {
    Testing::GameplayWorld world;
    // The builder does nothing, since the lookup needs only a registered path.
    Eng::Templates::Register("Test/Gameplay/SomeCrowd", [](Eng::GameObject&) {});
    world.WriteSettings("TemplateSettingsData",
                        R"({"player": "Test/Gameplay/SomeCrowd", "bot": "Test/Gameplay/Nowhere",
                            "PlayerUnit": "Test/Gameplay/SomeCrowd", "BotUnit": "Test/Gameplay/SomeCrowd"})");
    TemplateSettings settings;
    settings.Initialize();
    EXPECT_EQ(settings.PlayerTemplate().path(), "Test/Gameplay/SomeCrowd");
    // Written as a try block because the message is checked too: it has to name the path that was
    // not found. FAIL covers the case where nothing is thrown.
    try {
        settings.BotTemplate();
        FAIL() << "a missing template must fail";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("Test/Gameplay/Nowhere"), std::string::npos);
    }
}

}  // namespace
}  // namespace Halvren::Mobrush::Characters
