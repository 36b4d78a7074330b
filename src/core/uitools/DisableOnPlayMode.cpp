// Deactivating editor-only helpers.
#include "src/core/uitools/DisableOnPlayMode.h"

#include "engine/core/GameObject.h"

namespace Vorn::Core {

void DisableOnPlayMode::Awake() { gameObject().SetActive(false); }

}  // namespace Vorn::Core
