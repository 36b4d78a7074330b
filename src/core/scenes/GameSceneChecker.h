// The game scene's component that announces the scene is ready.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"

namespace Halvren::Flow {

// When it starts: makes "Game" the active scene, and one frame later fires GameSceneLoaded.
class GameSceneChecker : public Eng::Component, public Eng::IInjectable {
public:
    void Inject(Eng::Injector& injector) override;
    void Start() override;

private:
    std::shared_ptr<Eng::SignalBus> bus_;
};

}  // namespace Halvren::Flow
