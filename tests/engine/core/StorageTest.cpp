// Stored preferences, safe writes and resource paths.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <string_view>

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
    // Restart makes the values come from the file instead of from memory.
    harness.Restart();
    EXPECT_EQ(Preferences::GetInt("coins"), 7);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("volume"), 0.25f);
    EXPECT_EQ(Preferences::GetString("name"), "crowd");
    EXPECT_FALSE(Preferences::HasKey("missing"));
    Preferences::DeleteKey("coins");
    // A deleted key is gone at once, without waiting for the flush at the end of the frame.
    EXPECT_FALSE(Preferences::HasKey("coins"));
}

TEST(Preferences, DamagedFileIsLoggedAndReplacedByAnEmptyStore) {
    Testing::EngineHarness harness;
    const auto file = harness.dataDir() / "prefs.json";
    // Shut down first, so the running store cannot write over the damaged text planted next.
    harness.Shutdown();
    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // the restart reads it.
    std::ofstream(file) << "{ not json";
    harness.Restart();
    EXPECT_TRUE(harness.capture().Contains("are damaged and were reset"));
    EXPECT_FALSE(Preferences::HasKey("anything"));
    Preferences::SetInt("fresh", 1);
    // The reset store must still be able to write: the new key has to replace the damaged text on
    // disk.
    harness.RunFrames(1);
    auto text = Files::ReadAll(file);
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("fresh"), std::string::npos);
}

// A damaged stored file (not JSON, or JSON that no write of the store makes): the sound
// backup is read, and the damaged text never becomes the backup.
struct DamagedStore {
    // Also used as the name of the test case, where gtest allows only letters, digits and
    // underscores and needs each name to be unique.
    const char* name;
    // An owned string, because the deeply nested row is put together at run time.
    std::string text;
};

// gtest finds this by argument-dependent lookup and prints the name instead of the content, which
// in one row is over 160,000 characters long.
void PrintTo(const DamagedStore& store, std::ostream* out) { *out << store.name; }

class DamagedPreferences : public ::testing::TestWithParam<DamagedStore> {};

// The first flush stores 7. The second stores 8 and moves 7 to the backup. The damage then
// overwrites the 8, so 7 is the value to expect after the restart.
TEST_P(DamagedPreferences, FallBackToTheSoundBackup) {
    Testing::EngineHarness harness;
    const auto file = harness.dataDir() / "prefs.json";
    Preferences::SetInt("coins", 7);
    harness.RunFrames(1);
    Preferences::SetInt("coins", 8);
    harness.RunFrames(1);  // ".bak" now holds coins = 7
    harness.Shutdown();
    std::ofstream(file, std::ios::trunc) << GetParam().text;
    harness.Restart();
    EXPECT_TRUE(harness.capture().Contains("are damaged")) << GetParam().name;
    EXPECT_TRUE(harness.capture().Contains("read from their backup copy")) << GetParam().name;
    EXPECT_EQ(Preferences::GetInt("coins"), 7) << GetParam().name;
    // Some rows carry a "volume" entry. None of it may be taken over: the store comes from the
    // backup as a whole.
    EXPECT_FALSE(Preferences::HasKey("volume")) << GetParam().name;
    Preferences::SetInt("coins", 9);
    harness.RunFrames(1);
    // This flush replaces the damaged file while keeping a backup. Had the damaged text been
    // copied there, FindProblem would report it.
    EXPECT_EQ(PreferenceStore::FindProblem(Files::ReadAll(Files::BackupPath(file)).value()), std::nullopt)
        << GetParam().name;
}

