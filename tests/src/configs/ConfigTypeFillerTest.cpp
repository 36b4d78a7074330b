// Filling configuration objects property by property from a primary and a secondary source.
#include "src/configs/ConfigTypeFiller.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "src/configs/ConfigErrors.h"
#include "src/configs/ConfigurableProvider.h"
#include "src/configs/MultiConfig.h"
#include "src/configs/Parser.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Configs {
namespace {

// Runs a ConfigTypeFiller over two in-memory sources and checks what reaches the object, the log,
// the post-processors and the analytics router. MakeFiller wires the fakes together and has to run
// before a fixture test calls Fill. SampleConfig declares five properties, each covering a
// different kind of declaration, and its ClassInfo drives the filling. Post-processors leave their
// traces in one static list, which is cleared before each fixture test. The last tests use the
// property filler, its factory and the ConfigurableProvider directly, without the fixture.
struct Reward {
    std::int32_t coins = 0;
};

}  // namespace

// The specialisation stands outside the unnamed namespace because C++ accepts it only in a
// namespace that encloses the primary template. It has to come before the code that parses a
// Reward.
template <>
struct JsonRecord<Reward> {
    static const JsonRecordDescription<Reward>& Description() {
        static const auto d = JsonRecordDescription<Reward>("Tests.Reward").Member("coins", &Reward::coins);
        return d;
    }
};

namespace {

// Keys as the providers keep them: lower-case, in insertion order.
class FakeProvider : public IConfigProvider {
public:
    explicit FakeProvider(std::vector<std::pair<std::string, std::string>> entries) : entries_(std::move(entries)) {}

    // The scan returns the first entry whose key equals the lower-cased request, so with duplicate
    // keys the earlier one wins. A miss is an exception, which is how an absent key differs from a
    // key with empty text.
    std::string GetConfigOf(const std::string& key) override {
        // Recorded before the lookup and in the caller's casing, so failed reads are listed too
        // and a test can tell "Speed" from "speed".
        asked.push_back(key);
        for (const auto& [k, text] : entries_) {
            if (k == Lower(key)) return text;
        }
        throw KeyNotFoundError("Config of " + key + " wasn't found.");
    }
    // The key acts as a prefix here: "level_" gathers level_1 and level_2 into one text. Having no
    // match is left to JoinMultiConfig instead of being reported as a missing key.
    std::string GetMultiConfigOf(const std::string& key) override {
        asked.push_back(key);
        return JoinMultiConfig(entries_, Lower(key));
    }

    std::vector<std::string> asked;

private:
    static std::string Lower(std::string text) {
        // The cast to unsigned char is needed because std::tolower has undefined behaviour for
        // negative values other than EOF.
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }
    std::vector<std::pair<std::string, std::string>> entries_;
};

class RecordingRouter : public IConfigAnalyticsRouter {
public:
    void SendEventAboutAppliedConfig(const std::string& key, bool useMultiConfig, const std::string& config) override {
        calls.push_back({key, useMultiConfig, config});
    }
    struct Call {
        std::string key;
        bool multi;
        std::string config;
    };
    std::vector<Call> calls;
};

// Post-processors are declared by type and the tests hold no instance of them, so the names go to
// a static list instead of a member. SetUp has to clear it, or names from an earlier test would
// remain.
std::vector<std::string>& PostProcessed() {
    static std::vector<std::string> names;
    return names;
}

class RecordingPostProcessor : public IConfigPostProcessor {
public:
    void Process(Configurable&, const ConfigPropertyInfo& property) override {
        PostProcessed().push_back(property.Name());
    }
};

class FailingPostProcessor : public IConfigPostProcessor {
public:
    void Process(Configurable&, const ConfigPropertyInfo& property) override {
        // The name is stored before the throw, so a test can prove that the processor ran and not
        // just that an error was logged.
        PostProcessed().push_back(property.Name());
        throw std::runtime_error("post-processor broke");
    }
};

// Has no IConfigPostProcessor base on purpose: it stands for a declaration that names an
// unsuitable type.
struct NotAPostProcessor {};

// Shortens the declarations in ClassInfo. An empty key stands for the property's own name, and
// multi makes the key a prefix for several entries.
ConfigJsonPropertyAttribute Json(const std::string& key, int priority = ConfigPropertyAttribute::DefaultPriority,
                                 PostProcessorType postProcessor = EmptyPostProcessorType(), bool multi = false) {
    ConfigJsonPropertyAttribute attribute(key, multi);
    attribute.Priority = priority;
    attribute.PostProcessor = std::move(postProcessor);
    return attribute;
}

const PostProcessorType kRecording = PostProcessorType::Of<RecordingPostProcessor>("Tests.RecordingPostProcessor");

class SampleConfig : public Configurable, public IPostProcessable {
public:
    const Reward& Daily() const { return daily_; }
    void SetDaily(Reward value) { daily_ = value; }
    const std::int32_t& Speed() const { return speed_; }
    void SetSpeed(std::int32_t value) { speed_ = value; }
    const std::vector<Reward>& Levels() const { return levels_; }
    void SetLevels(std::vector<Reward> value) { levels_ = std::move(value); }
    const std::int32_t& Plain() const { return plain_; }
    void SetPlain(std::int32_t value) { plain_ = value; }

