// Places picked choices on the gates of the track.
#pragma once

#include "engine/core/Object.h"
#include "src/gameplay/choices/Choice.h"

namespace Halvren::Mobrush::Gates {

class GateView;

class IGateProvider {
public:
    virtual ~IGateProvider() = default;
    // On the first gate (in the level's order) whose slot for the choice is free: the slot is
    // taken and the choice written into the lane's booster pair. Without a free gate the
    // choice is dropped, silently.
    virtual void SetBooster(const Choices::Choice& choice) = 0;
    virtual bool TryGetAvailableGateView(const Choices::Choice& choice, Eng::Ref<GateView>& gateView) = 0;
};

}  // namespace Halvren::Mobrush::Gates
