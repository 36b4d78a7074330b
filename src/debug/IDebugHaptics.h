// What the vibration tester needs of the sound module.
#pragma once

#include <string>
#include <vector>

namespace Halvren::Shared::Debug {

// The haptics library's preset haptic types, and playing one the way the game plays its
// haptics (GameSounds.Haptic, which keeps to the player's vibration setting). The sound
// module binds it; without that binding the tester has nothing to offer. Main thread.
class IDebugHaptics {
public:
    virtual ~IDebugHaptics() = default;
    // Every preset's name, in the library's order ("None" among them).
    virtual std::vector<std::string> PresetNames() const = 0;
    // Plays the preset of that name; a name not among PresetNames() throws
    // std::invalid_argument.
    virtual void PlayPreset(const std::string& name) = 0;
};

}  // namespace Halvren::Shared::Debug
