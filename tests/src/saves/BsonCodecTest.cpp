// The BSON encoding of save documents: exact bytes, round trips, other encoders, bad input.
#include "src/saves/BsonCodec.h"

#include <bson/bson.h>
#include <gtest/gtest.h>

#include <random>

namespace Vorn::Saves {
namespace {

// Checks the save codec in both directions: the exact bytes it writes, what it reads from its own
// output and from libbson's, and the input it must refuse. Hex and FromHex turn bytes into text
// and back, so that documents can be spelled out in the tests. Objects such as {"$date": ...} and
// {"$numberLong": ...} stand for types that plain JSON lacks, and several cases turn on how they
// are mapped. Refused input shows up as a std::runtime_error, and a repeated unique root member as
// a DuplicateMemberError.
std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Takes two digits at a time, so "61" becomes the letter a. The text needs an even number of
// digits, because a single one at the end would turn into a byte of its own. Zero bytes are kept,
// as the result is a std::string with its own length.
std::string FromHex(const std::string& hex) {
    std::string out;
    for (std::size_t i = 0; i < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

TEST(BsonCodec, WritesTheStandardElementTypes) {
    struct Case {
        SaveDocument document;
        const char* hex;
    };
    // The first four bytes are the document's length, low byte first, counting themselves and the
    // closing zero. For {"a": 1} that is 4 for the length, 1 for the type, 2 for the name and its
    // zero, 4 for the value and 1 for the end: 12, or 0c. A list is written like a document whose
    // member names are its indexes.
    for (const Case& c : {
             // {"a": 1}: int32 element 0x10
             Case{{{"a", 1}}, "0c0000001061000100000000"},
             // a 64-bit value gets an int64 element 0x12
             Case{{{"a", 1LL << 40}}, "10000000126100000000000001000000"},
             // {"$numberLong"} keeps 64 bits even for a small value
             Case{{{"a", {{"$numberLong", "5"}}}}, "10000000126100050000000000000000"},
             // date-time element 0x09, milliseconds since 1970
             Case{{{"d", {{"$date", "1970-01-01T00:00:01.500Z"}}}}, "10000000096400dc0500000000000000"},
             Case{{{"s", "hé"}}, "1000000002730004000000" "68c3a90000"},
             Case{{{"b", true}, {"n", nullptr}}, "0c00000008620001" "0a6e0000"},
             Case{{{"f", 0.5}}, "10000000016600000000000000e03f00"},
             Case{{{"o", {{"x", 1}}}}, "14000000036f000c0000001078000100000000" "00"},
             Case{{{"l", {7}}}, "14000000046c000c0000001030000700000000" "00"},
         }) {
        EXPECT_EQ(Hex(BsonCodec::Encode(c.document)), c.hex) << c.document.dump();
    }
}

TEST(BsonCodec, RoundTripKeepsValuesAndMemberOrder) {
    SaveDocument document = {
        {"header", {{"saveDate", {{"$date", "2023-11-14T22:13:20.123Z"}}}, {"serializationVersion", 8}}},
        {"zeta", {{"text", "ünï ☃ 𝄞"}, {"negative", -7}, {"big", -(1LL << 50)}, {"half", 0.5}}},
        {"alpha", {{"list", {1, "two", nullptr, false, {{"deep", {{"deeper", 3}}}}}}}},
        {"$type", "Some.Type, Module"},
        {"old", {{"$date", {{"$numberLong", "-1000"}}}}},
    };
    // Equality also fixes the form in which dates return: the one in 2023 as ISO text, the one
    // before 1970 as a $numberLong of milliseconds.
    SaveDocument decoded = BsonCodec::Decode(BsonCodec::Encode(document));
    EXPECT_EQ(decoded, document);
    // The keys are collected in the order of iteration, so a change of order fails here by name.
    std::vector<std::string> keys;
    for (auto it = decoded.begin(); it != decoded.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"header", "zeta", "alpha", "$type", "old"}));
}

TEST(BsonCodec, ReadsDocumentsOfAnotherEncoder) {
    const char* json = R"({"header": {"saveDate": {"$date": {"$numberLong": "1700000000123"}},
                                      "serializationVersion": {"$numberInt": "8"}},
                           "LevelSave": {"Level": {"$numberLong": "7"}},
                           "Misc": {"id": {"$oid": "0123456789abcdef01234567"}, "r": {"$regularExpression": {"pattern": "a+", "options": "i"}},
                                    "u": {"$undefined": true}, "bin": {"$binary": {"base64": "AQI=", "subType": "00"}}}})";
    bson_error_t error;
    // The length of -1 tells libbson that the text ends at its zero byte.
    bson_t* other = bson_new_from_json(reinterpret_cast<const std::uint8_t*>(json), -1, &error);
    ASSERT_NE(other, nullptr) << error.message;
    // The bytes are copied out before bson_destroy, which frees the buffer they lie in.
    std::string bytes(reinterpret_cast<const char*>(bson_get_data(other)), other->len);
    bson_destroy(other);

    SaveDocument decoded = BsonCodec::Decode(bytes);
    // 1700000000123 milliseconds since 1970 come back as ISO text with the 123 as its fraction.
    EXPECT_EQ(decoded["header"]["saveDate"], SaveDocument({{"$date", "2023-11-14T22:13:20.123Z"}}));
    EXPECT_EQ(decoded["header"]["serializationVersion"], 8);
    EXPECT_EQ(decoded["LevelSave"]["Level"], 7);
    // Types without a counterpart in a save document are simplified: an object id becomes its hex
    // digits, a regular expression becomes text between slashes with its options behind, and
    // undefined becomes null.
    EXPECT_EQ(decoded["Misc"]["id"], "0123456789abcdef01234567");
    EXPECT_EQ(decoded["Misc"]["r"], "/a+/i");
    EXPECT_TRUE(decoded["Misc"]["u"].is_null());
    // The base64 text "AQI=" holds the two bytes 1 and 2.
    EXPECT_EQ(static_cast<const std::vector<std::uint8_t>&>(decoded["Misc"]["bin"].get_binary()), (std::vector<std::uint8_t>{1, 2}));
}

