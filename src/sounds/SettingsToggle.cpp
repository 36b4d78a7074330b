// Settings toggles.
#include "src/sounds/SettingsToggle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Vorn::Sound {

// Links a toggle to one stored setting, with the subclass supplying the service, Read and Write.
// Injection has to come before Start, which already reads through that service.
void SettingsToggle::Inject(Eng::Injector& injector) {
    bus_ = injector.Resolve<Eng::SignalBus>();
    InjectService(injector);
}

void SettingsToggle::Awake() {
    toggle_ = GetComponent<Eng::Toggle>();
    if (!toggle_) Eng::Log::Error("The settings toggle on '" + gameObject().name() + "' has no toggle");
}

void SettingsToggle::Start() {
    Eng::Toggle* toggle = toggle_.Get();
    if (!toggle) return;
    const bool state = Read();
    // Shown before the listener is added, so the initial display writes nothing back.
    toggle->SetIsOnWithoutNotify(inverted ? !state : state);
    Eng::Ref<SettingsToggle> self(this);
    listener_ = toggle->onValueChanged().AddListener([self](bool isOn) {
        if (SettingsToggle* s = self.Get()) s->OnToggle(isOn);
    });
}

void SettingsToggle::OnDestroy() {
    if (Eng::Toggle* toggle = toggle_.Get(); toggle && listener_) toggle->onValueChanged().RemoveListener(listener_);
}

void SettingsToggle::OnToggle(bool isOn) {
    // Inverting again recovers the setting: an inverted toggle switched on gives false, so the
    // setting is written as off.
    const bool setting = inverted ? !isOn : isOn;
    Write(setting);
    bus_->Fire(SettingsChanged{Type(), setting});
}

}  // namespace Vorn::Sound
