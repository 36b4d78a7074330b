// Tap sounds on buttons and toggles.
#include "src/sounds/TapSound.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Vorn::Sound {

// Forwards button clicks and toggle changes to GameSounds. Injection must come before the first
// tap, as PlayTap uses gameSounds_ unchecked. Start adds the listener and OnDestroy takes it off
// again.
void TapSound::Inject(Eng::Injector& injector) { gameSounds_ = injector.Resolve<GameSounds>(); }

void TapSound::PlayTap() { gameSounds_->Tap(overrideSound ? &*overrideSound : nullptr); }

void TapSoundButton::Start() {
    button_ = GetComponent<Eng::Button>();
    if (!button_) {
        Eng::Log::Error("The tap sound on '" + gameObject().name() + "' has no button");
        return;
    }
    // The listener captures a Ref instead of `this`, so a click that comes after this component is
    // gone finds null and does nothing.
    Eng::Ref<TapSoundButton> self(this);
    listener_ = button_->onClick().AddListener([self] {
        if (TapSoundButton* s = self.Get()) s->PlayTap();
    });
}

void TapSoundButton::OnDestroy() {
    if (Eng::Button* b = button_.Get(); b && listener_) b->onClick().RemoveListener(listener_);
}

void TapSoundToggle::Start() {
    toggle_ = GetComponent<Eng::Toggle>();
    if (!toggle_) {
        Eng::Log::Error("The tap sound on '" + gameObject().name() + "' has no toggle");
        return;
    }
    Eng::Ref<TapSoundToggle> self(this);
    listener_ = toggle_->onValueChanged().AddListener([self](bool) {
        if (TapSoundToggle* s = self.Get()) s->PlayTap();
    });
}

void TapSoundToggle::OnDestroy() {
    // The toggle may be gone already, and without one Start never set listener_.
    if (Eng::Toggle* t = toggle_.Get(); t && listener_) t->onValueChanged().RemoveListener(listener_);
}

}  // namespace Vorn::Sound
