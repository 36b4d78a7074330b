// The analytics outbox: events kept durably with their typed parameters.
#include "sdk/analytics/AnalyticsOutbox.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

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
        EXPECT_EQ(outbox.LogEvent("ab_test_config_applied", parameters, at), 1);
        EXPECT_EQ(outbox.LogEvent("second", {}, at + std::chrono::seconds(1)), 2);
    }
    AnalyticsOutbox reopened(file);
    const auto events = reopened.ReadEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "ab_test_config_applied");
    EXPECT_EQ(events[0].parameters, parameters);
    EXPECT_EQ(events[0].timeUtc, at);
    EXPECT_TRUE(events[1].parameters.empty());
    EXPECT_EQ(AnalyticsEventToJsonLine(events[0]),
              R"({"id":1,"name":"ab_test_config_applied","time":"2023-11-14T22:13:20.123Z","parameters":)"
              R"({"config_name":"levels_order","ratio":0.25,"count":1099511627776,"whole_double":2.0,"empty":""}})");
}

TEST(AnalyticsOutbox, TheFileAndItsJournalAreTheOwnersOnly) {
    Eng::Testing::TempDir dir;
    const auto file = dir.path() / AnalyticsOutbox::FileName;
    AnalyticsOutbox outbox(file);
    outbox.LogEvent("e", {}, Clock::now());
    for (const auto& made : std::filesystem::directory_iterator(dir.path())) {
        struct stat info {};
        ASSERT_EQ(::stat(made.path().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << made.path();
    }
}

TEST(AnalyticsOutbox, ReadsAfterAnIdAndDropsDeliveredEvents) {
    Eng::Testing::TempDir dir;
    AnalyticsOutbox outbox(dir.path() / AnalyticsOutbox::FileName);
    for (int i = 0; i < 5; ++i) outbox.LogEvent("e" + std::to_string(i), {}, Clock::now());
    const auto page = outbox.ReadEvents(2, 2);
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[0].name, "e2");
    EXPECT_EQ(page[1].id, 4);
    outbox.RemoveUpTo(3);
    EXPECT_EQ(outbox.Count(), 2u);
    EXPECT_EQ(outbox.ReadEvents().front().name, "e3");
    // Ids keep rising after a removal.
    EXPECT_EQ(outbox.LogEvent("e5", {}, Clock::now()), 6);
}

TEST(AnalyticsOutbox, RefusesAnEventWithoutNameAndStoresNothing) {
    Eng::Testing::TempDir dir;
    AnalyticsOutbox outbox(dir.path() / AnalyticsOutbox::FileName);
    EXPECT_THROW(outbox.LogEvent("", {{"a", std::string("b")}}, Clock::now()), std::invalid_argument);
    EXPECT_EQ(outbox.Count(), 0u);
}

TEST(AnalyticsOutbox, ReportsAFileThatCannotBeOpened) {
    Eng::Testing::TempDir dir;
    EXPECT_THROW(AnalyticsOutbox(dir.path()), std::runtime_error);  // a folder, not a database
}

TEST(Analytics, RecordsIntoTheDataFolderAtTheEngineClock) {
    Eng::Testing::EngineHarness harness;
    const auto start = Clock::time_point(std::chrono::seconds(1'000'000));
    harness.clock().SetUtcNow(start);
    Analytics::LogEvent("first", {{"k", std::string("v")}});
    harness.AdvanceSeconds(10.0);
    Analytics::LogEvent("later");
    const auto events = AnalyticsOutbox(harness.dataDir() / AnalyticsOutbox::FileName).ReadEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].timeUtc, start);
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(events[1].timeUtc - start).count() / 1000, 10);
}

}  // namespace
}  // namespace Sdk
