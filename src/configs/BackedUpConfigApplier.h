// Applies the text of one key from the primary source, falling back to the secondary one.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "src/configs/IConfigAnalyticsRouter.h"
#include "src/configs/IConfigProvider.h"

namespace Vorn::Configs {

class BackedUpConfigApplier {
public:
    BackedUpConfigApplier(std::shared_ptr<IConfigProvider> primary,
                          std::shared_ptr<IConfigProvider> secondary,
                          std::shared_ptr<IConfigAnalyticsRouter> analyticsRouter);

    const std::shared_ptr<IConfigProvider>& Primary() const { return primary_; }
    const std::shared_ptr<IConfigProvider>& Secondary() const { return secondary_; }
    const std::shared_ptr<IConfigAnalyticsRouter>& AnalyticsRouter() const { return analyticsRouter_; }

    // Fetches the text of `key` from the primary source and hands it to `action`; when fetching,
    // the action or the analytics call fails, logs the error and does the same with the
    // secondary source. Fails with the secondary attempt's error when that fails too. The
    // analytics router hears only of the text that was applied.
    void ApplyConfigOf(const std::string& key, const std::function<void(const std::string&)>& action,
                       bool useMultiConfig);

private:
    void ApplyFrom(IConfigProvider& provider, const std::string& key,
                   const std::function<void(const std::string&)>& action, bool useMultiConfig);

    std::shared_ptr<IConfigProvider> primary_;
    std::shared_ptr<IConfigProvider> secondary_;
    std::shared_ptr<IConfigAnalyticsRouter> analyticsRouter_;
};

}  // namespace Vorn::Configs
