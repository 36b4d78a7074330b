// The running application version and whether this launch is the first of that version.
#pragma once

#include <optional>
#include <string>

#include "engine/di/Lifecycle.h"
#include "src/configs/AppVersion.h"

namespace Vorn::Configs {

class IVersionProvider {
public:
    virtual ~IVersionProvider() = default;
    virtual AppVersion CurrentVersion() const = 0;
    virtual bool IsNewVersion() const = 0;
    // Empty gives 0.0.0; parts are split at "." and a part that is not a decimal integer
    // reads 0; a missing minor or build is 0 and parts after the third are ignored.
    virtual AppVersion ParseVersionString(const std::string& text) const = 0;
};

// Values are fixed by Initialize(), run once per launch at the container's start-up: it
// compares the running version with the one stored under "_version" by the last launch and
// stores the running one.
class VersionProvider : public IVersionProvider, public Eng::IInitializable {
public:
    static constexpr const char* Key = "_version";

    // Reads the application's version text.
    VersionProvider() = default;
    // Uses `versionText` as the application's version text.
    explicit VersionProvider(std::string versionText) : versionText_(std::move(versionText)) {}

    void Initialize() override;

    AppVersion CurrentVersion() const override { return currentVersion_; }
    bool IsNewVersion() const override { return isNewVersion_; }
    AppVersion ParseVersionString(const std::string& text) const override;

private:
    std::optional<std::string> versionText_;
    AppVersion currentVersion_;
    bool isNewVersion_ = false;
};

}  // namespace Vorn::Configs