TEST(BsonCodec, IgnoresBytesAfterTheDeclaredDocument) {
    // The length field says 12, so the eight letters after the twelfth byte are not read.
    std::string bytes = FromHex("0c0000001061000100000000") + "trailing";
    EXPECT_EQ(BsonCodec::Decode(bytes), SaveDocument({{"a", 1}}));
}

TEST(BsonCodec, SecondUniqueRootMemberFailsOthersReplace) {
    // {"header": {}, "x": 1, "x": 2}
    std::string doubledX = FromHex("20000000" "036865616465720005000000" "00" "1078000100000010780002000000" "00");
    // The second argument names the root member that may occur once. Here x is the repeated one,
    // so its later value replaces the first.
    SaveDocument decoded = BsonCodec::Decode(doubledX, "header");
    EXPECT_EQ(decoded["x"], 2);
    // {"header": {}, "header": {}}
    std::string doubledHeader = FromHex("1f000000" "036865616465720005000000" "00" "036865616465720005000000" "00" "00");
    // Caught by hand because the message is checked as well as the type, and the message names the
    // member.
    try {
        BsonCodec::Decode(doubledHeader, "header");
        FAIL() << "no error";
    } catch (const DuplicateMemberError& error) {
        EXPECT_STREQ(error.what(), "Duplicate header in save file");
    }
}

TEST(BsonCodec, RefusesDamagedInputWithAnError) {
    std::string nested = FromHex("0c0000001061000100000000");
    // Wraps the document in one more level per round. Going five rounds past MaxDepth exceeds the
    // limit without depending on where exactly counting starts.
    for (int i = 0; i < BsonCodec::MaxDepth + 5; ++i) {
        // The type byte and the name are separate literals, because in "\x03a" the a would be read
        // as another hex digit.
        std::string element = std::string("\x03", 1) + "a" + std::string(1, '\0') + nested;
        // The five extra bytes are the length field and the closing zero. The length is copied in
        // the machine's byte order, so the test relies on a little-endian machine, as BSON stores
        // lengths low byte first.
        std::int32_t length = static_cast<std::int32_t>(element.size() + 5);
        nested = std::string(reinterpret_cast<const char*>(&length), 4) + element + std::string(1, '\0');
    }
    // The entries break different rules of the format. "too short" has four bytes where an empty
    // document takes five, and "length beyond the bytes" claims 255 with 12 present.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"too short", FromHex("05000000")},
        {"length beyond the bytes", FromHex("ff0000001061000100000000")},
        {"length below minimum", FromHex("0300000000")},
        {"no terminator", FromHex("0c0000001061000100000001")},
        {"element runs past the end", FromHex("0a00000010610001000000")},
        {"string length past the end", FromHex("1000000002730064000000" "68c3a90000")},
        {"string not UTF-8", FromHex("0f000000" "02" "7300" "03000000" "ff6600" "00")},
        {"unknown element type", FromHex("080000007f610000")},
        {"nested too deeply", nested},
    };
    for (const auto& [name, bytes] : cases) {
        EXPECT_THROW(BsonCodec::Decode(bytes), std::runtime_error) << name;
    }
}

TEST(BsonCodec, RandomBytesNeverCrash) {
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string valid = BsonCodec::Encode({{"a", {{"b", {1, 2, "x"}}}}, {"c", 1.5}});
    for (int round = 0; round < 2000; ++round) {
        std::string bytes = valid;
        // Replaces up to three bytes of a valid document. Most of the structure survives, which
        // takes the decoder further than pure noise would.
        for (int flips = 0; flips < 3; ++flips) bytes[random() % bytes.size()] = static_cast<char>(random());
        // Both outcomes are accepted, a decoded document or a std::runtime_error. An exception of
        // another kind leaves the test and fails it.
        try {
            BsonCodec::Decode(bytes);
        } catch (const std::runtime_error&) {
        }
    }
}

TEST(BsonCodec, RefusesDocumentsItCannotEncode) {
    EXPECT_THROW(BsonCodec::Encode(SaveDocument::array()), std::runtime_error);
    // The explicit length of 3 keeps the zero byte in the key. BSON ends names with a zero, so
    // such a key would be cut to "a".
    EXPECT_THROW(BsonCodec::Encode({{std::string("a\0b", 3), 1}}), std::runtime_error);
    EXPECT_THROW(BsonCodec::Encode({{"s", std::string("\xff\xfe")}}), std::runtime_error);
    // BSON's int64 ends at 2^63 - 1, and this value is 2^64 - 1, so it has to be refused and must
    // not wrap to a negative number.
    EXPECT_THROW(BsonCodec::Encode({{"n", std::numeric_limits<std::uint64_t>::max()}}), std::runtime_error);
    EXPECT_THROW(BsonCodec::Encode({{"d", {{"$date", "not a date"}}}}), std::runtime_error);
}

}  // namespace
}  // namespace Vorn::Saves
