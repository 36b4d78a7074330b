// The sound service's object.
#include "src/sounds/SoundsView.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace Vorn::Sound {

void SoundsView::Awake() {
    if (!gameObject().parent()) Eng::DontDestroyOnLoad(gameObject());
}

}  // namespace Vorn::Sound