    // The count goes up before the possible throw, so a failing call is counted as well.
    void PostProcess() override {
        ++postProcessCalls;
        if (failPostProcess) throw std::runtime_error("own post-process failed");
    }

    // The order of declaration is a contract: it sets the order of filling, and later tests pick
    // properties by index (0 Validator, 1 Daily, 2 Speed). Validator has a type name but no
    // attribute, and Plain carries the base attribute instead of the JSON one. The static is built
    // on the first call and shared by all instances.
    const ConfigClassInfo& ClassInfo() const override {
        static const ConfigClassInfo info =
            ConfigClassBuilder<SampleConfig>("Tests.SampleConfig")
                .Property("Validator", "Tests.IValidator")
                .Property("Daily", &SampleConfig::Daily, &SampleConfig::SetDaily, Json("daily_reward", 1, kRecording))
                .Property("Speed", &SampleConfig::Speed, &SampleConfig::SetSpeed, Json("", 5, kRecording))
                .Property("Levels", &SampleConfig::Levels, &SampleConfig::SetLevels,
                          Json("level_", 1, EmptyPostProcessorType(), true))
                .Property("Plain", &SampleConfig::Plain, &SampleConfig::SetPlain, ConfigPropertyAttribute("plain"))
                .Build();
        return info;
    }

    int postProcessCalls = 0;
    bool failPostProcess = false;

private:
    // Starts at -1 although Reward itself defaults to 0 coins, so an untouched property can be
    // told from one filled with a default Reward.
    Reward daily_{-1};
    std::int32_t speed_ = -1;
    std::vector<Reward> levels_;
    std::int32_t plain_ = -1;
};

class ConfigTypeFillerTest : public ::testing::Test {
protected:
    void SetUp() override { PostProcessed().clear(); }

    // Call once per test before Fill, as filler_ is null until then. The fixture keeps its own
    // pointers to the providers and the router, so a test can look afterwards at what was asked
    // and reported.
    void MakeFiller(std::vector<std::pair<std::string, std::string>> primary,
                    std::vector<std::pair<std::string, std::string>> secondary) {
        primary_ = std::make_shared<FakeProvider>(std::move(primary));
        secondary_ = std::make_shared<FakeProvider>(std::move(secondary));
        router_ = std::make_shared<RecordingRouter>();
        auto applier = std::make_shared<BackedUpConfigApplier>(primary_, secondary_, router_);
        filler_ = std::make_unique<ConfigTypeFiller>(
            std::make_shared<ConfigPropertyFillerFactory>(applier, std::make_shared<Parser>()),
            std::make_shared<PostProcessorsFactory>());
    }

