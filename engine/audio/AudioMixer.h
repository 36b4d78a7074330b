// The audio mixer: a tree of groups whose volumes are set in decibels through named, exposed
// parameters ("music", "sound"), loaded from a mixer asset.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Eng::Audio {

// The quietest level a group can have: at or below it the group is silent (gain 0), so
// "off" is exactly silent rather than a whisper 80 dB down.
inline constexpr float kSilenceDecibels = -80.0f;
// The loudest a group may be set to; higher settings are taken as this.
inline constexpr float kMaxDecibels = 20.0f;

// 10^(dB / 20), 0 at or below kSilenceDecibels (NaN counts as silence), capped at kMaxDecibels.
float DecibelsToGain(float decibels);
// The inverse: kSilenceDecibels for a gain of 10^-4 or less.
float GainToDecibels(float gain);

struct AudioMixerGroupDef {
    std::string name;
    std::string parent;    // empty for the root group
    float volume = 0.0f;   // dB
};

struct AudioMixerDef {
    std::string name;
    // The first group is the root; every other names a group listed before it as its parent.
    std::vector<AudioMixerGroupDef> groups;
    // Exposed parameter name -> the group whose volume it sets.
    std::vector<std::pair<std::string, std::string>> exposed;
};

// The structure (groups, parents, exposed names) is fixed when the mixer is made; only the
// volumes change, and they are atomics: the main thread sets them while the output thread
// reads them for every block it mixes. A voice routed to a group is heard at its own volume
// times the gain of its group and of every group above it.
class AudioMixer {
public:
    // Throws std::invalid_argument for a mixer without groups, a duplicate group name, a
    // parent that is not listed before its child, or a parameter naming no group.
    explicit AudioMixer(const AudioMixerDef& def);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // The asset form: {"groups": [{"name": "Master"}, {"name": "Music", "parent": "Master",
    // "volume": 0}], "exposed": {"music": "Music"}}. Throws std::invalid_argument (or
    // nlohmann's errors) for a malformed asset.
    static std::shared_ptr<AudioMixer> FromJson(std::string name, const nlohmann::json& asset);

    const std::string& name() const { return name_; }

    // Sets an exposed parameter in dB; false (and nothing changes) when there is no such
    // parameter. Any thread.
    bool SetFloat(std::string_view parameter, float decibels);
    // The parameter's value in dB, or nullopt when there is no such parameter.
    std::optional<float> GetFloat(std::string_view parameter) const;
    std::vector<std::string> exposedParameters() const;

    std::size_t groupCount() const { return groups_.size(); }
    // The index of the group named `name` ("Music"), or nullopt.
    std::optional<int> FindGroup(std::string_view name) const;
    const std::string& groupName(int group) const { return groups_.at(static_cast<std::size_t>(group)).name; }
    // The gain of `group` times the gains of the groups above it. Any thread.
    float EffectiveGain(int group) const;

private:
    struct Group {
        std::string name;
        int parent = -1;
    };
    std::optional<int> FindParameter(std::string_view parameter) const;

    std::string name_;
    std::vector<Group> groups_;
    std::unique_ptr<std::atomic<float>[]> volumes_;  // dB, one per group
    std::vector<std::pair<std::string, int>> exposed_;
};

// Where an audio source sends its sound: a group of a mixer. An empty one plays straight to
// the output at the source's own volume.
struct AudioMixerGroup {
    std::shared_ptr<const AudioMixer> mixer;
    int index = -1;

    explicit operator bool() const { return mixer && index >= 0; }
    // The group `groupName` of `mixer`, or an empty one when either is missing.
    static AudioMixerGroup Of(std::shared_ptr<const AudioMixer> mixer, std::string_view groupName);
};

}  // namespace Eng::Audio
