// Stored preferences, safe writes and resource paths.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"
#include "tests/support/EngineHarness.h"

namespace Eng {
namespace {

TEST(Preferences, ValuesSurviveARestart) {
    Testing::EngineHarness harness;
    Preferences::SetInt("coins", 7);
    Preferences::SetFloat("volume", 0.25f);
    Preferences::SetString("name", "crowd");
    harness.RunFrames(1);  // flushed at the end of the frame
    harness.Restart();
    EXPECT_EQ(Preferences::GetInt("coins"), 7);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("volume"), 0.25f);
    EXPECT_EQ(Preferences::GetString("name"), "crowd");
    EXPECT_FALSE(Preferences::HasKey("missing"));
    Preferences::DeleteKey("coins");
    EXPECT_FALSE(Preferences::HasKey("coins"));
}

TEST(Preferences, DamagedFileIsLoggedAndReplacedByAnEmptyStore) {
    Testing::EngineHarness harness;
    const auto file = harness.dataDir() / "prefs.json";
    harness.Shutdown();
    std::ofstream(file) << "{ not json";
    harness.Restart();
    EXPECT_TRUE(harness.capture().Contains("are damaged and were reset"));
    EXPECT_FALSE(Preferences::HasKey("anything"));
    Preferences::SetInt("fresh", 1);
    harness.RunFrames(1);
    auto text = Files::ReadAll(file);
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("fresh"), std::string::npos);
}

TEST(Preferences, DamagedFileFallsBackToASoundBackup) {
    Testing::EngineHarness harness;
    const auto file = harness.dataDir() / "prefs.json";
    Preferences::SetInt("coins", 7);
    harness.RunFrames(1);
    Preferences::SetInt("coins", 8);
    harness.RunFrames(1);  // ".bak" now holds coins = 7
    harness.Shutdown();
    std::ofstream(file) << "{ not json";
    harness.Restart();
    EXPECT_TRUE(harness.capture().Contains("are damaged and were reset"));
    EXPECT_TRUE(harness.capture().Contains("read from their backup copy"));
    EXPECT_EQ(Preferences::GetInt("coins"), 7);
    Preferences::SetInt("coins", 9);
    harness.RunFrames(1);
    // The damaged text never became the backup.
    EXPECT_NE(Files::ReadAll(Files::BackupPath(file)).value().find("coins"), std::string::npos);
}

TEST(Files, SafeWriteKeepsThePreviousContentAsBackup) {
    Testing::TempDir dir;
    const auto file = dir.path() / "sub" / "data.bin";
    Files::SafeWrite(file, "one", {.keepBackup = true});
    Files::SafeWrite(file, "two", {.keepBackup = true});
    EXPECT_EQ(Files::ReadAll(file).value(), "two");
    EXPECT_EQ(Files::ReadAll(Files::BackupPath(file)).value(), "one");
    EXPECT_FALSE(std::filesystem::exists(Files::TempPath(file)));

    std::filesystem::remove(file);
    auto read = Files::ReadWithBackup(file);
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(read->fromBackup);
    EXPECT_EQ(read->bytes, "one");
}

TEST(Files, FailedWriteLeavesTheOldFileInPlace) {
    Testing::TempDir dir;
    const auto file = dir.path() / "data.bin";
    Files::SafeWrite(file, "old");
    // A folder where the temporary file should go makes the write fail.
    std::filesystem::create_directory(Files::TempPath(file));
    EXPECT_THROW(Files::SafeWrite(file, "new"), std::runtime_error);
    EXPECT_EQ(Files::ReadAll(file).value(), "old");
}

TEST(Files, CommitObserverHearsOfCommittedWritesOnly) {
    Testing::TempDir dir;
    const auto file = dir.path() / "data.bin";
    std::vector<std::pair<std::filesystem::path, std::string>> seen;
    Files::SetCommitObserver([&](const std::filesystem::path& committed) {
        // The content is in place when the observer hears of it.
        seen.emplace_back(committed, Files::ReadAll(committed).value_or("<missing>"));
    });
    Files::SafeWrite(file, "one", {.keepBackup = true});
    std::filesystem::create_directory(Files::TempPath(file));
    EXPECT_THROW(Files::SafeWrite(file, "two"), std::runtime_error);
    std::filesystem::remove(Files::TempPath(file));
    Files::SafeWrite(file, "three", {.keepBackup = true});
    Files::SetCommitObserver({});
    Files::SafeWrite(file, "four");

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(file, std::string("one")));
    EXPECT_EQ(seen[1], std::make_pair(file, std::string("three")));
}

