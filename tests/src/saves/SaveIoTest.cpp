// The file worker, the read pipeline and the save hand-over.
#include "src/saves/LocalSaveWorker.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Files.h"
#include "engine/core/JsonText.h"
#include "engine/core/Utf16.h"
#include "src/saves/DropOlderSavesConverter.h"
#include "src/saves/SaveHolder.h"
#include "src/saves/SavePipeline.h"
#include "tests/src/saves/SaveTestRecords.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Saves::Testing {
namespace {

namespace fs = std::filesystem;

// Nothing here waits or runs a loop, so the task has to be finished when Read returns. The check
// is EXPECT because the fatal ASSERT form cannot be used in a function that returns a value.
std::optional<std::string> ReadNow(ISaveIoReader& reader) {
    auto task = reader.Read(std::nullopt);
    EXPECT_TRUE(task.IsCompleted());
    return task.Result();
}

// Returns the worker's own report of success, which is false after a failed write; the failure
// does not arrive as an exception.
bool WriteNow(ISaveIoWriter& writer, std::string bytes) {
    auto task = writer.Write(std::move(bytes), std::nullopt);
    EXPECT_TRUE(task.IsCompleted());
    return task.Result();
}

class LocalSaveWorkerTest : public ::testing::Test {
protected:
    fs::path File() const { return harness_.dataDir() / "save.dat"; }
    // Declared before the worker, so the data folder is set up before the worker takes its default
    // path from it, and goes away only after the worker has.
    Eng::Testing::EngineHarness harness_;
    LocalSaveWorker worker_;
};

TEST_F(LocalSaveWorkerTest, LivesInThePersistentDataFolder) { EXPECT_EQ(worker_.filename(), File()); }

// With neither a save nor a backup, reading is a normal first start: no bytes and no log line,
// unlike the case where a backup has to step in.
TEST_F(LocalSaveWorkerTest, ReadsNothingBeforeTheFirstWrite) {
    EXPECT_EQ(ReadNow(worker_), std::nullopt);
    EXPECT_TRUE(harness_.capture().lines().empty());
}

// The backup is always one write behind. After "first" there is none, after "second" it holds
// "first", and writing "second" again moves the backup on to "second" even though the content did
// not change.
TEST_F(LocalSaveWorkerTest, WriteKeepsThePreviousContentAsBackupAndNoTemporaryFile) {
    ASSERT_TRUE(WriteNow(worker_, "first"));
    EXPECT_FALSE(fs::exists(Eng::Files::BackupPath(File())));
    ASSERT_TRUE(WriteNow(worker_, "second"));
    EXPECT_EQ(Eng::Files::ReadAll(File()), "second");
    EXPECT_EQ(Eng::Files::ReadAll(Eng::Files::BackupPath(File())), "first");
    ASSERT_TRUE(WriteNow(worker_, "second"));
    EXPECT_EQ(Eng::Files::ReadAll(Eng::Files::BackupPath(File())), "second");
    EXPECT_FALSE(fs::exists(Eng::Files::TempPath(File())));
    EXPECT_EQ(ReadNow(worker_), "second");
}

TEST_F(LocalSaveWorkerTest, MissingSaveIsReadFromItsBackupWithAWarning) {
    ASSERT_TRUE(WriteNow(worker_, "first"));
    ASSERT_TRUE(WriteNow(worker_, "second"));
    // Only the save is removed; the backup from the second write stays and supplies the older
    // "first".
    fs::remove(File());
    EXPECT_EQ(ReadNow(worker_), "first");
    EXPECT_TRUE(harness_.capture().Contains("save.dat is missing or unreadable, reading its backup save.dat.bak"));
    // The warning is the very first line, which also shows that the two writes before it logged
    // nothing.
    EXPECT_EQ(harness_.capture().lines()[0].level, Eng::LogLevel::Warning);
}

TEST_F(LocalSaveWorkerTest, FailedWriteIsLoggedReportedAndLeavesTheOldSave) {
    ASSERT_TRUE(WriteNow(worker_, "old"));
    // A directory occupies the temporary path, so the write fails before the real save is touched.
    fs::create_directory(Eng::Files::TempPath(File()));  // the temporary file cannot be made
    EXPECT_FALSE(WriteNow(worker_, "new"));
    EXPECT_EQ(ReadNow(worker_), "old");
    // Fatal, because back() on an empty list is undefined.
    ASSERT_FALSE(harness_.capture().lines().empty());
    EXPECT_EQ(harness_.capture().lines().back().level, Eng::LogLevel::Error);
    EXPECT_TRUE(harness_.capture().Contains("save.dat.tmp"));
}

// A worker that judges bytes by the first two: "ok" is a usable save.
class CheckedLocalSaveWorkerTest : public ::testing::Test {
protected:
    fs::path File() const { return harness_.dataDir() / "save.dat"; }
    fs::path Backup() const { return Eng::Files::BackupPath(File()); }
    Eng::Testing::EngineHarness harness_;
    // The check returns nothing for usable bytes and otherwise the reason, which the worker quotes
    // in brackets in its warning. File() reads harness_, so that member has to stay declared above
    // this one.
    LocalSaveWorker worker_{File(), [](std::string_view bytes) -> std::optional<std::string> {
                                // Taking the first two characters of a shorter or empty view is
                                // allowed and just gives fewer, which then fail the comparison.
                                if (bytes.substr(0, 2) == "ok") return std::nullopt;
                                return std::string("not a save");
                            }};
};

TEST_F(CheckedLocalSaveWorkerTest, UnusableSaveIsReadFromItsUsableBackupWithAWarning) {
    // Written straight to disk and not through the worker, so that the worker's backup handling
    // cannot alter the starting state.
    Eng::Files::SafeWrite(File(), "damaged");
    Eng::Files::SafeWrite(Backup(), "ok, the last good save");
    EXPECT_EQ(ReadNow(worker_), "ok, the last good save");
    EXPECT_TRUE(harness_.capture().Contains(
        "save.dat is missing or unreadable (not a save), reading its backup save.dat.bak"));
    EXPECT_EQ(harness_.capture().lines().back().level, Eng::LogLevel::Warning);
}

// The first write finds "damaged" in place and must leave the backup at "ok old". The second finds
// the usable "ok new" and may now move it to the backup. Without the check, the first write would
// replace the last good copy with the damaged one.
TEST_F(CheckedLocalSaveWorkerTest, AWriteNeverMakesAnUnusableSaveTheBackup) {
    Eng::Files::SafeWrite(File(), "damaged");
    Eng::Files::SafeWrite(Backup(), "ok old");
    ASSERT_TRUE(WriteNow(worker_, "ok new"));
    EXPECT_EQ(Eng::Files::ReadAll(Backup()), "ok old");
    ASSERT_TRUE(WriteNow(worker_, "ok new"));
    EXPECT_EQ(Eng::Files::ReadAll(Backup()), "ok new");
}

// When the backup is no better, the reader returns the save's own bytes and logs nothing, so that
// whoever parses them reports the fault of the save and not of the backup.
TEST_F(CheckedLocalSaveWorkerTest, BothUnusableGiveTheSaveItselfSoItsFaultIsReported) {
    Eng::Files::SafeWrite(File(), "damaged");
    Eng::Files::SafeWrite(Backup(), "bad too");
    EXPECT_EQ(ReadNow(worker_), "damaged");
    EXPECT_TRUE(harness_.capture().lines().empty());
}

class SavePipelineTest : public ::testing::Test {
protected:
    SavePipelineTest() {
        auto converter = std::make_shared<SaveConverter>();
        converter->AddConverter(std::make_unique<DropOlderSavesConverter>(8));
        // packer_ is already set here, since default member initialisers run before the
        // constructor body. The tests pack their files with the same packer that the pipeline
        // unpacks with.
        pipeline_ = std::make_shared<SavePipeline>(packer_, converter, std::make_shared<SaveParser>());
    }

