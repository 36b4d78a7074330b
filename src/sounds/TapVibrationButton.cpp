// Vibration buttons.
#include "src/sounds/TapVibrationButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Vorn::Sound {

// Hooks a button's click to the Vibrate of the derived class, from Awake until OnDestroy.
// Injection has to precede the first click, because gameSounds() dereferences its pointer
// unchecked.
void TapVibrationButton::Inject(Eng::Injector& injector) { gameSounds_ = injector.Resolve<GameSounds>(); }

void TapVibrationButton::Awake() {
    button_ = GetComponent<Eng::Button>();
    if (!button_) {
        Eng::Log::Error("The vibration button on '" + gameObject().name() + "' has no button");
        return;
    }
    Eng::Ref<TapVibrationButton> self(this);
    listener_ = button_->onClick().AddListener([self] {
        if (TapVibrationButton* s = self.Get()) s->Vibrate();
    });
}

void TapVibrationButton::OnDestroy() {
    // Skipped when the button is already gone or Awake found none.
    if (Eng::Button* b = button_.Get(); b && listener_) b->onClick().RemoveListener(listener_);
}

}  // namespace Vorn::Sound
