// The analytics service: which platforms a tag selects, failures, the test lab.
#include "src/analytics/Analytics.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "src/analytics/AnalyticEventsRouter.h"
#include "src/analytics/AppsFlyerPlatform.h"
#include "src/analytics/DebugLogAnalyticsPlatform.h"
#include "src/analytics/FacebookPlatform.h"
#include "src/analytics/FirebaseAnalyticsPlatform.h"
#include "src/analytics/TestLabDetector.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Analytics {
namespace {

// Has the tags of a real platform and records what reaches it.
class RecordingPlatform : public IAnalyticsPlatform {
public:
    RecordingPlatform(std::string name, std::vector<std::string> tags,
                      std::shared_ptr<std::vector<std::string>> log)
        : name_(std::move(name)), tags_(std::move(tags)), log_(std::move(log)) {}
    const std::vector<std::string>& Tags() const override { return tags_; }
    // An entry holds the platform's name, the event and the number of parameters, as in "firebase
    // LevelStarted 1". With fail set it throws before writing, so a failed platform leaves no
    // entry.
    void TrackGameEvent(const std::string& eventName, const EventParameters& parameters) override {
        if (fail) throw std::runtime_error("service down");
        log_->push_back(name_ + " " + eventName + " " + std::to_string(parameters.size()));
    }
    bool fail = false;

private:
    std::string name_;
    std::vector<std::string> tags_;
    std::shared_ptr<std::vector<std::string>> log_;
};

// Puts recorders in the place of the real platforms but gives them the real tags, so routing is
// tested against those tags while no event goes to a service. The recorders share one log, whose
// order is the order in which they were reached.
class AnalyticsTest : public ::testing::Test {
protected:
    AnalyticsTest() {
        // The real platforms' tags, in the roster's order.
        auto social = std::make_shared<Sdk::Social::SocialSdk>("1");
        auto attribution = std::make_shared<Sdk::Attribution::AttributionSdk>();
        // Add takes a vector of its own, so nothing refers to the temporary platform once this
        // statement ends.
        appsflyer = Add("appsflyer", AppsFlyerPlatform(attribution).Tags());
        Add("debuglog", DebugLogAnalyticsPlatform().Tags());
        Add("facebook", FacebookPlatform(social).Tags());
        Add("firebase", FirebaseAnalyticsPlatform().Tags());
    }
    // The detector keeps its verdict in static state, which would otherwise silence the platforms
    // in the next test.
    ~AnalyticsTest() override { TestLabDetector::Reset(); }
    std::shared_ptr<RecordingPlatform> Add(std::string name, std::vector<std::string> tags) {
        auto platform = std::make_shared<RecordingPlatform>(std::move(name), std::move(tags), log);
        platforms.push_back(platform);
        return platform;
    }

