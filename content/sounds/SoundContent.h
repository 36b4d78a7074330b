// The sound service's template and the sound, music and vibration toggles.
#pragma once

namespace Eng {
class GameObject;
}

namespace Mobrush::Content {

// The resource path of the mixer asset both the music and the sound effects play through.
inline constexpr const char* kGameMixer = "Audio/GameMixer";

// Registers the template "Sounds": the SoundsView with the game's mixer, its music source
// (looping, routed to the mixer's "Music" group) and the template of one sound effect (a
// SoundObject with a source routed to "Sound").
void RegisterSoundTemplates();

// Fills `parent` (a rectangle in a UI canvas, such as a corner of the home window) with the
// three toggles in a row, sharing its width: "Sound", "Music" and "Vibration". Each is a mute switch: on (its
// red "OFF" shown) while its setting is off. Every change plays the tap. The toggles are
// injected with the window they are part of; built inside an already instantiated tree, the
// caller injects them.
void BuildSoundToggles(Eng::GameObject& parent);

}  // namespace Mobrush::Content
