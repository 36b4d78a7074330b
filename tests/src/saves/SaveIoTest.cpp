// The file worker, the read pipeline and the save hand-over.
#include "src/saves/LocalSaveWorker.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Files.h"
#include "engine/core/Utf16.h"
#include "src/saves/DropOlderSavesConverter.h"
#include "src/saves/SaveHolder.h"
#include "src/saves/SavePipeline.h"
#include "tests/src/saves/SaveTestRecords.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Saves::Testing {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> ReadNow(ISaveIoReader& reader) {
    auto task = reader.Read(std::nullopt);
    EXPECT_TRUE(task.IsCompleted());
    return task.Result();
}

bool WriteNow(ISaveIoWriter& writer, std::string bytes) {
    auto task = writer.Write(std::move(bytes), std::nullopt);
    EXPECT_TRUE(task.IsCompleted());
    return task.Result();
}

class LocalSaveWorkerTest : public ::testing::Test {
protected:
    fs::path File() const { return harness_.dataDir() / "save.dat"; }
    Eng::Testing::EngineHarness harness_;
    LocalSaveWorker worker_;
};

TEST_F(LocalSaveWorkerTest, LivesInThePersistentDataFolder) { EXPECT_EQ(worker_.filename(), File()); }

TEST_F(LocalSaveWorkerTest, ReadsNothingBeforeTheFirstWrite) {
    EXPECT_EQ(ReadNow(worker_), std::nullopt);
    EXPECT_TRUE(harness_.capture().lines().empty());
}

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
    fs::remove(File());
    EXPECT_EQ(ReadNow(worker_), "first");
    EXPECT_TRUE(harness_.capture().Contains("save.dat is missing or unreadable, reading its backup save.dat.bak"));
    EXPECT_EQ(harness_.capture().lines()[0].level, Eng::LogLevel::Warning);
}

TEST_F(LocalSaveWorkerTest, FailedWriteIsLoggedReportedAndLeavesTheOldSave) {
    ASSERT_TRUE(WriteNow(worker_, "old"));
    fs::create_directory(Eng::Files::TempPath(File()));  // the temporary file cannot be made
    EXPECT_FALSE(WriteNow(worker_, "new"));
    EXPECT_EQ(ReadNow(worker_), "old");
    ASSERT_FALSE(harness_.capture().lines().empty());
    EXPECT_EQ(harness_.capture().lines().back().level, Eng::LogLevel::Error);
    EXPECT_TRUE(harness_.capture().Contains("save.dat.tmp"));
}

class SavePipelineTest : public ::testing::Test {
protected:
    SavePipelineTest() {
        auto converter = std::make_shared<SaveConverter>();
        converter->AddConverter(std::make_unique<DropOlderSavesConverter>(8));
        pipeline_ = std::make_shared<SavePipeline>(packer_, converter, std::make_shared<SaveParser>());
    }

    SaveParsingResult Read() {
        auto task = pipeline_->GetSaveModelAsync(worker_, std::nullopt);
        EXPECT_TRUE(task.IsCompleted());
        return task.Result();
    }
    void Store(const std::string& bytes) { Eng::Files::SafeWrite(worker_->filename(), bytes); }
    SaveDocument Document(SaveDocument version) {
        return {{"header", {{"saveDate", {{"$date", "2023-11-14T22:13:20.123Z"}}}, {"serializationVersion", version}}},
                {"LevelSave", {{"Level", 6}}}};
    }

    Eng::Testing::EngineHarness harness_;
    std::shared_ptr<SavePacker> packer_ = std::make_shared<SavePacker>();
    std::shared_ptr<LocalSaveWorker> worker_ = std::make_shared<LocalSaveWorker>();
    std::shared_ptr<SavePipeline> pipeline_;
};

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

TEST_F(SavePipelineTest, TenRandomBytesAreAnErrorOfTheOrigin) {
    Store(std::string("\x8f\x1d\x22\xe0\x7a\x5b\x9c\x3e\x4d\x61", 10));
    SaveParsingResult result = Read();
    EXPECT_TRUE(result.HasErrors);
    EXPECT_TRUE(result.IsEmpty());
    EXPECT_EQ(harness_.capture().Count("Can not decrypt save. May be, raw data is a text string"), 1u);
    EXPECT_EQ(harness_.capture().Count("Error while processing save by Vorn.Saves.LocalSaveWorker: "), 1u);
    EXPECT_EQ(harness_.capture().lines().back().level, Eng::LogLevel::Error);
}

TEST_F(SavePipelineTest, Utf16TextSaveReadsAfterTheWarning) {
    Store(Eng::Utf8ToUtf16Le(Document(8).dump()));
    SaveParsingResult result = Read();
    ASSERT_FALSE(result.IsEmpty());
    EXPECT_FALSE(result.HasErrors);
    EXPECT_EQ(dynamic_cast<TestLevelSave&>(*result.SaveModel->Components.at(0)).Level, 6);
    EXPECT_TRUE(harness_.capture().Contains("Can not decrypt save"));
}

TEST_F(SavePipelineTest, VersionBelowMinimumReadsWithoutRecordsAndAboveCurrentUnchanged) {
    Store(packer_->Pack(Document(5)));
    SaveParsingResult old = Read();
    ASSERT_TRUE(old.SaveModel.has_value());
    EXPECT_TRUE(old.SaveModel->Components.empty());
    EXPECT_TRUE(LocalSaveData(old.SaveModel).IsEmpty());
    EXPECT_TRUE(harness_.capture().Contains("to convert save into <color=green>8</color> version"));

    Store(packer_->Pack(Document(9)));
    SaveParsingResult newer = Read();
    ASSERT_TRUE(newer.SaveModel.has_value());
    EXPECT_EQ(newer.SaveModel->Header.Version, 9);
    EXPECT_EQ(newer.SaveModel->Components.size(), 1u);
}

TEST_F(SavePipelineTest, ToJsonIsIndentedWithTheHeaderFirst) {
    SaveModel model{{SomeTime(), 8}, {Level(4)}, nullptr};
    EXPECT_EQ(pipeline_->ToJson(model),
              "{\n  \"header\": {\n    \"saveDate\": {\n      \"$date\": \"2023-11-14T22:13:20.123Z\"\n    },\n"
              "    \"serializationVersion\": 8\n  },\n  \"LevelSave\": {\n    \"Level\": 4,\n    \"mood\": \"Calm\"\n  }\n}");
}

TEST(SaveHolder, EachSetSaveIsTakenOnce) {
    SaveHolder holder;
    auto first = holder.RetreiveAsync();
    EXPECT_FALSE(first.IsCompleted());
    holder.SetSave(InitialSaveData());
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_TRUE(first.Result().IsInitial);

    auto second = holder.RetreiveAsync();
    EXPECT_FALSE(second.IsCompleted());
    holder.SetSave(LocalSaveData(SaveModel{{SomeTime(), 8}, {Level(3)}, nullptr}));
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_TRUE(second.Result().IsLocalSave);

    holder.SetSave(InitialSaveData());
    EXPECT_THROW(holder.SetSave(InitialSaveData()), std::logic_error);
    auto third = holder.RetreiveAsync();
    EXPECT_TRUE(third.IsCompleted());
}

}  // namespace
}  // namespace Vorn::Saves::Testing
