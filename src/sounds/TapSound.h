// Buttons and toggles that play the game's tap (sound and haptic) when used.
#pragma once

#include <memory>
#include <optional>

#include "engine/di/Container.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEvent.h"
#include "src/sounds/GameSounds.h"

namespace Vorn::Sound {

// Calls GameSounds.Tap with `overrideSound` (the settings' tap sound when it is empty).
class TapSound : public Eng::Component, public Eng::IInjectable {
public:
    std::optional<Audio> overrideSound;

    void Inject(Eng::Injector& injector) override;

protected:
    void PlayTap();

private:
    std::shared_ptr<GameSounds> gameSounds_;
};

// On an object with a Button: a tap for every click.
class TapSoundButton : public TapSound {
public:
    void Start() override;
    void OnDestroy() override;

private:
    Eng::Ref<Eng::Button> button_;
    Eng::ListenerId listener_;
};

// On an object with a Toggle: a tap for every change, on or off.
class TapSoundToggle : public TapSound {
public:
    void Start() override;
    void OnDestroy() override;

private:
    Eng::Ref<Eng::Toggle> toggle_;
    Eng::ListenerId listener_;
};

}  // namespace Vorn::Sound
