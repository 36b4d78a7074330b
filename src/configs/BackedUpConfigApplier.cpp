// Applies the text of one key from the primary source, falling back to the secondary one.
#include "src/configs/BackedUpConfigApplier.h"

#include "engine/core/Log.h"
#include "src/configs/ConfigErrors.h"

namespace Vorn::Configs {

namespace {
// Each key is tried against the primary provider and, if anything in that attempt throws, once
// more against the secondary. ApplyConfigOf owns the order of the two attempts and their error
// handling, while ApplyFrom runs a single attempt: fetch, action, analytics. An attempt is not
// undone when it fails late, so the action can run twice for one key, the second time with the
// secondary's text, and has to cope with that.
std::string Flag(bool value) { return value ? "True" : "False"; }
}  // namespace

BackedUpConfigApplier::BackedUpConfigApplier(std::shared_ptr<IConfigProvider> primary,
                                             std::shared_ptr<IConfigProvider> secondary,
                                             std::shared_ptr<IConfigAnalyticsRouter> analyticsRouter)
    : primary_(std::move(primary)),
      secondary_(std::move(secondary)),
      analyticsRouter_(std::move(analyticsRouter)) {}

void BackedUpConfigApplier::ApplyFrom(IConfigProvider& provider, const std::string& key,
                                      const std::function<void(const std::string&)>& action,
                                      bool useMultiConfig) {
    const std::string text =
        useMultiConfig ? provider.GetMultiConfigOf(key) : provider.GetConfigOf(key);
    // The action runs before the analytics call, so a text that the action rejects by throwing is
    // not reported.
    action(text);
    if (analyticsRouter_ == nullptr) throw NullReferenceError("AnalyticsRouter is not set");
    analyticsRouter_->SendEventAboutAppliedConfig(key, useMultiConfig, text);
}

void BackedUpConfigApplier::ApplyConfigOf(const std::string& key,
                                          const std::function<void(const std::string&)>& action,
                                          bool useMultiConfig) {
    try {
        // Thrown inside the try, so a missing primary is logged and takes the same fallback as a
        // failed fetch.
        if (primary_ == nullptr) throw NullReferenceError("Primary config provider is not set");
        ApplyFrom(*primary_, key, action, useMultiConfig);
        return;
    } catch (const std::exception& error) {
        Eng::Log::Error("Exception while applying primary config values for key " + key +
                        ", mc: " + Flag(useMultiConfig) + ":\r\n" + Eng::DescribeException(error));
    }
    try {
        if (secondary_ == nullptr) throw NullReferenceError("Secondary config provider is not set");
        ApplyFrom(*secondary_, key, action, useMultiConfig);
    } catch (const std::exception& error) {
        Eng::Log::Error("Exception while applying secondary (!!!) config values for key " + key +
                        ", mc: " + Flag(useMultiConfig) + ":\r\n" + Eng::DescribeException(error));
        // No source is left to try, so the caller gets this error; the primary's error survives
        // only in the log.
        throw;
    }
}

}  // namespace Vorn::Configs
