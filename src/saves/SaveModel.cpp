// New save headers.
#include "src/saves/SaveModel.h"

#include "src/saves/Serialization.h"

namespace Vorn::Saves {

// Fills both header fields, taking the time from the caller instead of reading a clock.
SerializationHeader SerializationHeader::New(Eng::UtcTime timestamp) {
    return SerializationHeader{timestamp, Serialization::CurrentVersion()};
}

}  // namespace Vorn::Saves
