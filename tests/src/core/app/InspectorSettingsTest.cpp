// Tests of the settings-asset holder: its path convention, a missing asset, OnLoaded.
#include "src/core/app/InspectorSettings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Resources.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Core {
namespace {

// Checks that InspectorSettings reads its data from a JSON asset under Settings, in a file named
// after the data type, and calls OnLoaded only when that worked. The fixture points Resources at a
// temporary folder, so a test writes the file first and then calls Initialize on a new holder.
// from_json uses at, which throws on a missing name, so incomplete JSON counts as unreadable.
struct ColorSettingsData {
    float red = 0;
    friend void from_json(const nlohmann::json& j, ColorSettingsData& d) { d.red = j.at("red").get<float>(); }
};

class ColorSettings : public InspectorSettings<ColorSettingsData> {
public:
    int loadedCalls = 0;

protected:
    void OnLoaded() override { ++loadedCalls; }
};

class InspectorSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(assets.path() / "Settings");
        Eng::Resources::SetRoot(assets.path());
    }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // Initialize reads it.
    void Write(const std::string& text) { std::ofstream(assets.path() / "Settings" / "ColorSettingsData.json") << text; }

    Eng::Testing::EngineHarness harness;
    Eng::Testing::TempDir assets;
};

TEST_F(InspectorSettingsTest, LoadsFromSettingsAndTheAssetTypeNameThenCallsOnLoaded) {
    Write(R"({"red": 0.5})");
    ColorSettings holder;
    holder.Initialize();
    ASSERT_NE(holder.Data(), nullptr);
    EXPECT_FLOAT_EQ(holder.Data()->red, 0.5f);
    EXPECT_EQ(holder.loadedCalls, 1);
}

TEST_F(InspectorSettingsTest, MissingOrUnreadableAssetLogsThePathAndSkipsOnLoaded) {
    for (const char* content : {static_cast<const char*>(nullptr), "{\"blue\": 1}", "not json"}) {
        // Without this, the message of an earlier round would satisfy the check below.
        harness.capture().Clear();
        // The first round needs no file at all; remove does not mind if there is none.
        std::filesystem::remove(assets.path() / "Settings" / "ColorSettingsData.json");
        if (content) Write(content);
        ColorSettings holder;
        holder.Initialize();
        EXPECT_EQ(holder.Data(), nullptr);
        EXPECT_EQ(holder.loadedCalls, 0);
        EXPECT_TRUE(harness.capture().Contains("Error while loading settings from path Settings/ColorSettingsData"))
            << (content ? content : "missing");
    }
}

}  // namespace
}  // namespace Vorn::Core
