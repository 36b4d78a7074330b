// The signal the game scene fires once it is ready; the level flow starts from it.
#pragma once

namespace Halvren::Flow {

struct GameSceneLoaded {};

}  // namespace Halvren::Flow
