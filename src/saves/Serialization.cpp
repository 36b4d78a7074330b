// Reads the serialization versions once per run.
#include "src/saves/Serialization.h"

#include <mutex>

#include "engine/core/Log.h"
#include "src/saves/SerializationVersion.h"

namespace Vorn::Saves {

namespace {

// Loads the version asset on the first call and returns the same static object from then on.
// call_once makes concurrent first callers wait until the values are set, so they are read only
// after the single write. When loading fails, the default-constructed values stay in place.
const SerializationVersion& Versions() {
    static std::once_flag once;
    static SerializationVersion versions;
    std::call_once(once, [] {
        if (auto asset = SerializationVersion::Load()) {
            versions = *asset;
        } else {
            Eng::Log::Error(std::string("Could not load ") + SerializationVersion::ResourcePath +
                            ", using serialization versions 8 and 8");
        }
    });
    return versions;
}

}  // namespace

std::int32_t Serialization::CurrentVersion() { return Versions().currentVersion; }
std::int32_t Serialization::MinimumVersion() { return Versions().minimumVersion; }

}  // namespace Vorn::Saves
