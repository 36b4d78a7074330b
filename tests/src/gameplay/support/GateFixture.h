// Gates for the gameplay tests: a gate template across both lanes (x -3.8..-0.2 for the
// player, 0.2..3.8 for the bot), each pair a thin trigger with a positive and a negative slot.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/WorldText.h"
#include "src/core/physics/TriggerSource.h"
#include "src/gameplay/gates/BoosterApplier.h"
#include "src/gameplay/gates/BoosterPair.h"
#include "src/gameplay/gates/BoosterUI.h"
#include "src/gameplay/gates/BoosterView.h"
#include "src/gameplay/gates/Gate.h"
#include "src/gameplay/gates/GateView.h"
#include "src/gameplay/gates/TutorialDisabledBooster.h"
#include "src/sounds/Bump.h"
#include "tests/src/gameplay/support/GameplayWorld.h"

namespace Halvren::Mobrush::Testing {

struct SlotContent {
    Choices::Operation operation = Choices::Operation::Plus;
    int value = 1;
    bool tutorialDisabled = false;
};

// The slots of one gate: player's positive and negative, bot's positive and negative.
struct GateContent {
    SlotContent playerPositive{Choices::Operation::Plus, 1};
    SlotContent playerNegative{Choices::Operation::Subtract, 1};
    SlotContent botPositive{Choices::Operation::Plus, 1};
    SlotContent botNegative{Choices::Operation::Subtract, 1};
};

inline Gates::BoosterView& BuildSlot(Eng::GameObject& pair, const char* name, float x, const SlotContent& content) {
    Eng::GameObject& slot = pair.CreateChild(name);
    slot.transform().SetLocalPosition({x, 1.0f, 0.0f});
    Gates::BoosterView& view = content.tutorialDisabled ? slot.AddComponent<Gates::TutorialDisabledBooster>()
                                                        : slot.AddComponent<Gates::BoosterView>();
    view.SetTemplateContent(content.operation, content.value);
    auto& ui = slot.AddComponent<Gates::BoosterUI>();
    ui.positive = slot.CreateChild("Positive");
    ui.negative = slot.CreateChild("Negative");
    Eng::GameObject& label = slot.CreateChild("Label");
    auto& text = label.AddComponent<Eng::WorldText>();
    text.SetText("template");
    ui.value = text;
    ui.scaleAnimation = slot.AddComponent<Vorn::Sound::Bump>();
    view.boosterUI = ui;
    return view;
}

inline Gates::BoosterPair& BuildPair(Eng::GameObject& gate, const char* name, float x, const SlotContent& positive,
                                     const SlotContent& negative) {
    Eng::GameObject& pairObject = gate.CreateChild(name);
    pairObject.transform().SetLocalPosition({x, 0.0f, 0.0f});
    auto& pair = pairObject.AddComponent<Gates::BoosterPair>();
    Eng::GameObject& trigger = pairObject.CreateChild("Trigger");
    auto& box = trigger.AddComponent<Eng::BoxCollider>();
    box.SetSize({3.6f, 1.0f, 0.3f});
    box.SetIsTrigger(true);
    pair.triggerSource = trigger.AddComponent<Vorn::Core::TriggerSource>();
    pair.positiveBooster = BuildSlot(pairObject, "Positive", -0.9f, positive);
    pair.negativeBooster = BuildSlot(pairObject, "Negative", 0.9f, negative);
    return pair;
}

inline void BuildGate(Eng::GameObject& root, const GateContent& content) {
    auto& view = root.AddComponent<Gates::GateView>();
    view.playerBoosterPair = BuildPair(root, "PlayerPair", -2.0f, content.playerPositive, content.playerNegative);
    view.botBoosterPair = BuildPair(root, "BotPair", 2.0f, content.botPositive, content.botNegative);
}

// A gate made from a template at z, with its components injected.
inline Gates::GateView& PlaceGate(float z, const GateContent& content = {}, Eng::Transform* parent = nullptr) {
    const std::string path = "Test/Gameplay/Gate";
    Eng::Templates::Register(path, [content](Eng::GameObject& root) { BuildGate(root, content); });
    Eng::GameObject& gate = Eng::Instantiate(path, parent);
    gate.transform().SetPosition({0.0f, 0.0f, z});
    return *gate.GetComponent<Gates::GateView>();
}

inline void BindGates(GameplayWorld& world) {
    world.container->Bind<Gates::Gate>().AsTransient();
    world.container->BindInterfacesAndSelfTo<Gates::BoosterApplier>().AsSingle();
}

}  // namespace Halvren::Mobrush::Testing
