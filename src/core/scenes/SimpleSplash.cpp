// Showing and removing the splash view's object.
#include "src/core/scenes/SimpleSplash.h"

#include "engine/core/GameObject.h"

namespace Halvren::Flow {

void SimpleSplash::Show(std::function<void()>, float) { gameObject().SetActive(true); }

void SimpleSplash::Remove(std::function<void()>, float) { gameObject().SetActive(false); }

}  // namespace Halvren::Flow
