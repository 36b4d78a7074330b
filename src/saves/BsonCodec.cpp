// Save documents to BSON and back with libbson's builder and bounds-checked iterator.
#include "src/saves/BsonCodec.h"

#include <bson/bson.h>

#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>

namespace Vorn::Saves {

namespace {

// Owns a document being built (bson_t carries an alignment attribute that smart pointer
// templates would drop).
struct BuiltDocument {
    // Appending may move the data to the heap, so bson_destroy has to run on every way out, also
    // when a Fail is thrown halfway through building.
    bson_t document;
    BuiltDocument() { bson_init(&document); }
    ~BuiltDocument() { bson_destroy(&document); }
    // A member-wise copy could leave two destructors releasing the same heap buffer.
    BuiltDocument(const BuiltDocument&) = delete;
    BuiltDocument& operator=(const BuiltDocument&) = delete;
};

// Being noreturn, it can stand at the end of ReadValue, which has no value to return there.
[[noreturn]] void Fail(const std::string& reason) { throw std::runtime_error("BSON: " + reason); }

// Most texts of a save are ASCII; only the others go through libbson's slower full check.
bool IsUtf8(std::string_view text, bool allowNul) {
    // With allowNul false a NUL clears the flag as well, so such a text goes to the full check,
    // which gets the same allowNul and decides.
    bool ascii = true;
    for (unsigned char c : text) ascii &= c < 0x80 && (allowNul || c != 0);
    return ascii || bson_utf8_validate(text.data(), text.size(), allowNul);
}

// BSON ends a member name with a NUL, so a name with one inside has no stored form. The length
// test keeps the cast to int in AppendValue exact.
void CheckKey(std::string_view key) {
    if (key.find('\0') != std::string_view::npos) Fail("member name holds a NUL character");
    if (!IsUtf8(key, false)) Fail("member name is not UTF-8");
    if (key.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) Fail("member name too long");
}

// libbson's appends report failure by returning false, for instance when the document would
// outgrow its size limit. Throwing here keeps a member from going missing unnoticed.
void AppendChecked(bool ok) {
    if (!ok) Fail("document too large");
}

bool IsNumberLong(const SaveDocument& value) {
    // Matches {"$numberLong": "42"} only; with a second member, or a number in place of the text,
    // the object is written as an ordinary sub-document. contains must come before the lookup,
    // because indexing a const object needs the member to exist.
    return value.is_object() && value.size() == 1 && value.contains("$numberLong") &&
           value["$numberLong"].is_string();
}

// Declared ahead because these two and AppendValue call each other for nested values.
void AppendMembers(bson_t* target, const SaveDocument& object, int depth);
void AppendElements(bson_t* target, const SaveDocument& array, int depth);

// `key` need not end with a NUL: libbson takes its length.
void AppendValue(bson_t* target, std::string_view key, const SaveDocument& value, int depth) {
    CheckKey(key);
    const char* k = key.data();
    const int kl = static_cast<int>(key.size());
    switch (value.type()) {
        case SaveDocument::value_t::object: {
            // Dates and $numberLong objects are tested before the general object case, which would
            // write them as sub-documents. They open no nested level, so the depth limit does not
            // apply to them.
            if (SaveDateTime::IsDateTime(value)) {
                std::int64_t ms = 0;
                try {
                    ms = SaveDateTime::ToUnixMilliseconds(value);
                } catch (const std::exception& error) {
                    // Puts the member's name in front of the conversion error, so the bad value
                    // can be found in a large save.
                    Fail("member \"" + std::string(key) + "\": " + error.what());
                }
                AppendChecked(bson_append_date_time(target, k, kl, ms));
                return;
            }
            if (IsNumberLong(value)) {
                const auto& digits = value["$numberLong"].get_ref<const std::string&>();
                // stoll stops at the first character it cannot use and leaves the count read in
                // used: "12x" gives 2 of 3 and is refused. An empty, non-numeric or out-of-range
                // text throws and is refused through used == 0.
                std::size_t used = 0;
                long long number = 0;
                try {
                    number = std::stoll(digits, &used);
                } catch (const std::exception&) {
                    used = 0;
                }
                if (used == 0 || used != digits.size()) Fail("member \"" + std::string(key) + "\": invalid $numberLong");
                // Written as 64 bits even when the number is small, unlike the plain integers
                // below.
                AppendChecked(bson_append_int64(target, k, kl, number));
                return;
            }
            // The root's members have depth 0 and each container hands depth + 1 to its own, so at
            // most MaxDepth containers nest below the root. This bounds the recursion.
            if (depth >= BsonCodec::MaxDepth) Fail("document nested too deeply");
            // The child is built inside target's own buffer, so target must take no other append
            // until the matching end call.
            bson_t child;
            AppendChecked(bson_append_document_begin(target, k, kl, &child));
            AppendMembers(&child, value, depth + 1);
            AppendChecked(bson_append_document_end(target, &child));
            return;
        }
        case SaveDocument::value_t::array: {
            if (depth >= BsonCodec::MaxDepth) Fail("document nested too deeply");
            bson_t child;
            AppendChecked(bson_append_array_begin(target, k, kl, &child));
            AppendElements(&child, value, depth + 1);
            AppendChecked(bson_append_array_end(target, &child));
            return;
        }
        case SaveDocument::value_t::string: {
            const auto& text = value.get_ref<const std::string&>();
            // A NUL is allowed here, unlike in names, because BSON stores a string's length.
            if (!IsUtf8(text, true)) Fail("member \"" + std::string(key) + "\" is not UTF-8");
            if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) Fail("text too long");
            AppendChecked(bson_append_utf8(target, k, kl, text.data(), static_cast<int>(text.size())));
            return;
        }
        case SaveDocument::value_t::number_integer: {
            const auto number = value.get<std::int64_t>();
            // Takes the narrower type that holds the number: 2147483647 is written as int32,
            // 2147483648 as int64.
            if (number >= std::numeric_limits<std::int32_t>::min() &&
                number <= std::numeric_limits<std::int32_t>::max()) {
                AppendChecked(bson_append_int32(target, k, kl, static_cast<std::int32_t>(number)));
            } else {
                AppendChecked(bson_append_int64(target, k, kl, number));
            }
            return;
        }
        case SaveDocument::value_t::number_unsigned: {
            const auto number = value.get<std::uint64_t>();
            // The limits are cast to unsigned so that both sides compare as such. A number above
            // 9223372036854775807 is refused, since a cast to int64 would turn it negative.
            if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
                AppendChecked(bson_append_int32(target, k, kl, static_cast<std::int32_t>(number)));
            } else if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                AppendChecked(bson_append_int64(target, k, kl, static_cast<std::int64_t>(number)));
            } else {
                Fail("member \"" + std::string(key) + "\" does not fit a 64-bit integer");
            }
            return;
        }
        case SaveDocument::value_t::number_float:
            AppendChecked(bson_append_double(target, k, kl, value.get<double>()));
            return;
        case SaveDocument::value_t::boolean:
            AppendChecked(bson_append_bool(target, k, kl, value.get<bool>()));
            return;
        case SaveDocument::value_t::null:
            AppendChecked(bson_append_null(target, k, kl));
            return;
        case SaveDocument::value_t::binary: {
            const auto& bytes = value.get_binary();
            // Bytes without a subtype are written as generic binary.
            const auto subtype = bytes.has_subtype() ? static_cast<bson_subtype_t>(bytes.subtype())
                                                     : BSON_SUBTYPE_BINARY;
            AppendChecked(bson_append_binary(target, k, kl, subtype, bytes.data(),
                                             static_cast<std::uint32_t>(bytes.size())));
            return;
        }
        case SaveDocument::value_t::discarded:
            break;
    }
    Fail("member \"" + std::string(key) + "\" has no BSON form");
}

