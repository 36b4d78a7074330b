// The chain of rules that decides whether a fresh configuration text replaces the cached one.
#pragma once

#include <memory>

#include "src/configs/ConfigMeta.h"

namespace Vorn::Configs {

class IVersionProvider;

class IConfigRule {
public:
    virtual ~IConfigRule() = default;
    virtual const std::shared_ptr<IConfigRule>& NextRule() const = 0;
    virtual bool ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const = 0;
};

// A link of the chain: answers with the next link's answer, or keeps at the end.
class ConfigRule : public IConfigRule {
public:
    explicit ConfigRule(std::shared_ptr<IConfigRule> nextRule = nullptr) : nextRule_(std::move(nextRule)) {}

    const std::shared_ptr<IConfigRule>& NextRule() const override { return nextRule_; }
    bool ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const override;

private:
    std::shared_ptr<IConfigRule> nextRule_;
};

// Higher priority replaces, lower keeps, equal passes on.
class PriorityRule : public ConfigRule {
public:
    using ConfigRule::ConfigRule;
    bool ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const override;
};

// A fresh "every_time" text replaces.
class EveryTimeRule : public ConfigRule {
public:
    using ConfigRule::ConfigRule;
    bool ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const override;
};

// A fresh "concrete_version" text replaces exactly when it names the running version, and
// keeps otherwise; it never passes on.
class ConcreteVersionRule : public ConfigRule {
public:
    ConcreteVersionRule(std::shared_ptr<const IVersionProvider> versionProvider,
                        std::shared_ptr<IConfigRule> nextRule = nullptr)
        : ConfigRule(std::move(nextRule)), versionProvider_(std::move(versionProvider)) {}
    bool ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const override;

private:
    std::shared_ptr<const IVersionProvider> versionProvider_;
};

// A fresh "single_version" text replaces on the first launch of a new application version.
class NewVersionRule : public ConfigRule {
public:
    NewVersionRule(std::shared_ptr<const IVersionProvider> versionProvider,
                   std::shared_ptr<IConfigRule> nextRule = nullptr)
        : ConfigRule(std::move(nextRule)), versionProvider_(std::move(versionProvider)) {}
    bool ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const override;

private:
    std::shared_ptr<const IVersionProvider> versionProvider_;
};

// The type of higher rank replaces: "forever" 1, "single_version" 2, "concrete_version" 3,
// "every_time" 4, anything else 0; equal ranks pass on.
class TypeRule : public ConfigRule {
public:
    using ConfigRule::ConfigRule;
    bool ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const override;
    static int Rank(const std::string& type);
};

// PriorityRule, EveryTimeRule, ConcreteVersionRule, NewVersionRule, TypeRule, then keep.
std::shared_ptr<IConfigRule> BuildConfigRuleChain(std::shared_ptr<const IVersionProvider> versionProvider);

}  // namespace Vorn::Configs
