// What an editor would have made for the crowd gameplay: the crowd and unit templates, the
// death effects, the gate parts, the finish, the choice panel, the bot's timer and the
// tutorial (its level component with the stop line, its view and the hand pointer).
#pragma once

#include <cstdint>
#include <string>

#include "src/gameplay/choices/Operation.h"

namespace Eng {
class GameObject;
class Transform;
}  // namespace Eng

namespace Halvren::Mobrush::Assembly {
class FinishScene;
class MobrushLevel;
}
namespace Halvren::Mobrush::Gates {
class GateView;
}
namespace Halvren::Mobrush::Panel {
class ChoicesPanelView;
}
namespace Halvren::Mobrush::Makers {
class BotDecisionTimer;
}
namespace Halvren::Mobrush::Tutorial {
class TutorialLevel;
class TutorialView;
}

namespace Mobrush::Content::Gameplay {

// Registered template paths (the template settings asset names the crowd and unit ones).
inline constexpr const char* kPlayerCrowd = "Gameplay/Crowds/Player";
inline constexpr const char* kBotCrowd = "Gameplay/Crowds/Bot";
inline constexpr const char* kPlayerUnit = "Gameplay/Units/PlayerUnit";
inline constexpr const char* kBotUnit = "Gameplay/Units/BotUnit";
inline constexpr const char* kSplash = "Gameplay/Effects/Splash";
inline constexpr const char* kStain = "Gameplay/Effects/Stain";
inline constexpr const char* kGate = "Gameplay/Gates/Gate";
inline constexpr const char* kBoosterPair = "Gameplay/Gates/BoosterPair";
inline constexpr const char* kBoosterSlot = "Gameplay/Gates/BoosterSlot";
inline constexpr const char* kFinish = "Gameplay/Finish";
inline constexpr const char* kChoicePair = "Gameplay/UI/ChoicePair";
inline constexpr const char* kTutorialHand = "Gameplay/UI/TutorialHand";

// Registers every template above (process-wide; registering again replaces them) and names
// the crowds' physics layers with their matrix.
void RegisterGameplayTemplates();

// One booster slot as an area description gives it: its operation and value until a choice
// is written, and whether it is a tutorial slot that keeps them whatever is placed.
struct SlotContent {
    Halvren::Mobrush::Choices::Operation operation = Halvren::Mobrush::Choices::Operation::Plus;
    std::int32_t value = 1;
    bool tutorialDisabled = false;
};

// The four slots of a gate: the player's lane (x -3.8 to -0.2) and the bot's (0.2 to 3.8),
// each with its positive slot on the left half and its negative slot on the right half.
struct GateContent {
    SlotContent playerPositive{Halvren::Mobrush::Choices::Operation::Plus, 5};
    SlotContent playerNegative{Halvren::Mobrush::Choices::Operation::Subtract, 5};
    SlotContent botPositive{Halvren::Mobrush::Choices::Operation::Plus, 5};
    SlotContent botNegative{Halvren::Mobrush::Choices::Operation::Subtract, 5};
};

// Builders, for template and area builders (the tree they fill is injected when it is
// instantiated or its scene loads). They hang the gameplay on the named places of a level
// area (LevelBased::AreaLayout) where those exist and make the missing ones, so the same
// builders fit an area built from its description and make a gate or finish of their own.
//
// A gate on the gate place `gate` ("Gate <i>" of an area, or an empty object): its GateView
// with two booster pairs on "PlayerBoosterPair" (x = -2) and "BotBoosterPair" (x = +2), each
// a thin trigger box across its 3.6 wide lane and the slots "PositiveSlot" (left half) and
// "NegativeSlot" (right half), each with its "Panel" (translucent green or red), an
// "OtherPanel" of the other colour (off), its "Label" (large white text of the template
// content) and a gentle pulse.
Halvren::Mobrush::Gates::GateView& FitGate(Eng::GameObject& gate, const GateContent& content);
// The level view of an area: MobrushLevel on `areaRoot` with the placeholders
// "PlayerPlaceholder" and "BotPlaceholder" (made at x = -2 and +2 when missing) and the gate
// container on "Gates". Call UpdateGatesList on the container once the gates are fitted.
Halvren::Mobrush::Assembly::MobrushLevel& AddLevelView(Eng::GameObject& areaRoot);
// The finish on the finish place ("Finish" of an area): its trigger across both lanes and
// the end points "PlayerEndPoint" and "BotEndPoint" (made at x = -1 and +1, 3 further on,
// when missing).
Halvren::Mobrush::Assembly::FinishScene& FitFinish(Eng::GameObject& finishPlace);
// The same on a "Finish" place at `z` of `areaRoot` (made when missing).
Halvren::Mobrush::Assembly::FinishScene& AddFinish(Eng::GameObject& areaRoot, float z);
// The gameplay of a level area built from its description (its root carries the
// LevelBased::AreaLayout): the level view, every gate fitted with the slots its description
// gives, the gate list in fill order, the finish on its place and, on the tutorial area, the
// tutorial with its stop line. Throws
// std::invalid_argument naming the area when the root has no layout or its description
// names no known operation.
Halvren::Mobrush::Assembly::MobrushLevel& FitLevelArea(Eng::GameObject& areaRoot);
// The choice panel "Panel" under `place`, a canvas rectangle whose bottom is the screen's
// (the game window's "ChoicesPanel" band, or the window itself): 1175 x 400 canvas units
// anchored at the bottom centre, hidden below the screen until it starts.
Halvren::Mobrush::Panel::ChoicesPanelView& AddChoicesPanel(Eng::GameObject& place);
// The bot's decision timer with its Timer, set from "Settings/TimerSettingsData" ({"maxTime":
// seconds, "randomPercent": 0 to 1}); the defaults 1 and 0.5 when the asset is missing.
Halvren::Mobrush::Makers::BotDecisionTimer& AddBotDecisionTimer(Eng::GameObject& parent);
// The tutorial on the tutorial area's root, for its level view `level`: its stop line a
// trigger across both lanes on the "StopLine" place (made at `stopLineZ` when missing), the
// crowds slowed to 0.35 of their speed 1 s of real time after the level starts.
Halvren::Mobrush::Tutorial::TutorialLevel& AddTutorialLevel(Eng::GameObject& areaRoot,
                                                           Halvren::Mobrush::Assembly::MobrushLevel& level,
                                                           float stopLineZ);
// The tutorial's view on `place` (the game window's "Tutorial" band: the whole safe area,
// drawn over the choice panel; given a stretched rectangle when it has none), pointing at the
// buttons of `panel` with the hand pointer: a white glove whose fingertip is the pointer's
// position, tapping gently.
Halvren::Mobrush::Tutorial::TutorialView& AddTutorialView(Eng::GameObject& place,
                                                         Halvren::Mobrush::Panel::ChoicesPanelView& panel);

}  // namespace Mobrush::Content::Gameplay