// A folder in the way of one step of a safe write makes it fail; nothing is then lost or
// left behind.
struct BlockedWrite {
    const char* blocked;  // suffix of the path that is a folder: "" is the file itself
    bool keepBackup;
};

class SafeWriteFailures : public ::testing::TestWithParam<BlockedWrite> {};

TEST_P(SafeWriteFailures, ThrowKeepTheOldContentAndLeaveNoTemporaryFile) {
    Testing::TempDir dir;
    const auto file = dir.path() / "data.bin";
    const std::string blocked = GetParam().blocked;
    if (!blocked.empty()) Files::SafeWrite(file, "old");
    const std::filesystem::path folder = file.string() + blocked;
    std::filesystem::create_directories(folder / "inside");
    EXPECT_THROW(Files::SafeWrite(file, "new", {.keepBackup = GetParam().keepBackup}),
                 std::runtime_error);
    if (!blocked.empty()) {
        EXPECT_EQ(Files::ReadAll(file).value(), "old");
    }
    EXPECT_FALSE(std::filesystem::exists(Files::TempPath(file)));
    EXPECT_FALSE(std::filesystem::exists(Files::BackupPath(file).string() + ".tmp"));
}

INSTANTIATE_TEST_SUITE_P(Table, SafeWriteFailures,
                         ::testing::Values(BlockedWrite{"", false}, BlockedWrite{".bak", true}),
                         [](const auto& info) {
                             return std::string(info.param.keepBackup ? "BackupBlocked"
                                                                      : "FileBlocked");
                         });

struct PathCase {
    const char* path;
    bool safe;
};

class ResourcePaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(ResourcePaths, OnlyPathsInsideTheRootAreAccepted) {
    EXPECT_EQ(Resources::IsSafePath(GetParam().path), GetParam().safe) << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ResourcePaths,
    ::testing::Values(PathCase{"Configs/levels_order", true}, PathCase{"Settings/X", true},
                      PathCase{"../secret", false}, PathCase{"Configs/../../etc/passwd", false},
                      PathCase{"/etc/passwd", false}, PathCase{"Configs\\x", false},
                      PathCase{"Configs//x", false}, PathCase{"", false}, PathCase{"./x", false},
                      PathCase{"C:/x", false}, PathCase{"Configs/", false}));

TEST(Resources, LoadsByPathWithoutExtensionAndListsAFolder) {
    Testing::TempDir dir;
    std::filesystem::create_directories(dir.path() / "Configs");
    std::ofstream(dir.path() / "Configs" / "a.json") << R"({"x": 1})";
    std::ofstream(dir.path() / "Configs" / "b.txt") << "hello";
    std::ofstream(dir.path() / "secret.txt") << "outside";
    Resources::SetRoot(dir.path());
    EXPECT_EQ(Resources::LoadJson("Configs/a")->at("x"), 1);
    EXPECT_EQ(Resources::LoadText("Configs/b").value(), "hello");
    EXPECT_FALSE(Resources::LoadText("Configs/../secret").has_value());
    EXPECT_EQ(Resources::List("Configs"), (std::vector<std::string>{"Configs/a", "Configs/b"}));
    Resources::SetRoot(MOBRUSH_SOURCE_ASSETS);
}

TEST(Log, RichTextTagsBecomeTerminalColoursOrAreStripped) {
    EXPECT_EQ(StripRichText("<color=red>Error</color> in <b>x</b>"), "Error in x");
    EXPECT_EQ(StripRichText("a < b and <unknown>"), "a < b and <unknown>");
    EXPECT_EQ(RichTextToAnsi("<color=red>E</color>"), "\x1b[31mE\x1b[0m");
    EXPECT_EQ(RichTextToAnsi("<color=#FF0000>E</color>"), "\x1b[38;2;255;0;0mE\x1b[0m");
    EXPECT_EQ(RichTextToAnsi("<b>B</b>"), "\x1b[1mB\x1b[0m");
}

TEST(Log, ExceptionLinesCarryNestedErrors) {
    auto capture = std::make_shared<LogCapture>();
    Log::SetSinks({capture});
    try {
        try {
            throw std::runtime_error("inner");
        } catch (...) {
            std::throw_with_nested(std::runtime_error("outer"));
        }
    } catch (const std::exception& e) {
        Log::Exception(e);
    }
    ASSERT_EQ(capture->lines().size(), 1u);
    EXPECT_EQ(capture->lines()[0].level, LogLevel::Exception);
    EXPECT_EQ(capture->lines()[0].text, "outer: inner");
    Log::SetSinks({std::make_shared<ConsoleLogSink>()});
}

}  // namespace
}  // namespace Eng
