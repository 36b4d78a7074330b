// Switch and enumeration settings kept in the stored preferences.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Preferences.h"
#include "src/sounds/StoredPreferenceValue.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Sound {
// Checks a setting kept in the preferences as text under "local:" plus its name. On a first run
// the constructor writes the default and calls the optional action with it, and each SetValue
// writes and calls again. Booleans are stored as True or False and enumerations by name, while an
// int is refused with an exception. Quality is a small enumeration for these tests.
enum class Quality { Low, High };
}  // namespace Vorn::Sound

// This table supplies the texts under which Quality is stored. It stands outside Vorn::Sound
// because a specialization must be declared in a namespace that encloses the template, and it
// comes before the first use of the setting with Quality.
template <>
struct Eng::EnumNames<Vorn::Sound::Quality> {
    static constexpr std::pair<Vorn::Sound::Quality, std::string_view> kNames[] = {
        {Vorn::Sound::Quality::Low, "Low"}, {Vorn::Sound::Quality::High, "High"}};
};

namespace Vorn::Sound {
namespace {

class StoredPreferenceValueTest : public ::testing::Test {
protected:
    Eng::Testing::EngineHarness harness;
};

TEST_F(StoredPreferenceValueTest, FirstRunWritesTheDefaultAndCallsTheActionWithIt) {
    std::vector<bool> seen;
    StoredPreferenceValue<bool> music("music", [&](bool v) { seen.push_back(v); }, true);
    EXPECT_EQ(Eng::Preferences::GetString("local:music"), "True");
    EXPECT_EQ(seen, std::vector<bool>{true});
    EXPECT_EQ(music.FullKey(), "local:music");
}

TEST_F(StoredPreferenceValueTest, StoredTextRestoresExactlyTrueOnlyFromTrue) {
    const std::pair<const char*, bool> cases[] = {
        {"True", true}, {"true", false}, {"False", false}, {"1", false}, {"", false}};
    for (const auto& [text, expected] : cases) {
        Eng::Preferences::SetString("local:sound", text);
        // The default is true, so wherever false comes back it was the stored text that decided;
        // "true" and "1" show that the match is exact and minds case.
        StoredPreferenceValue<bool> sound("sound", true);
        EXPECT_EQ(sound.Value(), expected) << "stored '" << text << "'";
    }
}

TEST_F(StoredPreferenceValueTest, WritingTheSameValueTwiceWritesAndCallsTwice) {
    int calls = 0;
    StoredPreferenceValue<bool> v("vibrations", [&](bool) { ++calls; }, false);
    Eng::Preferences::DeleteKey("local:vibrations");
    v.SetValue(true);
    EXPECT_EQ(Eng::Preferences::GetString("local:vibrations"), "True");
    // With the key deleted again, the text can only return if SetValue stores an unchanged value
    // too; a write skipped as a repeat would leave the key missing.
    Eng::Preferences::DeleteKey("local:vibrations");
    v.SetValue(true);
    EXPECT_EQ(Eng::Preferences::GetString("local:vibrations"), "True");
    EXPECT_EQ(calls, 3);  // creation, then both writes
}

TEST_F(StoredPreferenceValueTest, EnumerationsAreStoredByName) {
    StoredPreferenceValue<Quality> q("quality", Quality::Low);
    q.SetValue(Quality::High);
    EXPECT_EQ(Eng::Preferences::GetString("local:quality"), "High");
    // The default passed here is Low, so High must have been read from the text the first object
    // wrote.
    StoredPreferenceValue<Quality> again("quality", Quality::Low);
    EXPECT_EQ(again.Value(), Quality::High);
}

TEST_F(StoredPreferenceValueTest, UnsupportedTypeFailsNamingIt) {
    try {
        // The type is refused when the object is constructed, not when the code is compiled.
        StoredPreferenceValue<int> bad("count", 3);
        FAIL() << "an int setting must be refused";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("int"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace Vorn::Sound

namespace Vorn::Sound {
namespace {

TEST_F(StoredPreferenceValueTest, UnknownStoredEnumeratorFallsBackToTheDefaultWithAWarning) {
    Eng::Preferences::SetString("local:quality", "Medium");  // written by another build
    StoredPreferenceValue<Quality> q("quality", Quality::Low);
    EXPECT_EQ(q.Value(), Quality::Low);
    // The fallback also replaces the unknown text, so "Medium" is gone from the preferences
    // afterwards.
    EXPECT_EQ(Eng::Preferences::GetString("local:quality"), "Low");
    bool warned = false;
    // Level and text must match on the same line, so an unrelated warning does not count.
    for (const auto& line : harness.capture().lines())
        warned = warned || (line.level == Eng::LogLevel::Warning &&
                            line.text.find("Medium") != std::string::npos);
    EXPECT_TRUE(warned);
}

}  // namespace
}  // namespace Vorn::Sound
