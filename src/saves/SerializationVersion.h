// The settings asset that holds the current and the minimum serialization version.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Vorn::Saves {

// Loaded from "Settings/SerializationVersion"; a newly made asset holds 8 and 8.
struct SerializationVersion {
    static constexpr const char* ResourcePath = "Settings/SerializationVersion";

    std::int32_t currentVersion = 8;
    std::int32_t minimumVersion = 8;

    // The asset, or nullopt when it is missing or is not an object of two integers.
    static std::optional<SerializationVersion> Load();

    // The save module's self-check texts for a loaded (or missing) asset, in order.
    static std::vector<std::string> FindErrors(const std::optional<SerializationVersion>& asset);
};

}  // namespace Vorn::Saves
