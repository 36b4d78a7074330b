// The built-in source: configuration texts shipped under the resource folder "Configs/".
#pragma once

#include <map>
#include <string>

#include "src/configs/IConfigServiceProvider.h"

namespace Vorn::Configs {

class ResourcesConfigs : public IConfigServiceProvider {
public:
    std::string Name() const override { return "Resources Configs"; }
    std::int32_t Priority() const override { return 0; }
    std::unique_ptr<IConfigServiceWrapper> CreateWrapper() override;
};

// Reads every text resource under "Configs/" (sub-folders too), keyed by its file name
// without extension.
class ResourcesConfigWrapper : public IConfigServiceWrapper {
public:
    static constexpr const char* Folder = "Configs";

    // Completes at once; fails when two resources have the same name.
    Eng::Task<> FetchAsync() override;
    bool ApplyFetched() override { return true; }
    std::vector<std::string> GetKeys(const std::string& configNamespace) override;
    // Fails with a KeyNotFoundError for a name that was not loaded.
    std::unique_ptr<IConfigValueWrapper> GetValue(const std::string& key,
                                                  const std::string& configNamespace) override;
    void LogExceptionDetails(const std::exception& exception) override;

private:
    std::map<std::string, std::string> values_;
};

}  // namespace Vorn::Configs
