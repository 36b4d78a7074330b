// The serialization versions of this run.
#pragma once

#include <cstdint>

namespace Vorn::Saves {

// Read once from the SerializationVersion asset on first use and fixed for the run.
// Thread-safe. NOTE: when the asset cannot be loaded (the module check reports it), the
// values of a newly made asset (8 and 8) are used and an error is logged once, so that saves
// keep working.
class Serialization {
public:
    static std::int32_t CurrentVersion();
    static std::int32_t MinimumVersion();
};

}  // namespace Vorn::Saves
