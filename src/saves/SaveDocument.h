// The save document type, its date-time form and the serializer rules every record shares.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"

namespace Vorn::Saves {

// Member order is part of the format ("header" first, then the records in list order), so
// the document keeps members in insertion order.
using SaveDocument = nlohmann::ordered_json;

// A date-time travels through the document as {"$date": "2024-05-01T10:00:00.000Z"}, the
// relaxed Extended JSON form (years before 1970 or after 9999 as
// {"$date": {"$numberLong": "<milliseconds>"}}). The BSON codec turns exactly this shape
// into a UTC date-time element and back, so precision is one millisecond.
namespace SaveDateTime {

SaveDocument ToDocument(Eng::UtcTime time);
SaveDocument FromUnixMillisecondsToDocument(std::int64_t milliseconds);
// True for the {"$date": ...} wrapper.
bool IsDateTime(const SaveDocument& value);
// Milliseconds since 1970 of the wrapper, of an ISO-8601 text (what text documents carry)
// or of a plain integer. Throws std::invalid_argument for anything else.
std::int64_t ToUnixMilliseconds(const SaveDocument& value);
// As above, as a time point. Throws std::out_of_range beyond what Eng::UtcTime holds.
Eng::UtcTime FromDocument(const SaveDocument& value);

// Truncates towards the past, so 10:00:00.9995 is 10:00:00.999.
std::int64_t ToUnixMilliseconds(Eng::UtcTime time);
Eng::UtcTime FromUnixMilliseconds(std::int64_t milliseconds);
// "YYYY-MM-DDTHH:MM:SS.mmmZ"; years 0 to 9999 only.
std::string ToIso8601(std::int64_t unixMilliseconds);
// Accepts "YYYY-MM-DDTHH:MM:SS", optional fraction of any length, and "Z", "+HH:MM",
// "-HH:MM" or no zone (taken as UTC). Sub-millisecond digits are dropped.
std::optional<std::int64_t> ParseIso8601(std::string_view text);

}  // namespace SaveDateTime

// A document member that must appear once came twice ("Duplicate header in save file").
class DuplicateMemberError : public std::runtime_error {
public:
    explicit DuplicateMemberError(const std::string& member)
        : std::runtime_error("Duplicate " + member + " in save file") {}
};

// Parses JSON text (UTF-8) whose root must be an object, nested at most Eng::kMaxJsonDepth
// deep (deeper fails as malformed text does). A second root member named
// `uniqueRootMember` throws DuplicateMemberError; other repeated members replace the earlier
// value in its place. Other faults throw nlohmann::json::exception or std::runtime_error.
SaveDocument ParseSaveText(std::string_view utf8, std::string_view uniqueRootMember = {});

// Null members are neither written nor assigned: removes every object member whose value is
// null, at every depth (nulls inside arrays stay, as they hold positions).
void RemoveNullMembers(SaveDocument& value);

}  // namespace Vorn::Saves
