// The BSON encoding of save documents, through libbson.
#pragma once

#include <string>
#include <string_view>

#include "src/saves/SaveDocument.h"

namespace Vorn::Saves {

// Encodes and decodes one BSON document. The mapping:
//   object -> embedded document (member order kept); array -> array document;
//   text -> UTF-8 string; integer -> 32-bit element when it fits, else 64-bit;
//   fraction -> double; boolean -> boolean; null -> null; binary -> binary;
//   {"$date": ...} (SaveDateTime) -> UTC date-time; {"$numberLong": "n"} -> 64-bit integer.
// Decoding maps the same types back (64-bit integers to plain integers, date-times to the
// {"$date": ...} form), and also reads object ids (hex text), regular expressions
// ("/pattern/options"), symbols and code (text), undefined (null) and timestamps (integer).
// Both throw std::runtime_error with the reason; nesting deeper than MaxDepth is refused so
// that a crafted file cannot exhaust the stack. Thread-safe.
class BsonCodec {
public:
    static constexpr int MaxDepth = 100;

    // `root` must be an object.
    static std::string Encode(const SaveDocument& root);
    // Reads the document at the start of `bytes` (bytes after its declared length are
    // ignored). A second root member named `uniqueRootMember` (when not empty) fails with
    // DuplicateMemberError ("Duplicate <name> in save file"); any other repeated member replaces the earlier value in
    // the earlier one's place.
    static SaveDocument Decode(std::string_view bytes, std::string_view uniqueRootMember = {});
};

}  // namespace Vorn::Saves
