// The replacement rules of the configuration cache.
#include "src/configs/ConfigRules.h"

#include <gtest/gtest.h>

#include "src/configs/VersionProvider.h"

namespace Vorn::Configs {
namespace {

// Checks when a fresh config may replace the cached one, by asking the rule chain about pairs of
// metas. FixedVersion supplies the running version and whether this is its first launch, two
// inputs the chain takes from outside. One test runs a table of cases through complete chains; the
// other walks the links and pins their order, which decides the cases where several rules could
// apply.
class FixedVersion : public IVersionProvider {
public:
    FixedVersion(AppVersion current, bool isNew) : current_(current), isNew_(isNew) {}
    AppVersion CurrentVersion() const override { return current_; }
    bool IsNewVersion() const override { return isNew_; }
    AppVersion ParseVersionString(const std::string& text) const override {
        return VersionProvider().ParseVersionString(text);
    }

private:
    AppVersion current_;
    bool isNew_;
};

// The defaults, priority 0 and no version, keep priority from deciding a case unless the case sets
// it.
ConfigMeta Meta(const std::string& type, int priority = 0, std::optional<std::string> appVersion = std::nullopt) {
    ConfigMeta meta;
    meta.type = type;
    meta.priority = priority;
    meta.appVersion = std::move(appVersion);
    return meta;
}

// "cached" is the meta already stored and "fresh" the one that wants its place; "newVersion"
// becomes the answer of IsNewVersion.
struct RuleCase {
    const char* what;
    ConfigMeta cached;
    ConfigMeta fresh;
    bool newVersion;
    bool replace;
};

TEST(ConfigRules, ChainDecidesReplacement) {
    // A differing priority settles a case at once: 3 against 1 keeps the cached text although the
    // fresh one is "every_time". At equal priority the types matter, and where rank decides,
    // "every_time" stands above "single_version", then "forever", then unknown types. Equal ranks
    // keep the cached text.
    const RuleCase cases[] = {
        {"higher priority replaces", Meta("every_time", 1), Meta("forever", 2), false, true},
        {"priority decides before every_time", Meta("forever", 3), Meta("every_time", 1), false, false},
        {"equal forever keeps the first variant", Meta("forever"), Meta("forever"), true, false},
        {"every_time replaces at equal priority", Meta("every_time"), Meta("every_time"), false, true},
        {"concrete_version of the running version replaces", Meta("every_time"), Meta("concrete_version", 0, "1.2.0"), false, true},
        {"concrete_version 1.2 equals 1.2.0", Meta("forever"), Meta("concrete_version", 0, "1.2"), false, true},
        {"concrete_version of another version never replaces", Meta("forever"), Meta("concrete_version", 0, "1.3.0"), true, false},
        {"concrete_version without a version never replaces", Meta("unknown"), Meta("concrete_version"), true, false},
        {"single_version after an update replaces", Meta("every_time"), Meta("single_version"), true, true},
        {"single_version on a later launch: ranks below every_time", Meta("every_time"), Meta("single_version"), false, false},
        {"single_version on a later launch: same rank keeps", Meta("single_version"), Meta("single_version"), false, false},
        {"single_version over forever by rank", Meta("forever"), Meta("single_version"), false, true},
        {"forever below single_version keeps", Meta("single_version"), Meta("forever"), false, false},
        {"unknown type ranks lowest", Meta("weird"), Meta("forever"), false, true},
        {"two unknown types keep", Meta("weird"), Meta("odd"), false, false},
        {"lower priority never replaces", Meta("forever", 5), Meta("every_time", 4), true, false},
    };
    for (const RuleCase& c : cases) {
        // The chain gets its version provider when it is built, so a case with another
        // "newVersion" needs a chain of its own.
        auto chain = BuildConfigRuleChain(std::make_shared<FixedVersion>(AppVersion{1, 2, 0}, c.newVersion));
        EXPECT_EQ(chain->ShouldReplace(c.cached, c.fresh), c.replace) << c.what;
    }
}

TEST(ConfigRules, ChainIsBuiltInItsOrder) {
    auto chain = BuildConfigRuleChain(std::make_shared<FixedVersion>(AppVersion{1, 0, 0}, false));
    // A plain pointer that owns nothing; "chain" keeps the links alive during the walk.
    const IConfigRule* link = chain.get();
    EXPECT_NE(dynamic_cast<const PriorityRule*>(link), nullptr);
    link = link->NextRule().get();
    EXPECT_NE(dynamic_cast<const EveryTimeRule*>(link), nullptr);
    link = link->NextRule().get();
    EXPECT_NE(dynamic_cast<const ConcreteVersionRule*>(link), nullptr);
    link = link->NextRule().get();
    EXPECT_NE(dynamic_cast<const NewVersionRule*>(link), nullptr);
    link = link->NextRule().get();
    EXPECT_NE(dynamic_cast<const TypeRule*>(link), nullptr);
    // The rule by type is the last link, so a pair that reaches it has no further rule to go to.
    EXPECT_EQ(link->NextRule(), nullptr);
}

}  // namespace
}  // namespace Vorn::Configs
