// Debug options: remembered values, clamping, and the Release flavour taking none.
#include "src/debug/DebugOptions.h"

#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Debug {
namespace {

// Checks how a debug option gets its starting value and passes it on. Init takes the stored
// preference, or the default when there is none, brings it to a legal value, calls the callback
// and writes the result back; UpdateWith does the same clamping and storing for later changes. The
// lists start an option when it is added, unless their flavour takes none. Each test makes its own
// harness before it touches the preferences.
TEST(RuntimeOption, StoredValueIsClampedAppliedAndWrittenBack) {
    Eng::Testing::EngineHarness harness;
    Eng::Preferences::SetFloat("Time Scale", 5.0f);
    std::vector<float> applied;
    RuntimeOption option{"Time Scale", [&](float v) { applied.push_back(v); }, 0.0f, 3.0f, 1.0f};
    option.Init();
    EXPECT_EQ(option.Value, 3.0f);
    EXPECT_EQ(applied, std::vector<float>{3.0f});
    EXPECT_EQ(Eng::Preferences::GetFloat("Time Scale"), 3.0f);

    option.UpdateWith(-1.0f);
    EXPECT_EQ(option.Value, 0.0f);
    EXPECT_EQ(Eng::Preferences::GetFloat("Time Scale"), 0.0f);
}

TEST(RuntimeOption, WithoutStoredValueStartsFromDefault) {
    Eng::Testing::EngineHarness harness;
    // The callback is null, so Init has to work for an option that nobody listens to.
    RuntimeOption option{"Panel alpha", nullptr, 0.01f, 1.0f, 1.0f};
    option.Init();
    EXPECT_EQ(option.Value, 1.0f);
    // The default is stored too, even though nothing asked for a change.
    EXPECT_TRUE(Eng::Preferences::HasKey("Panel alpha"));
}

TEST(ToggleOption, StoredOneIsOnAnythingElseOffAndNoneTheDefault) {
    Eng::Testing::EngineHarness harness;
    struct Case {
        std::optional<int> stored;
        bool defaultValue;
        bool expected;
    };
    // Only a stored 1 means on. A stored 2 gives off although the default is true, and the default
    // counts only when nothing is stored.
    for (const Case& c : {Case{1, false, true}, Case{0, true, false}, Case{2, true, false},
                          Case{std::nullopt, true, true}, Case{std::nullopt, false, false}}) {
        Eng::Preferences::DeleteAll();
        if (c.stored) Eng::Preferences::SetInt("Visible debug button", *c.stored);
        std::vector<bool> applied;
        // Value starts as the opposite of what is expected, so the check can pass only if Init
        // really sets it.
        ToggleOption option{"Visible debug button", c.defaultValue, !c.expected, [&](bool v) { applied.push_back(v); }};
        option.Init();
        EXPECT_EQ(option.Value, c.expected);
        EXPECT_EQ(applied, std::vector<bool>{c.expected});
        // The fallback of -1 matches neither result, so a key that was not written would show. The
        // stored 2 must come back as 0.
        EXPECT_EQ(Eng::Preferences::GetInt("Visible debug button", -1), c.expected ? 1 : 0);
    }
}

TEST(DebugOptions, AddingAppliesTheOptionUnlessTheFlavourTakesNone) {
    Eng::Testing::EngineHarness harness;
    int calls = 0;
    // Each call makes a fresh option, and all of them count into the same variable.
    auto make = [&] { return std::make_shared<ToggleOption>(ToggleOption{"Enable saves", true, true, [&](bool) { ++calls; }}); };

    ToggleOptions debugFlavour(true);
    debugFlavour.AddOption(make());
    EXPECT_EQ(debugFlavour.Options.size(), 1u);
    EXPECT_EQ(calls, 1);

    ToggleOptions releaseFlavour(false);
    releaseFlavour.AddOption(make());
    EXPECT_TRUE(releaseFlavour.Options.empty());
    // Still 1: the refused option was not even started, so its callback never ran.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ToggleOptions().acceptsOptions(), Eng::Application::IsDebugFlavour());
}

}  // namespace
}  // namespace Vorn::Debug
