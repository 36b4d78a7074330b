// Switches its object off as soon as the game runs (helpers that only the editor shows).
#pragma once

#include "engine/core/Component.h"

namespace Vorn::Core {

class DisableOnPlayMode : public Eng::Component {
public:
    void Awake() override;
};

}  // namespace Vorn::Core