    SaveParsingResult Read() {
        // The pipeline reads through the worker, so a file put in place by Store takes the same
        // path as a real save.
        auto task = pipeline_->GetSaveModelAsync(worker_, std::nullopt);
        EXPECT_TRUE(task.IsCompleted());
        return task.Result();
    }
    void Store(const std::string& bytes) { Eng::Files::SafeWrite(worker_->filename(), bytes); }
    SaveDocument Document(SaveDocument version) {
        return {{"header", {{"saveDate", {{"$date", "2023-11-14T22:13:20.123Z"}}}, {"serializationVersion", version}}},
                {"LevelSave", {{"Level", 6}}}};
    }

    // Has to stay the first member: worker_ takes its file name from the data folder that the
    // harness provides.
    Eng::Testing::EngineHarness harness_;
    std::shared_ptr<SavePacker> packer_ = std::make_shared<SavePacker>();
    std::shared_ptr<LocalSaveWorker> worker_ = std::make_shared<LocalSaveWorker>();
    std::shared_ptr<SavePipeline> pipeline_;
};

// An absent file gives an empty result without the error flag, which keeps a first start apart
// from a damaged save; the random bytes below are empty and flagged.
TEST_F(SavePipelineTest, NoFileIsAnEmptyResult) {
    SaveParsingResult result = Read();
    EXPECT_TRUE(result.IsEmpty());
    EXPECT_FALSE(result.HasErrors);
}

TEST_F(SavePipelineTest, PackedSaveReadsItsRecords) {
    Store(packer_->Pack(Document(8)));
    SaveParsingResult result = Read();
    ASSERT_FALSE(result.IsEmpty());
    EXPECT_EQ(dynamic_cast<TestLevelSave&>(*result.SaveModel->Components.at(0)).Level, 6);
}

// The bytes form five UTF-16 units without surrogates, so they decode as text and only fail as
// JSON. Hence two lines are expected: the failed decryption first, then the error that names the
// reader's class.
TEST_F(SavePipelineTest, TenRandomBytesAreAnErrorOfTheOrigin) {
    Store(std::string("\x8f\x1d\x22\xe0\x7a\x5b\x9c\x3e\x4d\x61", 10));
    SaveParsingResult result = Read();
    EXPECT_TRUE(result.HasErrors);
    EXPECT_TRUE(result.IsEmpty());
    EXPECT_EQ(harness_.capture().Count("Can not decrypt save. May be, raw data is a text string"), 1u);
    EXPECT_EQ(harness_.capture().Count("Error while processing save by Vorn.Saves.LocalSaveWorker: "), 1u);
    EXPECT_EQ(harness_.capture().lines().back().level, Eng::LogLevel::Error);
}

// Failing to decrypt is not final. The bytes are tried as UTF-16 JSON next, and if that works the
// record is read and the only trace is the logged message.
TEST_F(SavePipelineTest, Utf16TextSaveReadsAfterTheWarning) {
    Store(Eng::Utf8ToUtf16Le(Document(8).dump()));
    SaveParsingResult result = Read();
    ASSERT_FALSE(result.IsEmpty());
    EXPECT_FALSE(result.HasErrors);
    EXPECT_EQ(dynamic_cast<TestLevelSave&>(*result.SaveModel->Components.at(0)).Level, 6);
    EXPECT_TRUE(harness_.capture().Contains("Can not decrypt save"));
}

// Builds arrays inside each other: a depth of 3 gives "[[[]]]".
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// A text save (which anyone can write) nested tens of thousands deep in any place.
TEST_F(SavePipelineTest, TextSaveNestedTooDeeplyIsAnErrorOfTheOrigin) {
    // The header is valid, so in the texts that use it only the nested value can cause the error.
    const std::string header = R"("header":{"saveDate":"2023-11-14T22:13:20Z","serializationVersion":8})";
    const std::string deep = Nested(80'000);
    // The nesting sits in turn under an unknown key, in a known record, in the date and in the
    // version, so no place may escape the depth limit. The last text tests the edge: kMaxJsonDepth
    // arrays inside the outer object make one level more than allowed, 101 where the message names
    // 100.
    for (const std::string& text : {"{" + header + R"(,"Unknown":)" + deep + "}",
                                    "{" + header + R"(,"LevelSave":{"Level":)" + deep + "}}",
                                    R"({"header":{"saveDate":)" + deep + R"(,"serializationVersion":8}})",
                                    R"({"header":{"serializationVersion":)" + deep + "}}",
                                    "{" + header + R"(,"Unknown":)" + Nested(Eng::kMaxJsonDepth) + "}"}) {
        // Without this, the message from an earlier text would satisfy the check for a later one.
        harness_.capture().Clear();
        Store(Eng::Utf8ToUtf16Le(text));
        SaveParsingResult result = Read();
        // Only the first 120 characters are shown on failure, since the texts run to about
        // 160,000.
        EXPECT_TRUE(result.HasErrors) << text.substr(0, 120);
        EXPECT_TRUE(harness_.capture().Contains("nest deeper than 100 levels")) << text.substr(0, 120);
    }
}

TEST_F(SavePipelineTest, ErrorsQuoteOnlyTheStartOfAValue) {
    // Placed once in the date and once in the version, so both error paths have to shorten what
    // they quote.
    const std::string huge(100'000, '9');
    for (const std::string& text : {R"({"header":{"serializationVersion":8,"saveDate":")" + huge + R"("}})",
                                    R"({"header":{"saveDate":"2023-11-14T22:13:20Z","serializationVersion":[")" + huge +
                                        R"("]}})"}) {
        harness_.capture().Clear();
        Store(Eng::Utf8ToUtf16Le(text));
        EXPECT_TRUE(Read().HasErrors);
        const int line = harness_.capture().IndexOf("Error while processing save");
        // A missing line gives a negative index, which the cast below would turn into a huge
        // position, so the test has to stop here.
        ASSERT_GE(line, 0);
        EXPECT_LT(harness_.capture().lines()[static_cast<std::size_t>(line)].text.size(), 600u);
    }
}

