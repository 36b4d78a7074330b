// The root component of a level area, and the named places the gameplay fills on it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "src/levels/AreaDescription.h"

namespace Halvren::LevelBased {

// On the root of every area template, stored as the template "Levels/Generated/" + areaId.
// The root object is named after `areaId`.
class AreaTemplate : public Eng::Component {
public:
    // The folder of the area templates, and the path of one.
    static constexpr std::string_view kFolder = "Levels/Generated";
    static std::string PathOf(std::string_view areaId);

    std::string areaId;
    const std::string& AreaId() const { return areaId; }
};

// Beside AreaTemplate on an area's root: where things are, for the gameplay to hang its
// components on, and the description the area was built from. Every place is a named child
// object with its pose set, so that a gameplay component added to it (or found there by
// name) stands where the designer put it. In the area's own coordinates (crowds run along +z,
// the player's lane at x = -2, the bot's at x = +2):
//   "PlayerPlaceholder", "BotPlaceholder"   (-2, 0, 0) and (2, 0, 0): the crowds spawn here
//   "Gates"                                 where the gates hang (the gate container goes on
//                                           it); its children in fill order:
//     "Gate <i>"                            at (0, 0, gates[i].z), across both lanes
//       "PlayerBoosterPair", "BotBoosterPair"   at x = -2 and x = 2; a pair's trigger spans its
//                                               lane, 3.6 wide (x in [-1.8, 1.8] locally)
//         "PositiveSlot", "NegativeSlot"        the left and right half of the lane, each with
//                                               its "Panel" (an Eng::GlowPanel) and "Label" (a
//                                               world text) showing the slot's template content;
//                                               the slot carries an Eng::PanelPulse: call
//                                               SetPulsing(false) once a choice is written into
//                                               it, FlashAndPop() when a choice lands and when a
//                                               crowd runs through
//   "Finish"                                at (0, 0, finishZ), across both lanes (the finish
//                                           trigger goes on it)
//     "PlayerEndPoint", "BotEndPoint"       where each crowd turns in
//   "StopLine"                              the tutorial's stop line (tutorial area only)
// The root takes the level's own components (the level view, the tutorial). Gates()[i] and
// description->gates[i] describe the same gate.
class AreaLayout : public Eng::Component {
public:
    // Names of the places.
    static constexpr const char* kPlayerPlaceholder = "PlayerPlaceholder";
    static constexpr const char* kBotPlaceholder = "BotPlaceholder";
    static constexpr const char* kGates = "Gates";
    static constexpr const char* kPlayerBoosterPair = "PlayerBoosterPair";
    static constexpr const char* kBotBoosterPair = "BotBoosterPair";
    static constexpr const char* kPositiveSlot = "PositiveSlot";
    static constexpr const char* kNegativeSlot = "NegativeSlot";
    static constexpr const char* kFinish = "Finish";
    static constexpr const char* kPlayerEndPoint = "PlayerEndPoint";
    static constexpr const char* kBotEndPoint = "BotEndPoint";
    static constexpr const char* kStopLine = "StopLine";
    static std::string GateName(std::size_t index);

    // Set when the area is built.
    std::shared_ptr<const AreaDescription> description;

    // The places of this instance, found by name below the component's object; null when an
    // area does not have one (only the tutorial area has a stop line).
    Eng::GameObject* PlayerPlaceholder() const;
    Eng::GameObject* BotPlaceholder() const;
    Eng::GameObject* GatesObject() const;
    // The gate objects in fill order.
    std::vector<Eng::GameObject*> Gates() const;
    Eng::GameObject* Finish() const;
    Eng::GameObject* PlayerEndPoint() const;
    Eng::GameObject* BotEndPoint() const;
    Eng::GameObject* StopLine() const;
};

}  // namespace Halvren::LevelBased
