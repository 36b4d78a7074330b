// Gates for the gameplay tests: the game's own gate (content/gameplay) made from a template at
// a given z, and the gate bindings.
#pragma once

#include <string>

#include "content/gameplay/GameplayContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "src/gameplay/gates/BoosterApplier.h"
#include "src/gameplay/gates/BoosterPair.h"
#include "src/gameplay/gates/BoosterUI.h"
#include "src/gameplay/gates/BoosterView.h"
#include "src/gameplay/gates/Gate.h"
#include "src/gameplay/gates/GateView.h"
#include "tests/src/gameplay/support/GameplayWorld.h"

namespace Halvren::Mobrush::Testing {

using ::Mobrush::Content::Gameplay::GateContent;
using ::Mobrush::Content::Gameplay::SlotContent;

// A gate made from a template at z, with its components injected.
inline Gates::GateView& PlaceGate(float z, const GateContent& content = {}) {
    const std::string path = "Test/Gameplay/Gate";
    Eng::Templates::Register(path, [content](Eng::GameObject& root) { ::Mobrush::Content::Gameplay::FitGate(root, content); });
    Eng::GameObject& gate = Eng::Instantiate(path);
    gate.transform().SetPosition({0.0f, 0.0f, z});
    return *gate.GetComponent<Gates::GateView>();
}

inline void BindGates(GameplayWorld& world) {
    world.container->Bind<Gates::Gate>().AsTransient();
    world.container->BindInterfacesAndSelfTo<Gates::BoosterApplier>().AsSingle();
}

}  // namespace Halvren::Mobrush::Testing
