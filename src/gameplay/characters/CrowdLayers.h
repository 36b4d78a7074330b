// The physics layers of the crowds and who meets whom.
#pragma once

#include "src/levels/Character.h"

namespace Halvren::Mobrush::Characters {

// Layers by name (engine/core/Layers.h), at fixed indices:
//   "Crowd"             the group colliders; they meet only "Default", where the gates, the
//                       finish and any other track trigger live, so that a crowd passes a
//                       trigger once, whatever its number of units
//   "Unit"              the units' bodies; they meet only each other
//   "PlayerHitTrigger"  the hit triggers of the player's units; they meet only "BotBitTrigger"
//   "BotBitTrigger"     the hit triggers of the bot's units; they meet only "PlayerHitTrigger"
// So each hit trigger meets only the other crowd's units (by their hit triggers), never its own
// crowd, a gate or the finish.
namespace CrowdLayers {

inline constexpr int kCrowd = 8;
inline constexpr int kUnit = 9;
inline constexpr int kPlayerHitTrigger = 10;
inline constexpr int kBotHitTrigger = 11;

inline constexpr const char* kCrowdName = "Crowd";
inline constexpr const char* kUnitName = "Unit";
inline constexpr const char* kPlayerHitTriggerName = "PlayerHitTrigger";
inline constexpr const char* kBotHitTriggerName = "BotBitTrigger";

// Names the four layers and sets the matrix above. Settings already as wanted are left
// alone, so calling it again costs the running physics nothing. Main thread.
void Setup();

// The name of the layer a crowd's hit triggers go to.
const char* HitTriggerLayerName(CharacterType type);

}  // namespace CrowdLayers

}  // namespace Halvren::Mobrush::Characters