void AppendMembers(bson_t* target, const SaveDocument& object, int depth) {
    for (auto it = object.begin(); it != object.end(); ++it) AppendValue(target, it.key(), it.value(), depth);
}

void AppendElements(bson_t* target, const SaveDocument& array, int depth) {
    std::uint32_t index = 0;
    for (const auto& element : array) {
        // BSON names array elements by their decimal index: "0", "1", "2". libbson may point key
        // at a constant string of its own instead of buffer, so the name has to be read through
        // key. Sixteen characters are ample for the ten digits of a 32-bit index.
        char buffer[16];
        const char* key = nullptr;
        const std::size_t length = bson_uint32_to_string(index++, &key, buffer, sizeof buffer);
        AppendValue(target, std::string_view(key, length), element, depth);
    }
}

std::string Utf8(const char* text, std::uint32_t length) {
    if (!IsUtf8(std::string_view(text, length), true)) Fail("string is not UTF-8");
    // Built with the explicit length, so a NUL inside the text does not cut it short.
    return std::string(text, length);
}

// Declared ahead because ReadMembers, ReadChild and ReadValue call each other in a circle.
SaveDocument ReadValue(const bson_iter_t& iter, int depth);

// Walks one (sub-)document. The iterator checks every element against the bounds; a walk
// that stops early leaves the offset of the damage in err_off.
void ReadMembers(bson_iter_t& iter, SaveDocument& target, bool isArray, int depth,
                 std::string_view uniqueMember) {
    bool uniqueSeen = false;
    while (bson_iter_next(&iter)) {
        const char* key = bson_iter_key(&iter);
        const std::size_t keyLength = std::strlen(key);
        if (!IsUtf8(std::string_view(key, keyLength), false)) Fail("member name is not UTF-8");
        SaveDocument value = ReadValue(iter, depth);
        if (isArray) {
            // Elements are taken in stored order and their names ignored: elements named "0" and
            // "5" land at 0 and 1.
            target.push_back(std::move(value));
            continue;
        }
        const std::string name(key, keyLength);
        // An empty uniqueMember switches this test off. The first occurrence is stored as usual
        // and the second one throws.
        if (!uniqueMember.empty() && name == uniqueMember) {
            if (uniqueSeen) throw DuplicateMemberError(name);
            uniqueSeen = true;
        }
        // For other names a repeat overwrites, so of two members "a" with 1 and then 2 the 2
        // stays.
        target[name] = std::move(value);
    }
    // bson_iter_next returns false at the regular end as well as at damage; without this test a
    // damaged save would pass as a shorter one.
    if (iter.err_off != 0) Fail("corrupt document at offset " + std::to_string(iter.err_off));
}

