// A source of configuration texts by key.
#pragma once

#include <string>

namespace Vorn::Configs {

class IConfigProvider {
public:
    virtual ~IConfigProvider() = default;
    // The text stored under one key; fails (KeyNotFoundError) when there is none.
    virtual std::string GetConfigOf(const std::string& key) = 0;
    // One JSON array text joining the arrays stored under every key that starts with `key`.
    virtual std::string GetMultiConfigOf(const std::string& key) = 0;
};

}  // namespace Vorn::Configs