// NestedArrays(2) gives "[[]]". The parentheses matter: with braces std::string would take the two
// arguments as a list of characters.
std::string NestedArrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Apart from the first row the texts are valid JSON with content the store refuses, such as 1e300,
// which is beyond the largest float of about 3.4e38. The last row hides its nesting in an extra
// field beside a proper value; a reader that recursed once for each level could run out of stack
// on it.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedPreferences,
    ::testing::Values(
        DamagedStore{"NotJson", "{ not json"},
        DamagedStore{"IntBeyondItsRange", R"({"coins":{"type":"int","value":1e300}})"},
        DamagedStore{"IntOfAHugeWholeNumber", R"({"coins":{"type":"int","value":9223372036854775807}})"},
        DamagedStore{"IntOfAFraction", R"({"coins":{"type":"int","value":2.5}})"},
        DamagedStore{"FloatBeyondItsRange", R"({"volume":{"type":"float","value":1e300}})"},
        DamagedStore{"ValueOfTheWrongKind", R"({"volume":{"type":"float","value":[1]}})"},
        DamagedStore{"EntryThatIsNoObject", R"({"volume":3})"},
        DamagedStore{"NestedEightyThousandDeep",
                     R"({"volume":{"type":"string","value":"x","extra":)" + NestedArrays(80'000) + "}}"}),
    [](const auto& info) { return std::string(info.param.name); });

// JSON has no number for NaN or the infinities, so they need a stored form of their own, which the
// check for damage must accept as well.
TEST(Preferences, FloatsWithoutAJsonNumberSurviveARestart) {
    Testing::EngineHarness harness;
    Preferences::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    Preferences::SetFloat("up", std::numeric_limits<float>::infinity());
    Preferences::SetFloat("down", -std::numeric_limits<float>::infinity());
    Preferences::SetInt("coins", 3);
    harness.RunFrames(1);
    harness.Restart();
    // NaN is not equal to itself, so only isnan can test it.
    EXPECT_TRUE(std::isnan(Preferences::GetFloat("nan")));
    EXPECT_EQ(Preferences::GetFloat("up"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(Preferences::GetFloat("down"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(Preferences::GetInt("coins"), 3);
    EXPECT_FALSE(harness.capture().Contains("damaged"));
    // A float has an int value only within int's range.
    EXPECT_EQ(Preferences::GetInt("up", -1), -1);
    EXPECT_EQ(Preferences::GetInt("nan", -1), -1);
    Preferences::SetFloat("big", 3e9f);
    // 3e9 is above the largest int, 2147483647, so the default comes back instead of an
    // out-of-range conversion, which is undefined in C++.
    EXPECT_EQ(Preferences::GetInt("big", -1), -1);
    Preferences::SetFloat("small", -2.5f);
    // The conversion cuts toward zero: -2.5 becomes -2, where rounding down would give -3.
    EXPECT_EQ(Preferences::GetInt("small", -1), -2);
}

TEST(Preferences, AWriteThatKeepsFailingIsReportedOnce) {
    Testing::EngineHarness harness;
    const auto file = harness.dataDir() / "prefs.json";
    std::filesystem::create_directories(Files::TempPath(file) / "inside");  // the temporary file cannot be made
    Preferences::SetInt("coins", 1);
    harness.RunFrames(5);
    // The write is still failing after five frames, yet the log has one line and not one for each
    // frame.
    EXPECT_EQ(harness.capture().Count("Cannot write the stored preferences"), 1u);
    std::filesystem::remove_all(Files::TempPath(file));
    // No preference was set since the failure, so the write in this frame shows that the store
    // kept the value as unsaved.
    harness.RunFrames(1);
    EXPECT_NE(Files::ReadAll(file).value_or("").find("coins"), std::string::npos);
    EXPECT_TRUE(harness.capture().Contains("The stored preferences are written again"));
}

TEST(Files, SafeWriteKeepsThePreviousContentAsBackup) {
    Testing::TempDir dir;
    // The folder "sub" does not exist yet; the write has to make it.
    const auto file = dir.path() / "sub" / "data.bin";
    Files::SafeWrite(file, "one", {.keepBackup = true});
    // The first write had nothing to back up. This one keeps "one" as the backup before "two"
    // takes its place.
    Files::SafeWrite(file, "two", {.keepBackup = true});
    EXPECT_EQ(Files::ReadAll(file).value(), "two");
    EXPECT_EQ(Files::ReadAll(Files::BackupPath(file)).value(), "one");
    EXPECT_FALSE(std::filesystem::exists(Files::TempPath(file)));

    // With the main file gone the read turns to the backup and says so in fromBackup.
    std::filesystem::remove(file);
    auto read = Files::ReadWithBackup(file);
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(read->fromBackup);
    EXPECT_EQ(read->bytes, "one");
}

TEST(Files, FilesAndTheFoldersMadeForThemAreTheOwnersOnly) {
    Testing::TempDir dir;
    const auto file = dir.path() / "made" / "deeper" / "data.bin";
    Files::SafeWrite(file, "one", {.keepBackup = true});
    Files::SafeWrite(file, "two", {.keepBackup = true});
    // Gives the permission bits only: the mask 0777 drops the file type. If stat fails, the zeroed
    // struct yields 0, which matches none of the expected modes.
    auto mode = [](const std::filesystem::path& path) {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
        return info.st_mode & 0777;
    };
    EXPECT_EQ(mode(file), 0600u);
    EXPECT_EQ(mode(Files::BackupPath(file)), 0600u);
    // Both missing levels are made by the one write, and each must get the owner-only mode, not
    // just the innermost.
    EXPECT_EQ(mode(dir.path() / "made"), 0700u);
    EXPECT_EQ(mode(dir.path() / "made" / "deeper"), 0700u);
}

TEST(Files, AFileInPlaceOfTheFolderIsAClearError) {
    Testing::TempDir dir;
    std::ofstream(dir.path() / "taken") << "a file";
    try {
        Files::SafeWrite(dir.path() / "taken" / "data.bin", "x");
        // Reached only if the write does not throw. FAIL records the failure and leaves the test.
        FAIL() << "written";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("Cannot create folder"), std::string::npos) << error.what();
    }
}

TEST(Files, APlantedLinkInPlaceOfTheTemporaryFileIsNotWrittenThrough) {
    Testing::TempDir dir;
    const auto file = dir.path() / "data.bin";
    const auto victim = dir.path() / "victim";
    std::ofstream(victim) << "untouched";
    // These are the two temporary names that a write with a backup goes through. A plain open for
    // writing would follow the link and overwrite the victim.
    std::filesystem::create_symlink(victim, Files::TempPath(file));
    std::filesystem::create_symlink(victim, Files::BackupPath(file).string() + ".tmp");
    // This write meets the link at the file's own temporary name; the next one, which keeps a
    // backup, meets the link at the backup's.
    Files::SafeWrite(file, "old");
    Files::SafeWrite(file, "new", {.keepBackup = true});
    EXPECT_EQ(Files::ReadAll(victim).value(), "untouched");
    EXPECT_EQ(Files::ReadAll(file).value(), "new");
    EXPECT_EQ(Files::ReadAll(Files::BackupPath(file)).value(), "old");
    // Renaming the link itself into place would leave the file as a link to the victim.
    EXPECT_FALSE(std::filesystem::is_symlink(file));
}

// Content that starts with "ok" is readable here.
std::optional<std::string> OkCheck(std::string_view bytes) {
    // No value means readable; otherwise the string says what is wrong. substr shortens itself to
    // the input, so content of fewer than two characters is refused without an exception.
    if (bytes.substr(0, 2) == "ok") return std::nullopt;
    return std::string("does not start with ok");
}

TEST(Files, ReadWithBackupPassesOverARefusedFileForASoundBackup) {
    Testing::TempDir dir;
    const auto file = dir.path() / "data.bin";
    const auto bak = Files::BackupPath(file);
    struct Case {
        const char* name;
        // No value means that the file is not created for that row.
        std::optional<std::string> main, backup;
        std::string read;
        bool fromBackup;
    };
    const Case cases[] = {
        {"sound file", "ok main", "ok backup", "ok main", false},
        {"damaged file, sound backup", "damaged", "ok backup", "ok backup", true},
        {"both damaged: the file, whose fault is reported", "damaged", "bad backup", "damaged", false},
        {"missing file", std::nullopt, "bad backup", "bad backup", true},
        {"damaged file, no backup", "damaged", std::nullopt, "damaged", false},
    };
    for (const Case& c : cases) {
        // Removing a file that does not exist is no error, so the first round needs no special
        // case.
        std::filesystem::remove(file);
        std::filesystem::remove(bak);
        // Written without the check, so that refused content can be put in place.
        if (c.main) Files::SafeWrite(file, *c.main);
        if (c.backup) Files::SafeWrite(bak, *c.backup);
        const auto read = Files::ReadWithBackup(file, OkCheck);
        ASSERT_TRUE(read.has_value()) << c.name;
        EXPECT_EQ(read->bytes, c.read) << c.name;
        EXPECT_EQ(read->fromBackup, c.fromBackup) << c.name;
        // A problem is given exactly when the backup was read although the main file exists, as in
        // the second row. With the file missing there is nothing to report, and when the file
        // itself is returned the caller meets its fault on reading it.
        EXPECT_EQ(read->problem.empty(), !(c.fromBackup && c.main)) << c.name;
    }
}

TEST(Files, ADamagedFileNeverReplacesASoundBackup) {
    Testing::TempDir dir;
    const auto file = dir.path() / "data.bin";
    const auto bak = Files::BackupPath(file);
    Files::SafeWrite(file, "damaged");
    Files::SafeWrite(bak, "ok backup");
    // The write would normally turn the present file into the backup. The check refuses "damaged",
    // so the sound backup stays and only the main file is replaced.
    Files::SafeWrite(file, "ok new", {.keepBackup = true, .check = OkCheck});
    EXPECT_EQ(Files::ReadAll(bak).value(), "ok backup");
    EXPECT_EQ(Files::ReadAll(file).value(), "ok new");
    // Once the file is sound again it becomes the backup as usual.
    Files::SafeWrite(file, "ok newer", {.keepBackup = true, .check = OkCheck});
    EXPECT_EQ(Files::ReadAll(bak).value(), "ok new");
    // With nothing sound on disk, the latest bytes are kept as the backup.
    Files::SafeWrite(file, "damaged again");
    Files::SafeWrite(bak, "bad backup");
    Files::SafeWrite(file, "ok", {.keepBackup = true, .check = OkCheck});
    // Both old contents fail the check here, so neither is worth protecting and the main file's
    // bytes replace "bad backup".
    EXPECT_EQ(Files::ReadAll(bak).value(), "damaged again");
}

TEST(Files, FailedWriteLeavesTheOldFileInPlace) {
    Testing::TempDir dir;
    const auto file = dir.path() / "data.bin";
    Files::SafeWrite(file, "old");
    // A folder where the temporary file should go makes the write fail.
    std::filesystem::create_directory(Files::TempPath(file));
    // The new content goes to the temporary file first, so a failure there comes before the real
    // file is touched.
    EXPECT_THROW(Files::SafeWrite(file, "new"), std::runtime_error);
    EXPECT_EQ(Files::ReadAll(file).value(), "old");
}

TEST(Files, CommitObserverHearsOfCommittedWritesOnly) {
    Testing::TempDir dir;
    const auto file = dir.path() / "data.bin";
    std::vector<std::pair<std::filesystem::path, std::string>> seen;
    // The observer refers to locals of this test, so it has to be taken off again before they go
    // out of scope.
    Files::SetCommitObserver([&](const std::filesystem::path& committed) {
        // The content is in place when the observer hears of it.
        seen.emplace_back(committed, Files::ReadAll(committed).value_or("<missing>"));
    });
    Files::SafeWrite(file, "one", {.keepBackup = true});
    std::filesystem::create_directory(Files::TempPath(file));
    EXPECT_THROW(Files::SafeWrite(file, "two"), std::runtime_error);
    std::filesystem::remove(Files::TempPath(file));
    // This write also renews the backup, but the observer is told of the main file alone.
    Files::SafeWrite(file, "three", {.keepBackup = true});
    Files::SetCommitObserver({});
    Files::SafeWrite(file, "four");

    // Four writes give two entries: "two" failed, and "four" came after the observer was removed.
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
    // With an empty suffix the folder takes the place of the file itself, so there can be no old
    // content to write or to check later.
    if (!blocked.empty()) Files::SafeWrite(file, "old");
    const std::filesystem::path folder = file.string() + blocked;
    // The inner folder keeps the blocking one from being empty, so it cannot simply be removed or
    // replaced by a rename.
    std::filesystem::create_directories(folder / "inside");
    EXPECT_THROW(Files::SafeWrite(file, "new", {.keepBackup = GetParam().keepBackup}),
                 std::runtime_error);
    if (!blocked.empty()) {
        EXPECT_EQ(Files::ReadAll(file).value(), "old");
    }
    // Both temporary names are checked, because the write can fail after either of them has been
    // made.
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

// Accepted paths are relative, with plain names between single forward slashes. The refused rows
// each break this in some way: parent or current folder parts, a leading or trailing slash, a
// doubled slash, a backslash, a drive prefix or no text at all.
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
    // The file secret.txt does exist at the place this path resolves to, so the empty result comes
    // from the path rule and not from a missing file.
    EXPECT_FALSE(Resources::LoadText("Configs/../secret").has_value());
    EXPECT_EQ(Resources::List("Configs"), (std::vector<std::string>{"Configs/a", "Configs/b"}));
    // Written after the listing above, which would otherwise contain it too.
    std::ofstream(dir.path() / "Configs" / "deep.json") << NestedArrays(80'000);
    // The brackets are balanced, so this is valid JSON that is refused for its depth alone, with
    // an ordinary parse error the caller can catch.
    EXPECT_THROW(Resources::LoadJson("Configs/deep"), nlohmann::json::parse_error);
    // The root is shared by the whole process, so it must not stay on a folder that goes away with
    // this test.
    Resources::SetRoot(MOBRUSH_SOURCE_ASSETS);
}

TEST(Log, RichTextTagsBecomeTerminalColoursOrAreStripped) {
    EXPECT_EQ(StripRichText("<color=red>Error</color> in <b>x</b>"), "Error in x");
    // A lone "<" and tags that are not known are ordinary text and stay as they are.
    EXPECT_EQ(StripRichText("a < b and <unknown>"), "a < b and <unknown>");
    EXPECT_EQ(RichTextToAnsi("<color=red>E</color>"), "\x1b[31mE\x1b[0m");
    // A hex colour becomes a 24-bit terminal colour: FF, 00 and 00 turn into 255;0;0. The named
    // red above uses the short code 31. Both end with the reset code 0.
    EXPECT_EQ(RichTextToAnsi("<color=#FF0000>E</color>"), "\x1b[38;2;255;0;0mE\x1b[0m");
    EXPECT_EQ(RichTextToAnsi("<b>B</b>"), "\x1b[1mB\x1b[0m");
}

TEST(Log, ExceptionLinesCarryNestedErrors) {
    auto capture = std::make_shared<LogCapture>();
    // This replaces the sinks of the whole process, so the last line of the test puts a console
    // sink back.
    Log::SetSinks({capture});
    try {
        try {
            throw std::runtime_error("inner");
        } catch (...) {
            // Has to be called inside the handler, since it stores the exception being handled
            // within the new one.
            std::throw_with_nested(std::runtime_error("outer"));
        }
    } catch (const std::exception& e) {
        Log::Exception(e);
    }
    ASSERT_EQ(capture->lines().size(), 1u);
    EXPECT_EQ(capture->lines()[0].level, LogLevel::Exception);
    // The outer message comes first and the nested one follows after a colon, all in a single log
    // line.
    EXPECT_EQ(capture->lines()[0].text, "outer: inner");
    Log::SetSinks({std::make_shared<ConsoleLogSink>()});
}

}  // namespace
}  // namespace Eng
