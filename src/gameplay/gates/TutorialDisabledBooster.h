// A booster slot of the tutorial that keeps its template content.
#pragma once

#include "src/gameplay/gates/BoosterView.h"

namespace Halvren::Mobrush::Gates {

// Whatever is placed on it is ignored (the gate still counts the slot as taken): the tutorial
// level shows what it was made with.
class TutorialDisabledBooster final : public BoosterView {
public:
    void UpdateBoosterView(Choices::Operation, std::int32_t) override {}
};

}  // namespace Halvren::Mobrush::Gates
