// What the running level shows, for automated checks of the page: the level's state, both
// crowds' counts, the panel's choice buttons and the gates' slots.
#pragma once

#include <nlohmann/json.hpp>

namespace Mobrush::Web {

// Null until the game's container is built. Every position is in screen pixels (origin at
// the bottom left, as the touch screen's). Main thread.
nlohmann::json InspectPlay();

}  // namespace Mobrush::Web