    Eng::Testing::EngineHarness harness;
    // Initialised before the constructor body runs, where Add already hands it to the recorders.
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    std::vector<std::shared_ptr<IAnalyticsPlatform>> platforms;
    std::shared_ptr<RecordingPlatform> appsflyer;
};

struct RouteCase {
    const char* name;
    std::string tag;
    std::vector<std::string> reached;
};
void PrintTo(const RouteCase& c, std::ostream* os) {
    *os << c.name;
}

class Routes : public AnalyticsTest, public ::testing::WithParamInterface<RouteCase> {};

// The whole list is compared, so an extra platform or a different order fails as well. Each
// expected entry ends in 1 for the single level parameter.
TEST_P(Routes, ReachThePlatformsTheTagSelectsAndTheDebugLog) {
    Analytics analytics(platforms);
    analytics.Initialize();
    analytics.TrackGameEventWithTag(GetParam().tag, "LevelStarted", {{"level", 7}});
    std::vector<std::string> expected;
    for (const auto& name : GetParam().reached) expected.push_back(name + " LevelStarted 1");
    EXPECT_EQ(*log, expected);
}

// The debug log is reached in each case, even by a tag that no platform has, and an empty tag
// selects all four. Otherwise a tag must match exactly: "Facebook" reaches facebook, while
// "facebook" reaches the debug log alone. One platform may have several tags, as "firebase" and
// "fr" show.
INSTANTIATE_TEST_SUITE_P(
    Cases, Routes,
    ::testing::Values(RouteCase{"Firebase", "firebase", {"debuglog", "firebase"}},
                      RouteCase{"FirebaseShort", "fr", {"debuglog", "firebase"}},
                      RouteCase{"Empty", "", {"appsflyer", "debuglog", "facebook", "firebase"}},
                      RouteCase{"AppsFlyer", "af", {"appsflyer", "debuglog"}},
                      RouteCase{"Facebook", "Facebook", {"debuglog", "facebook"}},
                      RouteCase{"TagsAreCaseSensitive", "facebook", {"debuglog"}},
                      RouteCase{"Unknown", "unknown", {"debuglog"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnalyticsTest, APlatformThatFailsIsLoggedAndTheOthersStillGetTheEvent) {
    // This platform stands first in the list, so its exception shows that sending goes on past a
    // failure: three of the four entries remain.
    appsflyer->fail = true;
    Analytics analytics(platforms);
    // Events are delivered here without a call to Initialize first.
    analytics.TrackGameEventWithTag("", "LevelEnded", {});
    EXPECT_EQ(log->size(), 3u);
    EXPECT_TRUE(
        harness.capture().Contains("Error while sending the analytics event LevelEnded to "));
    EXPECT_TRUE(harness.capture().Contains("service down"));
}

TEST_F(AnalyticsTest, WithoutPlatformsEveryEventOnlyWarns) {
    Analytics analytics(std::vector<std::shared_ptr<IAnalyticsPlatform>>{});
    analytics.TrackGameEventWithTag("firebase", "LevelStarted", {});
    EXPECT_EQ(harness.capture().Count("No analytics platforms connected"), 1u);
}

TEST_F(AnalyticsTest, OnATestLabDeviceNoPlatformGetsAnything) {
    setenv(TestLabDetector::Variable, "1", 1);
    // The detector keeps the verdict, so the variable can be cleared before the service is even
    // built.
    TestLabDetector::Detect();
    unsetenv(TestLabDetector::Variable);
    Analytics analytics(platforms);
    analytics.Initialize();
    analytics.TrackGameEventWithTag("", "LevelStarted", {});
    EXPECT_TRUE(log->empty());
    // The service drops the platforms it was given, so the event ends in the same warning as with
    // an empty list.
    EXPECT_TRUE(analytics.Platforms().empty());
    EXPECT_TRUE(harness.capture().Contains("No analytics platforms connected"));
}

struct LabCase {
    const char* name;
    const char* variable;  // null: not set
    const char* logged;
    bool inLab;
};
void PrintTo(const LabCase& c, std::ostream* os) {
    *os << c.name;
}

class TestLabSettings : public ::testing::TestWithParam<LabCase> {};

TEST_P(TestLabSettings, DecideWhetherTheDeviceIsInTheLab) {
    Eng::Testing::EngineHarness harness;
    // Starts from a known state, whatever an earlier test has detected.
    TestLabDetector::Reset();
    // The unset case removes the variable outright, since one inherited from the shell that runs
    // the tests would count as a setting.
    if (GetParam().variable)
        setenv(TestLabDetector::Variable, GetParam().variable, 1);
    else
        unsetenv(TestLabDetector::Variable);
    TestLabDetector::Detect();
    unsetenv(TestLabDetector::Variable);
    EXPECT_EQ(TestLabDetector::IsRunningInTestLab(), GetParam().inLab);
    EXPECT_TRUE(
        harness.capture().Contains(std::string("Running in test lab = ") + GetParam().logged));
    // This suite has no fixture destructor to do it, and a true verdict would carry over into
    // later tests.
    TestLabDetector::Reset();
}

// Exactly "1" and "true" put the device in the lab; "TRUE" does not. The log repeats the setting
// as it was given, except that "1" appears as true. For the unset case the check covers only the
// fixed start of the line.
INSTANTIATE_TEST_SUITE_P(Cases, TestLabSettings,
                         ::testing::Values(LabCase{"NotSet", nullptr, "", false},
                                           LabCase{"One", "1", "true", true},
                                           LabCase{"True", "true", "true", true},
                                           LabCase{"Zero", "0", "0", false},
                                           LabCase{"UpperCase", "TRUE", "TRUE", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AnalyticEventsRouter, SubscribesWhenTheContainerInitialisesIt) {
    class Router : public AnalyticEventsRouter {
    public:
        using AnalyticEventsRouter::AnalyticEventsRouter;
        void Subscribe() override {
            // Tracking from here proves two things at once: that Subscribe was called, and that
            // analytics() can already be used at that moment.
            analytics().TrackGameEventWithTag("firebase", "Subscribed", {});
        }
        void Unsubscribe() override {}
    };
    class Recorder : public IAnalytics {
    public:
        std::vector<std::string> events;
        void TrackGameEventWithTag(const std::string& tag, const std::string& name,
                                   const EventParameters&) override {
            events.push_back(tag + ":" + name);
        }
    };
    auto recorder = std::make_shared<Recorder>();
    Eng::Container container;
    container.Bind<IAnalytics>().FromInstance<Recorder>(recorder);
    // The test never resolves the router, so starting the container has to be enough to create it
    // and have it subscribe.
    container.BindInterfacesTo<Router>().AsSingle();
    container.Start();
    EXPECT_EQ(recorder->events, std::vector<std::string>{"firebase:Subscribed"});
}

TEST(EventParameters, KeepTheFirstPlaceOfAKeyAndItsLatestValue) {
    EventParameters parameters;
    // Set can be chained, and a repeated key overwrites its value in place: after these three
    // calls there are two entries, level still comes first, and it holds 4.
    parameters.Set("level", 3).Set("result", "win").Set("level", 4);
    ASSERT_EQ(parameters.size(), 2u);
    EXPECT_EQ(parameters.begin()->first, "level");
    EXPECT_EQ(ToText(*parameters.Find("level")), "4");
    EXPECT_EQ(ToText(*parameters.Find("result")), "win");
    // A missing key gives a null pointer, so check the result of Find before dereferencing it
    // unless the key is known to be there.
    EXPECT_EQ(parameters.Find("missing"), nullptr);
    // Text keeps a float's short digits instead of the longer expansion of the stored value, and
    // 2.0 loses its decimals. Booleans start with a capital. The last value, 2 to the 40th, does
    // not fit in 32 bits and must come out with all its digits.
    EXPECT_EQ(ToText(16.666666f), "16.666666");
    EXPECT_EQ(ToText(2.0), "2");
    EXPECT_EQ(ToText(true), "True");
    EXPECT_EQ(ToText(std::int64_t{1} << 40), "1099511627776");
}

}  // namespace
}  // namespace Vorn::Analytics
