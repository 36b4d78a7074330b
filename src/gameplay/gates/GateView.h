// One gate across both lanes.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "src/gameplay/gates/BoosterPair.h"
#include "src/gameplay/gates/Gate.h"

namespace Halvren::Mobrush::Gates {

// Receives its own Gate from the container and hands it to both booster pairs when it starts.
class GateView : public Eng::Component, public Eng::IInjectable {
public:
    // Set in the template.
    Eng::Ref<BoosterPair> playerBoosterPair;
    Eng::Ref<BoosterPair> botBoosterPair;

    void Inject(Eng::Injector& injector) override;
    void Start() override;

    // Takes the choice's slot, then writes the choice into the bot's pair when it targets the
    // bot, else into the player's.
    void SetBooster(const Choices::Choice& choice);

    const std::shared_ptr<Gate>& gate() const { return gate_; }

private:
    std::shared_ptr<Gate> gate_;
};

}  // namespace Halvren::Mobrush::Gates
