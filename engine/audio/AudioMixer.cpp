// Mixer groups, exposed parameters and decibels.
#include "engine/audio/AudioMixer.h"

#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace Eng::Audio {

// Converts between decibels and gain, and builds and reads a mixer's tree of groups. The
// constructor checks a definition, which FromJson can fill from an asset, and stores each parent
// as an index lower than its child's. SetFloat and GetFloat resolve a parameter name to a group
// index and touch that group's atomic level, kept in decibels. EffectiveGain reads the same
// levels, turning them into gains as it climbs to the root.
float DecibelsToGain(float decibels) {
    // Written as a negated "greater than" so that NaN, which fails every comparison, lands here
    // too.
    if (!(decibels > kSilenceDecibels)) return 0.0f;
    return std::pow(10.0f, std::min(decibels, kMaxDecibels) / 20.0f);
}

float GainToDecibels(float gain) {
    if (!(gain > 1e-4f)) return kSilenceDecibels;
    return std::min(20.0f * std::log10(gain), kMaxDecibels);
}

AudioMixer::AudioMixer(const AudioMixerDef& def) : name_(def.name) {
    if (def.groups.empty()) throw std::invalid_argument("the mixer '" + name_ + "' has no groups");
    volumes_ = std::make_unique<std::atomic<float>[]>(def.groups.size());
    // groups_ grows as the loop runs, so FindGroup sees just the groups before this one. That one
    // lookup catches duplicates, forward references and a group naming itself as parent, and it
    // rules out cycles.
    for (std::size_t i = 0; i < def.groups.size(); ++i) {
        const auto& g = def.groups[i];
        if (FindGroup(g.name))
            throw std::invalid_argument("the mixer '" + name_ + "' has two groups named '" + g.name + "'");
        int parent = -1;
        if (i > 0) {
            auto found = FindGroup(g.parent);
            if (!found)
                throw std::invalid_argument("the group '" + g.name + "' of the mixer '" + name_ +
                                            "' names the parent '" + g.parent + "', which is not listed before it");
            parent = *found;
        } else if (!g.parent.empty()) {
            throw std::invalid_argument("the first group of the mixer '" + name_ + "' is its root and has no parent");
        }
        groups_.push_back({g.name, parent});
        // Stored as given; the cap is applied on conversion. A level of 30 reads back as 30 but
        // sounds like 20, a gain of 10.
        volumes_[i].store(g.volume);
    }
    // Resolved once to indices, after all groups exist. Two parameters may share a group, but a
    // parameter name may appear once.
    for (const auto& [parameter, groupName] : def.exposed) {
        auto group = FindGroup(groupName);
        if (!group)
            throw std::invalid_argument("the parameter '" + parameter + "' of the mixer '" + name_ +
                                        "' names no group ('" + groupName + "')");
        if (FindParameter(parameter))
            throw std::invalid_argument("the mixer '" + name_ + "' exposes '" + parameter + "' twice");
        exposed_.emplace_back(parameter, *group);
    }
}

std::shared_ptr<AudioMixer> AudioMixer::FromJson(std::string name, const nlohmann::json& asset) {
    AudioMixerDef def;
    def.name = std::move(name);
    // A missing "groups" or "name" throws here; a missing parent becomes the empty string, which
    // the constructor accepts for the root.
    for (const auto& g : asset.at("groups"))
        def.groups.push_back({g.at("name").get<std::string>(), g.value("parent", std::string()),
                              g.value("volume", 0.0f)});
    if (asset.contains("exposed"))
        for (const auto& [parameter, group] : asset.at("exposed").items())
            def.exposed.emplace_back(parameter, group.get<std::string>());
    return std::make_shared<AudioMixer>(def);
}

std::optional<int> AudioMixer::FindGroup(std::string_view name) const {
    for (std::size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == name) return static_cast<int>(i);
    return std::nullopt;
}

std::optional<int> AudioMixer::FindParameter(std::string_view parameter) const {
    for (const auto& [p, group] : exposed_)
        if (p == parameter) return group;
    return std::nullopt;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    auto group = FindParameter(parameter);
    if (!group) return false;
    // Relaxed order is enough because no other data is published along with the level.
    volumes_[static_cast<std::size_t>(*group)].store(decibels, std::memory_order_relaxed);
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view parameter) const {
    auto group = FindParameter(parameter);
    if (!group) return std::nullopt;
    return volumes_[static_cast<std::size_t>(*group)].load(std::memory_order_relaxed);
}

std::vector<std::string> AudioMixer::exposedParameters() const {
    std::vector<std::string> out;
    for (const auto& [p, group] : exposed_) out.push_back(p);
    return out;
}

float AudioMixer::EffectiveGain(int group) const {
    float gain = 1.0f;
    // Ends at the root, whose parent is -1. A group at -6 dB under a root at -20 dB gives about
    // 0.5 * 0.1 = 0.05; one silent group on the way makes the result 0.
    for (int g = group; g >= 0; g = groups_[static_cast<std::size_t>(g)].parent)
        gain *= DecibelsToGain(volumes_[static_cast<std::size_t>(g)].load(std::memory_order_relaxed));
    return gain;
}

AudioMixerGroup AudioMixerGroup::Of(std::shared_ptr<const AudioMixer> mixer, std::string_view groupName) {
    if (!mixer) return {};
    // The index must be found before the mixer is moved into the result.
    auto index = mixer->FindGroup(groupName);
    if (!index) return {};
    return {std::move(mixer), *index};
}

}  // namespace Eng::Audio