TEST_F(SavePipelineTest, VersionBelowMinimumReadsWithoutRecordsAndAboveCurrentUnchanged) {
    Store(packer_->Pack(Document(5)));
    SaveParsingResult old = Read();
    // Dropping version 5 leaves an empty object, and this still parses into a model. The model has
    // no components, so the LocalSaveData made from it counts as empty.
    ASSERT_TRUE(old.SaveModel.has_value());
    EXPECT_TRUE(old.SaveModel->Components.empty());
    EXPECT_TRUE(LocalSaveData(old.SaveModel).IsEmpty());
    EXPECT_TRUE(harness_.capture().Contains("to convert save into <color=green>8</color> version"));

    Store(packer_->Pack(Document(9)));
    SaveParsingResult newer = Read();
    ASSERT_TRUE(newer.SaveModel.has_value());
    // A version above the current one is neither refused nor rewritten: 9 stays 9 and its record
    // is still read.
    EXPECT_EQ(newer.SaveModel->Header.Version, 9);
    EXPECT_EQ(newer.SaveModel->Components.size(), 1u);
}

// The text is compared as a whole, so the indent, the key order and each field of the test record
// are fixed by it. A new field in that record has to be added here.
TEST_F(SavePipelineTest, ToJsonIsIndentedWithTheHeaderFirst) {
    SaveModel model{{SomeTime(), 8}, {Level(4)}, nullptr};
    EXPECT_EQ(pipeline_->ToJson(model),
              "{\n  \"header\": {\n    \"saveDate\": {\n      \"$date\": \"2023-11-14T22:13:20.123Z\"\n    },\n"
              "    \"serializationVersion\": 8\n  },\n  \"LevelSave\": {\n    \"Level\": 4,\n    \"mood\": \"Calm\"\n  }\n}");
}

// Covers both orders of the hand-over: a reader that waits for a save, and a save that waits for a
// reader.
TEST(SaveHolder, EachSetSaveIsTakenOnce) {
    SaveHolder holder;
    auto first = holder.RetreiveAsync();
    EXPECT_FALSE(first.IsCompleted());
    holder.SetSave(InitialSaveData());
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_TRUE(first.Result().IsInitial);

    // The first save has been used up, so a new request has to wait for the next SetSave and must
    // not get the old one again.
    auto second = holder.RetreiveAsync();
    EXPECT_FALSE(second.IsCompleted());
    holder.SetSave(LocalSaveData(SaveModel{{SomeTime(), 8}, {Level(3)}, nullptr}));
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_TRUE(second.Result().IsLocalSave);

    // Nobody is waiting now, so the holder keeps this save. It has room for one, and a second
    // before the first is taken throws.
    holder.SetSave(InitialSaveData());
    EXPECT_THROW(holder.SetSave(InitialSaveData()), std::logic_error);
    auto third = holder.RetreiveAsync();
    // Completes at once with the save kept above, which the refused call did not remove.
    EXPECT_TRUE(third.IsCompleted());
}

}  // namespace
}  // namespace Vorn::Saves::Testing
