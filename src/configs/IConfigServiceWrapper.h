// One source of configuration texts (built-in or remote) and the values it hands out.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Task.h"

namespace Vorn::Configs {

class IConfigValueWrapper {
public:
    virtual ~IConfigValueWrapper() = default;
    virtual const std::string& StringValue() const = 0;
};

// A text after its source's preprocessing.
class SimpleValueWrapper : public IConfigValueWrapper {
public:
    explicit SimpleValueWrapper(std::string value) : value_(std::move(value)) {}
    const std::string& StringValue() const override { return value_; }

private:
    std::string value_;
};

// A remote text after its source's preprocessing.
class ConfigValueWrapper : public IConfigValueWrapper {
public:
    explicit ConfigValueWrapper(std::string value) : value_(std::move(value)) {}
    const std::string& StringValue() const override { return value_; }

private:
    std::string value_;
};

// Both sources are asked with an empty namespace throughout.
class IConfigServiceWrapper {
public:
    virtual ~IConfigServiceWrapper() = default;
    // Starts fetching; the task ends when the fetch has, in whatever state.
    virtual Eng::Task<> FetchAsync() = 0;
    // Makes the fetched values current.
    virtual bool ApplyFetched() = 0;
    virtual std::vector<std::string> GetKeys(const std::string& configNamespace) = 0;
    virtual std::unique_ptr<IConfigValueWrapper> GetValue(const std::string& key,
                                                          const std::string& configNamespace) = 0;
    // Writes a fetch failure to the log.
    virtual void LogExceptionDetails(const std::exception& exception) = 0;
};

// Configuration texts write line breaks as "<NEWLINE>"; the sources hand them out as CR LF.
std::string ReplaceNewlineMarkers(const std::string& text);

}  // namespace Vorn::Configs
