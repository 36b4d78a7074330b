// The chain of rules that decides whether a fresh configuration text replaces the cached one.
#include "src/configs/ConfigRules.h"

#include "src/configs/ConfigErrors.h"
#include "src/configs/VersionProvider.h"

namespace Vorn::Configs {

// Decides from two meta blocks whether a new text replaces the cached one, by asking a chain of
// rules in turn. A rule either answers or passes the question on through this base method, which
// says no at the end of the chain, so the cached text stays when no rule decides. The order is
// priority, every-time, concrete version, new version, type rank.
bool ConfigRule::ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const {
    return nextRule_ != nullptr && nextRule_->ShouldReplace(oldConfig, newConfig);
}

bool PriorityRule::ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const {
    // Priority outranks the type: new 2 against old 1 replaces, while new 3 against old 5 does
    // not, even for every_time. Equal priorities go on to the next rule.
    if (newConfig.priority > oldConfig.priority) return true;
    if (newConfig.priority < oldConfig.priority) return false;
    return ConfigRule::ShouldReplace(oldConfig, newConfig);
}

bool EveryTimeRule::ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const {
    if (newConfig.type == ConfigMetaType::Every) return true;
    return ConfigRule::ShouldReplace(oldConfig, newConfig);
}

bool ConcreteVersionRule::ShouldReplace(const ConfigMeta& oldConfig,
                                        const ConfigMeta& newConfig) const {
    if (newConfig.type != ConfigMetaType::ConcreteVersion) {
        return ConfigRule::ShouldReplace(oldConfig, newConfig);
    }
    if (versionProvider_ == nullptr) throw NullReferenceError("VersionProvider is not set");
    // The answer is final either way: a version mismatch returns false and does not fall through
    // to the type ranks.
    return versionProvider_->ParseVersionString(newConfig.appVersion.value_or("")) ==
           versionProvider_->CurrentVersion();
}

bool NewVersionRule::ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const {
    if (newConfig.type == ConfigMetaType::Version) {
        if (versionProvider_ == nullptr) throw NullReferenceError("VersionProvider is not set");
        // Without a new version the question still goes on, so a single_version text can replace a
        // forever one by rank, 2 against 1.
        if (versionProvider_->IsNewVersion()) return true;
    }
    return ConfigRule::ShouldReplace(oldConfig, newConfig);
}

// Unknown types rank 0, below the named ones.
int TypeRule::Rank(const std::string& type) {
    if (type == ConfigMetaType::Forever) return 1;
    if (type == ConfigMetaType::Version) return 2;
    if (type == ConfigMetaType::ConcreteVersion) return 3;
    if (type == ConfigMetaType::Every) return 4;
    return 0;
}

bool TypeRule::ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const {
    const int oldRank = Rank(oldConfig.type);
    const int newRank = Rank(newConfig.type);
    if (oldRank < newRank) return true;
    // A cached single_version text (2) is kept against a new forever one (1). Equal ranks reach
    // the end of the chain and keep the cached text as well.
    if (oldRank > newRank) return false;
    return ConfigRule::ShouldReplace(oldConfig, newConfig);
}

// Built from last to first because each rule takes its successor in the constructor. The order
// carries meaning: with TypeRule ahead of ConcreteVersionRule, a higher rank would replace the
// text before its version was compared.
std::shared_ptr<IConfigRule> BuildConfigRuleChain(std::shared_ptr<const IVersionProvider> versionProvider) {
    auto type = std::make_shared<TypeRule>();
    auto newVersion = std::make_shared<NewVersionRule>(versionProvider, type);
    auto concreteVersion = std::make_shared<ConcreteVersionRule>(versionProvider, newVersion);
    auto everyTime = std::make_shared<EveryTimeRule>(concreteVersion);
    return std::make_shared<PriorityRule>(everyTime);
}

}  // namespace Vorn::Configs
