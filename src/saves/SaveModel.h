// The in-memory save: its header and its records.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Clock.h"
#include "src/saves/SaveComponentInjector.h"
#include "src/saves/SaveMeta.h"

namespace Vorn::Saves {

struct SerializationHeader {
    // When the save was created, UTC. Saved as "saveDate" with millisecond precision.
    Eng::UtcTime SaveTimestamp{};
    // The serialization version the save was written with; saved as "serializationVersion".
    std::int32_t Version = 0;

    // A header of `timestamp` and the build's current serialization version.
    static SerializationHeader New(Eng::UtcTime timestamp);
};

struct SaveModel {
    SerializationHeader Header;
    // At most one record per record class, in the order they are written.
    SaveComponents Components;
    // Never written to the file.
    std::shared_ptr<const SaveMeta> Meta;
};

}  // namespace Vorn::Saves
