// The holder of the sound settings asset.
#pragma once

#include "src/core/app/InspectorSettings.h"
#include "src/sounds/SoundData.h"

namespace Vorn::Sound {

// Loads "Settings/SoundSettingsData" when the container initialises it; a missing asset is
// logged and leaves Data() null.
class SoundSettings : public Vorn::Core::InspectorSettings<SoundSettingsData> {};

}  // namespace Vorn::Sound