SaveDocument ReadChild(const bson_iter_t& iter, bool isArray, int depth) {
    // Counts as the encoder does, so whatever nesting Encode accepts is also accepted here.
    if (depth >= BsonCodec::MaxDepth) Fail("document nested too deeply");
    bson_iter_t child;
    if (!bson_iter_recurse(&iter, &child)) Fail("corrupt embedded document");
    SaveDocument result = isArray ? SaveDocument::array() : SaveDocument::object();
    // The empty name limits the duplicate test to the root; the same name may repeat deeper down.
    ReadMembers(child, result, isArray, depth + 1, {});
    return result;
}

SaveDocument ReadValue(const bson_iter_t& iter, int depth) {
    switch (bson_iter_type(&iter)) {
        case BSON_TYPE_DOUBLE:
            return bson_iter_double(&iter);
        case BSON_TYPE_UTF8: {
            std::uint32_t length = 0;
            const char* text = bson_iter_utf8(&iter, &length);
            return Utf8(text, length);
        }
        case BSON_TYPE_DOCUMENT:
            return ReadChild(iter, false, depth);
        case BSON_TYPE_ARRAY:
            return ReadChild(iter, true, depth);
        case BSON_TYPE_BINARY: {
            bson_subtype_t subtype;
            std::uint32_t length = 0;
            const std::uint8_t* data = nullptr;
            bson_iter_binary(&iter, &subtype, &length, &data);
            if (data == nullptr && length != 0) Fail("corrupt binary");
            // An empty binary with a null pointer gives an empty vector. The subtype is set even
            // when it is 0.
            return SaveDocument::binary(std::vector<std::uint8_t>(data, data + length),
                                        static_cast<std::uint8_t>(subtype));
        }
        // Both become null, so an undefined value is written as null when encoded again.
        case BSON_TYPE_UNDEFINED:
        case BSON_TYPE_NULL:
            return nullptr;
        case BSON_TYPE_OID: {
            // An object id has 12 bytes: 24 hex digits and the closing NUL.
            char hex[25];
            bson_oid_to_string(bson_iter_oid(&iter), hex);
            return std::string(hex);
        }
        case BSON_TYPE_BOOL:
            return bson_iter_bool(&iter);
        case BSON_TYPE_DATE_TIME:
            return SaveDateTime::FromUnixMillisecondsToDocument(bson_iter_date_time(&iter));
        case BSON_TYPE_REGEX: {
            const char* options = nullptr;
            const char* pattern = bson_iter_regex(&iter, &options);
            std::string p = Utf8(pattern, static_cast<std::uint32_t>(std::strlen(pattern)));
            std::string o = options ? Utf8(options, static_cast<std::uint32_t>(std::strlen(options))) : "";
            // Becomes plain text such as "/ab+/i", which Encode would write as a string.
            return "/" + p + "/" + o;
        }
        // Code and symbols come back as plain text; their BSON type is not kept.
        case BSON_TYPE_CODE: {
            std::uint32_t length = 0;
            const char* code = bson_iter_code(&iter, &length);
            return Utf8(code, length);
        }
        case BSON_TYPE_SYMBOL: {
            std::uint32_t length = 0;
            const char* symbol = bson_iter_symbol(&iter, &length);
            return Utf8(symbol, length);
        }
        case BSON_TYPE_INT32:
            return bson_iter_int32(&iter);
        case BSON_TYPE_TIMESTAMP: {
            std::uint32_t timestamp = 0, increment = 0;
            bson_iter_timestamp(&iter, &timestamp, &increment);
            // The cast must come before the shift, since shifting a 32-bit value by 32 is
            // undefined. Timestamp 1 with increment 2 gives 4294967298.
            return (static_cast<std::uint64_t>(timestamp) << 32) | increment;
        }
        case BSON_TYPE_INT64:
            // The width is not kept: a 64-bit 5 becomes a plain integer, which Encode writes as
            // int32.
            return bson_iter_int64(&iter);
        // Types without a case, such as Decimal128 or the min and max keys, fail with the member's
        // name instead of being dropped.
        default:
            break;
    }
    Fail("unsupported element type " + std::to_string(static_cast<int>(bson_iter_type(&iter))) +
         " in member \"" + bson_iter_key(&iter) + "\"");
}

}  // namespace

