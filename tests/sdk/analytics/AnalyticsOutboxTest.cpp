// The analytics outbox: events and user properties kept durably with their platform and
// typed parameters.
#include "sdk/analytics/AnalyticsOutbox.h"

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "tests/support/EngineHarness.h"

namespace Sdk {
namespace {

using Clock = std::chrono::system_clock;

TEST(AnalyticsOutbox, KeepsEventsWithTypedParametersAcrossReopening) {
    Eng::Testing::TempDir dir;
    const auto file = dir.path() / "nested" / AnalyticsOutbox::FileName;
    const Clock::time_point at = Clock::time_point(std::chrono::milliseconds(1'700'000'000'123));
    const std::vector<AnalyticsParameter> parameters = {
        {"config_name", std::string("levels_order")}, {"ratio", 0.25}, {"count", std::int64_t{1} << 40},
        {"whole_double", 2.0}, {"empty", std::string()}};
    {
        AnalyticsOutbox outbox(file);
        EXPECT_EQ(outbox.LogEvent("firebase", "ab_test_config_applied", parameters, at), 1);
        EXPECT_EQ(outbox.LogEvent("facebook", "second", {}, at + std::chrono::seconds(1)), 2);
    }
    AnalyticsOutbox reopened(file);
    const auto events = reopened.ReadEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "ab_test_config_applied");
    EXPECT_EQ(events[0].parameters, parameters);
    EXPECT_EQ(events[0].timeUtc, at);
    EXPECT_TRUE(events[1].parameters.empty());
    EXPECT_EQ(events[1].platform, "facebook");
    EXPECT_EQ(AnalyticsEventToJsonLine(events[0]),
              R"({"id":1,"platform":"firebase","kind":"event","name":"ab_test_config_applied","parameters":)"
              R"({"config_name":"levels_order","ratio":0.25,"count":1099511627776,"whole_double":2.0,"empty":""},)"
              R"("time":"2023-11-14T22:13:20.123Z"})");
}

TEST(AnalyticsOutbox, KeepsUserPropertiesInOrderWithTheEvents) {
    Eng::Testing::TempDir dir;
    AnalyticsOutbox outbox(dir.path() / AnalyticsOutbox::FileName);
    const auto at = Clock::time_point(std::chrono::seconds(1'700'000'000));
    outbox.LogEvent("firebase", "af_first_open", {}, at);
    outbox.SetUserProperty("firebase", "af_campaign", "summer", at);
    outbox.SetUserProperty("firebase", "af_cost_cents", "", at);
    const auto records = outbox.ReadEvents();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].kind, RecordKind::Event);
    EXPECT_EQ(records[1].kind, RecordKind::UserProperty);
    EXPECT_EQ(records[2].parameters, (std::vector<AnalyticsParameter>{{"value", std::string()}}));
    EXPECT_EQ(AnalyticsEventToJsonLine(records[1]),
              R"({"id":2,"platform":"firebase","kind":"user_property","name":"af_campaign",)"
              R"("parameters":{"value":"summer"},"time":"2023-11-14T22:13:20.000Z"})");
    EXPECT_THROW(outbox.SetUserProperty("firebase", "", "x", at), std::invalid_argument);
    EXPECT_THROW(outbox.LogEvent("", "e", {}, at), std::invalid_argument);
}

TEST(AnalyticsOutbox, UpgradesAnOutboxWrittenBeforeRecordsHadAPlatform) {
    Eng::Testing::TempDir dir;
    const auto file = dir.path() / AnalyticsOutbox::FileName;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE events (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL,"
                           " time_utc_ms INTEGER NOT NULL);"
                           "CREATE TABLE parameters (event_id INTEGER NOT NULL REFERENCES events(id) ON DELETE CASCADE,"
                           " position INTEGER NOT NULL, name TEXT NOT NULL, value, PRIMARY KEY (event_id, position));"
                           "INSERT INTO events (name, time_utc_ms) VALUES ('ab_test_config_applied', 5);"
                           "INSERT INTO parameters VALUES (1, 0, 'config_name', 'levels_order');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    AnalyticsOutbox outbox(file);
    outbox.LogEvent("appsflyer", "af_purchase", {}, Clock::now());
    const auto records = outbox.ReadEvents();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].platform, AnalyticsOutbox::LegacyPlatform);
    EXPECT_EQ(records[0].kind, RecordKind::Event);
    EXPECT_EQ(records[0].parameters.at(0).name, "config_name");
    EXPECT_EQ(records[1].platform, "appsflyer");
}

TEST(AnalyticsOutbox, TheFileAndItsJournalAreTheOwnersOnly) {
    Eng::Testing::TempDir dir;
    const auto file = dir.path() / AnalyticsOutbox::FileName;
    AnalyticsOutbox outbox(file);
    outbox.LogEvent("firebase", "e", {}, Clock::now());
    for (const auto& made : std::filesystem::directory_iterator(dir.path())) {
        struct stat info {};
        ASSERT_EQ(::stat(made.path().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << made.path();
    }
}

TEST(AnalyticsOutbox, ReadsAfterAnIdAndDropsDeliveredEvents) {
    Eng::Testing::TempDir dir;
    AnalyticsOutbox outbox(dir.path() / AnalyticsOutbox::FileName);
    for (int i = 0; i < 5; ++i) outbox.LogEvent("firebase", "e" + std::to_string(i), {}, Clock::now());
    const auto page = outbox.ReadEvents(2, 2);
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[0].name, "e2");
    EXPECT_EQ(page[1].id, 4);
    outbox.RemoveUpTo(3);
    EXPECT_EQ(outbox.Count(), 2u);
    EXPECT_EQ(outbox.ReadEvents().front().name, "e3");
    // Ids keep rising after a removal, and after clearing.
    EXPECT_EQ(outbox.LogEvent("firebase", "e5", {}, Clock::now()), 6);
    outbox.Clear();
    EXPECT_EQ(outbox.Count(), 0u);
    EXPECT_EQ(outbox.LogEvent("firebase", "e6", {}, Clock::now()), 7);
}

TEST(AnalyticsOutbox, RefusesAnEventWithoutNameAndStoresNothing) {
    Eng::Testing::TempDir dir;
    AnalyticsOutbox outbox(dir.path() / AnalyticsOutbox::FileName);
    EXPECT_THROW(outbox.LogEvent("firebase", "", {{"a", std::string("b")}}, Clock::now()), std::invalid_argument);
    EXPECT_EQ(outbox.Count(), 0u);
}

TEST(AnalyticsOutbox, ReportsAFileThatCannotBeOpened) {
    Eng::Testing::TempDir dir;
    EXPECT_THROW(AnalyticsOutbox(dir.path()), std::runtime_error);  // a folder, not a database
}

TEST(AnalyticsOutbox, RecordsIntoTheDataFolderAtTheEngineClock) {
    Eng::Testing::EngineHarness harness;
    const auto start = Clock::time_point(std::chrono::seconds(1'000'000));
    harness.clock().SetUtcNow(start);
    CurrentOutbox()->LogEvent("firebase", "first", {{"k", std::string("v")}}, OutboxNow());
    harness.AdvanceSeconds(10.0);
    CurrentOutbox()->LogEvent("firebase", "later", {}, OutboxNow());
    const auto events = AnalyticsOutbox(harness.dataDir() / AnalyticsOutbox::FileName).ReadEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].timeUtc, start);
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(events[1].timeUtc - start).count() / 1000, 10);
}

}  // namespace
}  // namespace Sdk