    // Declared first and therefore destroyed last, so the harness is still there while the filler
    // and its parts are torn down.
    Eng::Testing::EngineHarness harness_;
    std::shared_ptr<FakeProvider> primary_;
    std::shared_ptr<FakeProvider> secondary_;
    std::shared_ptr<RecordingRouter> router_;
    std::unique_ptr<ConfigTypeFiller> filler_;
};

// Two orders are checked. Reading follows declaration (Daily, Speed, Levels), while
// post-processing goes from high priority to low, so Speed with 5 comes before Daily with 1.
TEST_F(ConfigTypeFillerTest, FillsInPropertyOrderAndPostProcessesByPriority) {
    MakeFiller({{"daily_reward", R"({"coins":5})"}, {"speed", "7"}, {"level_1", R"([{"coins":1}])"},
                {"level_2", R"([{"coins":2}])"}},
               {});
    SampleConfig config;
    filler_->Fill(&config);

    EXPECT_EQ(config.Daily().coins, 5);
    // An empty key reads the property's own name.
    EXPECT_EQ(config.Speed(), 7);
    ASSERT_EQ(config.Levels().size(), 2u);
    EXPECT_EQ(config.Levels()[1].coins, 2);
    // Each source key is read once. "plain" is missing from the list because that property is
    // turned away before a source is asked.
    EXPECT_EQ(primary_->asked, (std::vector<std::string>{"daily_reward", "Speed", "level_"}));
    EXPECT_EQ(PostProcessed(), (std::vector<std::string>{"Speed", "Daily"}));
    EXPECT_EQ(config.postProcessCalls, 1);
    ASSERT_EQ(router_->calls.size(), 3u);
    EXPECT_EQ(router_->calls[2].key, "level_");
    EXPECT_TRUE(router_->calls[2].multi);
    // The router gets the joined text, not the separate entries: the two one-element arrays become
    // one array of two.
    EXPECT_EQ(router_->calls[2].config, R"([{"coins":1},{"coins":2}])");
}

// The primary has the key, but its text does not parse. The fallback therefore depends on the text
// being usable and not just on the key being found.
TEST_F(ConfigTypeFillerTest, InvalidPrimaryTextFallsBackToTheSecondary) {
    MakeFiller({{"daily_reward", "{not json"}, {"speed", "1"}}, {{"daily_reward", R"({"coins":9})"}});
    SampleConfig config;
    filler_->Fill(&config);

    EXPECT_EQ(config.Daily().coins, 9);
    EXPECT_EQ(harness_.capture().Count("Exception while applying primary config values for key daily_reward, mc: False:\r\n"), 1u);
    // Levels has no entries in either source, yet adds no error here, because a multi-config
    // without matches is not a failure.
    EXPECT_EQ(harness_.capture().Count("Exception while applying secondary"), 0u);
    // The router also hears about the other properties, so the calls are narrowed to one key. The
    // single call carries the secondary text: the rejected primary text is not reported as
    // applied.
    std::vector<RecordingRouter::Call> daily;
    for (const auto& call : router_->calls) {
        if (call.key == "daily_reward") daily.push_back(call);
    }
    ASSERT_EQ(daily.size(), 1u);
    EXPECT_EQ(daily[0].config, R"({"coins":9})");
}

TEST_F(ConfigTypeFillerTest, KeyInNeitherSourceKeepsTheDefaultAndOtherPropertiesAreFilled) {
    MakeFiller({{"speed", "3"}}, {});
    SampleConfig config;
    filler_->Fill(&config);

    EXPECT_EQ(config.Daily().coins, -1);
    EXPECT_EQ(config.Speed(), 3);
    const auto lines = harness_.capture().lines();
    int index = harness_.capture().IndexOf("No such key in ConfigFetcher: daily_reward. The property will be unassigned.");
    // Has to stop the test here, since a negative index cast to size_t would read far outside the
    // lines.
    ASSERT_GE(index, 0);
    EXPECT_EQ(lines[static_cast<std::size_t>(index)].level, Eng::LogLevel::Exception);
    EXPECT_TRUE(harness_.capture().Contains("Exception while applying primary config values for key daily_reward, mc: False"));
    EXPECT_TRUE(harness_.capture().Contains("Exception while applying secondary (!!!) config values for key daily_reward, mc: False"));
    // Post-processing still runs for every declared property, filled or not.
    EXPECT_EQ(PostProcessed(), (std::vector<std::string>{"Speed", "Daily"}));
}

// Both sources know the key, but a string and an array cannot become an int32. The log then speaks
// of a failed fill instead of a missing key, and Speed keeps its -1.
TEST_F(ConfigTypeFillerTest, UnparsableTextInBothSourcesIsAFillFailure) {
    MakeFiller({{"speed", "\"fast\""}}, {{"speed", "[1]"}});
    SampleConfig config;
    filler_->Fill(&config);
    EXPECT_EQ(config.Speed(), -1);
    EXPECT_TRUE(harness_.capture().Contains("Failed to fill property with key \"Speed\". The property will be unassigned."));
}

// The two cases differ in the log: an attribute of the wrong kind is reported, while a property
// without an attribute is passed over silently.
TEST_F(ConfigTypeFillerTest, PlainDeclarationIsRefusedAndPropertyWithoutDeclarationIsSkipped) {
    MakeFiller({{"plain", "4"}, {"speed", "1"}}, {});
    SampleConfig config;
    filler_->Fill(&config);
    EXPECT_EQ(config.Plain(), -1);
    EXPECT_TRUE(harness_.capture().Contains("Property info is of unknown type"));
    EXPECT_FALSE(harness_.capture().Contains("Validator"));
    // The value 4 was available, so this shows the refusal comes before the source is read.
    for (const std::string& key : primary_->asked) EXPECT_NE(key, "plain");
}

// The list starts with one element to show that it is replaced by an empty one. A single-value key
// that is missing would have left the old value in place.
TEST_F(ConfigTypeFillerTest, MultiConfigWithoutMatchingKeysIsAnEmptyList) {
    MakeFiller({{"speed", "1"}}, {});
    SampleConfig config;
    config.SetLevels({Reward{8}});
    filler_->Fill(&config);
    EXPECT_TRUE(config.Levels().empty());
}

TEST_F(ConfigTypeFillerTest, FailingPostProcessorIsLoggedAndTheOthersRun) {
    MakeFiller({{"speed", "1"}}, {});
    // Overrides just the class description. The builder is still typed on SampleConfig because the
    // getters and setters belong to that class.
    struct Config2 : SampleConfig {
        const ConfigClassInfo& ClassInfo() const override {
            static const ConfigClassInfo info =
                ConfigClassBuilder<SampleConfig>("Tests.Config2")
                    .Property("Speed", &SampleConfig::Speed, &SampleConfig::SetSpeed,
                              Json("", 9, PostProcessorType::Of<FailingPostProcessor>("Tests.Failing")))
                    .Property("Daily", &SampleConfig::Daily, &SampleConfig::SetDaily,
                              Json("daily_reward", 3, PostProcessorType::Of<NotAPostProcessor>("Tests.NotAPostProcessor")))
                    .Property("Levels", &SampleConfig::Levels, &SampleConfig::SetLevels,
                              Json("level_", 1, kRecording, true))
                    .Build();
            return info;
        }
    } config;
    filler_->Fill(&config);
    // Speed ran and threw at priority 9, Daily's type was rejected at 3, and Levels still ran at
    // 1. Neither error ends the round, and the object's own PostProcess follows.
    EXPECT_EQ(PostProcessed(), (std::vector<std::string>{"Speed", "Levels"}));
    EXPECT_TRUE(harness_.capture().Contains("post-processor broke"));
    EXPECT_TRUE(harness_.capture().Contains(
        "Argument should be a subtype of IConfigPostProcessor (Parameter 'postProcessorType')"));
    EXPECT_EQ(config.postProcessCalls, 1);
}

// Unlike an error in a property's post-processor, which is logged, an exception from the object's
// own PostProcess leaves Fill.
TEST_F(ConfigTypeFillerTest, OwnPostProcessFailureReachesTheCaller) {
    MakeFiller({}, {});
    SampleConfig config;
    config.failPostProcess = true;
    EXPECT_THROW(filler_->Fill(&config), std::runtime_error);
}

TEST_F(ConfigTypeFillerTest, MissingObjectIsAnArgumentError) {
    MakeFiller({}, {});
    try {
        filler_->Fill(nullptr);
        FAIL();
    } catch (const ArgumentNullError& error) {
        EXPECT_NE(std::string(error.what()).find("classToBeFilled"), std::string::npos);
    }
}

// The filler starts without a parser. The null arguments must be reported even so, which means
// they are checked before the parser is needed.
TEST(ConfigPropertyFiller, ReportsMissingPartsWithTheirTexts) {
    JsonConfigPropertyFiller filler;
    SampleConfig config;
    const ConfigPropertyInfo& speed = config.ClassInfo().Properties()[2];
    EXPECT_THROW(filler.Fill(nullptr, &speed, "speed", false), ArgumentNullError);
    EXPECT_THROW(filler.Fill(&config, nullptr, "speed", false), ArgumentNullError);
    try {
        filler.GetParserMethodForTypeOf(&speed);
        FAIL();
    } catch (const NullReferenceError& error) {
        EXPECT_STREQ(error.what(), "Parser is null. Property filler wasn't initialized properly");
    }
    filler.SetParser(std::make_shared<Parser>());
    // With a parser set, the next obstacle is the property type: Validator was declared by type
    // name alone, and no parse method exists for it.
    const ConfigPropertyInfo& validator = config.ClassInfo().Properties()[0];
    try {
        filler.GetParserMethodForTypeOf(&validator);
        FAIL();
    } catch (const ConfigError& error) {
        EXPECT_STREQ(error.what(), "No Parser.ParseJson() method found");
    }
}

TEST(ConfigPropertyFillerFactory, RefusesPropertiesWithoutDeclaration) {
    // The null applier is enough because creating a filler does not use it. The parser is real,
    // since the test checks that it is handed on.
    ConfigPropertyFillerFactory factory(nullptr, std::make_shared<Parser>());
    SampleConfig config;
    try {
        factory.CreateFillerFor(config.ClassInfo().Properties()[0]);
        FAIL();
    } catch (const ArgumentError& error) {
        EXPECT_STREQ(error.what(), "Tests.IValidator Validator property doesn't have attribute ConfigProperty");
    }
    auto filler = factory.CreateFillerFor(config.ClassInfo().Properties()[1]);
    EXPECT_NE(dynamic_cast<JsonConfigPropertyFiller*>(filler.get()), nullptr);
    EXPECT_NE(filler->Parser(), nullptr);
}

// Other inherits ClassInfo unchanged, yet is kept beside SampleConfig, so objects are told apart
// by their C++ class and not by their description. The second SampleConfig is dropped and the
// first one stays.
TEST(ConfigurableProvider, KeepsOneObjectPerClassInInsertionOrder) {
    class Other : public SampleConfig {};
    ConfigurableProvider provider;
    auto first = std::make_shared<SampleConfig>();
    auto other = std::make_shared<Other>();
    provider.AddObjectToConfigure(first);
    provider.AddObjectToConfigure(other);
    provider.AddObjectToConfigure(std::make_shared<SampleConfig>());
    auto list = provider.Configurables();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], first);
    EXPECT_EQ(list[1], other);
    // The list is the test's own copy, so emptying it must leave the provider with two objects.
    list.clear();
    EXPECT_EQ(provider.Configurables().size(), 2u);
}

}  // namespace
}  // namespace Vorn::Configs