std::string BsonCodec::Encode(const SaveDocument& root) {
    if (!root.is_object()) Fail("the root of a document must be an object");
    BuiltDocument built;
    AppendMembers(&built.document, root, 0);
    // Copied by length because BSON data contains NULs, and copied at all because built releases
    // its buffer on return.
    return std::string(reinterpret_cast<const char*>(bson_get_data(&built.document)), built.document.len);
}

SaveDocument BsonCodec::Decode(std::string_view bytes, std::string_view uniqueRootMember) {
    // The smallest document is a 4-byte length and a closing NUL.
    if (bytes.size() < 5) Fail("too short for a document");
    std::int32_t declared = 0;
    // memcpy because the bytes may not be aligned for an int32; BSON stores the length
    // little-endian.
    std::memcpy(&declared, bytes.data(), sizeof declared);
    declared = BSON_UINT32_FROM_LE(declared);
    // A negative length fails the first test, before the cast could turn it into a huge size.
    // Bytes after the declared length are ignored: 20 bytes that declare 12 are read as 12.
    if (declared < 5 || static_cast<std::size_t>(declared) > bytes.size()) {
        Fail("declared length " + std::to_string(declared) + " does not fit " +
             std::to_string(bytes.size()) + " bytes");
    }
    // Only borrows the caller's bytes, so nothing is destroyed here; the values put into root are
    // copies and outlive them.
    bson_t document;
    if (!bson_init_static(&document, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                          static_cast<std::size_t>(declared))) {
        Fail("not a document");
    }
    bson_iter_t iter;
    if (!bson_iter_init(&iter, &document)) Fail("not a document");
    SaveDocument root = SaveDocument::object();
    ReadMembers(iter, root, false, 0, uniqueRootMember);
    return root;
}

}  // namespace Vorn::Saves
