// Toggles that show and switch the player's sound, music and vibration settings.
#pragma once

#include <memory>

#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEvent.h"
#include "src/sounds/ISounds.h"
#include "src/sounds/IVibrations.h"
#include "src/sounds/SettingsType.h"

namespace Vorn::Sound {

// On an object with a Toggle. When it starts, the toggle shows the setting (the opposite when
// `inverted`, the default: the toggle is then a "mute" switch, on while the setting is off)
// without notifying anyone; from then on every change of the toggle writes the setting (again
// inverted when `inverted`) and fires SettingsChanged with the type and the new setting.
class SettingsToggle : public Eng::Component, public Eng::IInjectable {
public:
    bool inverted = true;

    virtual SettingsType Type() const = 0;

    void Inject(Eng::Injector& injector) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

protected:
    virtual bool Read() const = 0;
    virtual void Write(bool value) = 0;
    virtual void InjectService(Eng::Injector& injector) = 0;

private:
    void OnToggle(bool isOn);

    std::shared_ptr<Eng::SignalBus> bus_;
    Eng::Ref<Eng::Toggle> toggle_;
    Eng::ListenerId listener_;
};

// ISounds.MusicEnabled.
class MusicSettingsToggle : public SettingsToggle {
public:
    SettingsType Type() const override { return SettingsType::Music; }

protected:
    bool Read() const override { return sounds_->MusicEnabled(); }
    void Write(bool value) override { sounds_->SetMusicEnabled(value); }
    void InjectService(Eng::Injector& injector) override { sounds_ = injector.Resolve<ISounds>(); }

private:
    std::shared_ptr<ISounds> sounds_;
};

// ISounds.SoundsEnabled.
class SoundSettingsToggle : public SettingsToggle {
public:
    SettingsType Type() const override { return SettingsType::Sound; }

protected:
    bool Read() const override { return sounds_->SoundsEnabled(); }
    void Write(bool value) override { sounds_->SetSoundsEnabled(value); }
    void InjectService(Eng::Injector& injector) override { sounds_ = injector.Resolve<ISounds>(); }

private:
    std::shared_ptr<ISounds> sounds_;
};

// IVibrations.Enabled.
class VibroSettingsToggle : public SettingsToggle {
public:
    SettingsType Type() const override { return SettingsType::Vibration; }

protected:
    bool Read() const override { return vibrations_->Enabled(); }
    void Write(bool value) override { vibrations_->SetEnabled(value); }
    void InjectService(Eng::Injector& injector) override { vibrations_ = injector.Resolve<IVibrations>(); }

private:
    std::shared_ptr<IVibrations> vibrations_;
};

}  // namespace Vorn::Sound
