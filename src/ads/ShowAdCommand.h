// The game's interstitial commands: an interstitial at a level's end, when one may be shown.
#pragma once

#include <memory>
#include <string>

#include "engine/di/Container.h"
#include "src/ads/IAdEventTracker.h"
#include "src/core/flow/Command.h"
#include "src/levels/ILevelProvider.h"

namespace Halvren::Core::Advertising {

// Asks the ad service whether an interstitial may be shown at `Placement` on the current
// level and, only then, shows it and waits for it; the result is not looked at. Completes at
// once when no interstitial is ready or it is capped. No flow of this game binds them.
class ShowAdCommand : public Vorn::Core::Command {
public:
    void Inject(Eng::Injector& injector);
    Eng::Task<> Execute() override;

    virtual std::string Placement() const = 0;

private:
    std::shared_ptr<IAdvertiser> advertiser_;
    std::shared_ptr<LevelBased::ILevelProvider> levelProvider_;
};

class ShowLevelCompletedAdCommand : public ShowAdCommand {
public:
    std::string Placement() const override { return "LevelCompleted"; }
};

class ShowLevelFailedAdCommand : public ShowAdCommand {
public:
    std::string Placement() const override { return "LevelFailed"; }
};

}  // namespace Halvren::Core::Advertising
