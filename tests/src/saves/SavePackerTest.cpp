// Packing and unpacking save bytes: the cipher, its key, the framing and the text fallback.
#include "src/saves/SavePacker.h"

#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/core/Utf16.h"
#include "src/saves/BsonCodec.h"
#include "tests/src/saves/CipherVectors.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Saves {
namespace {

using Eng::Utf8ToUtf16Le;

// Exercises the path from a save document to enciphered bytes and back: a document is encoded as
// BSON and enciphered under a derived key behind a fresh 16-byte vector, and Unpack reverses this.
// Bytes that do not decipher are tried as UTF-16 JSON text after a warning, and fail if that does
// not work either. Fixed vectors tie the key and format to values from outside the packer, so a
// change made to both directions at once is still noticed. They are kept as hex, which this helper
// turns into bytes, two digits at a time.
std::string FromHex(const std::string& hex) {
    std::string out;
    for (std::size_t i = 0; i < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Dates use the "$date" form here, so that the document compares equal after a round trip without
// any conversion.
const SaveDocument kDocument = {
    {"header", {{"saveDate", {{"$date", "2023-11-14T22:13:20.123Z"}}}, {"serializationVersion", 8}}},
    {"LevelSave", {{"Level", 7}}},
};

// A changed iteration count, hash or argument order would give another key and make existing saves
// unreadable, so the results are compared with fixed values. The 8-byte salt "saltsalt" is
// accepted, the 5-byte "short" is not.
TEST(EncryptionHelper, DerivesTheKeyWithPbkdf2HmacSha1And1000Iterations) {
    EXPECT_EQ(EncryptionHelper::GenerateKey(Bytes("password"), Bytes("saltsalt"), 16),
              Bytes(FromHex(CipherVectors::kPasswordKeyHex)));
    // The shipped settings give this key.
    SaveEncryptionSettings shipped = SaveEncryptionSettings::Load();
    EXPECT_EQ(EncryptionHelper::GenerateKey(shipped.keyData, shipped.salt, 16),
              Bytes(FromHex(CipherVectors::kShippedKeyHex)));
    EXPECT_THROW(EncryptionHelper::GenerateKey(Bytes("password"), Bytes("short"), 16), std::invalid_argument);
}

TEST(SavePacker, PackThenUnpackGivesTheSameDocument) {
    Eng::Testing::EngineHarness harness;
    SavePacker packer;
    const std::string packed = packer.Pack(kDocument);
    EXPECT_EQ(packer.Unpack(packed), kDocument);
    EXPECT_FALSE(harness.capture().Contains("Can not decrypt"));
}

// Equal documents must not give equal files, so both the whole output and its first 16 bytes, the
// vector, have to differ. The length depends on the content alone.
TEST(SavePacker, EveryPackHasAFreshVectorAndTheSameLength) {
    SavePacker packer;
    const std::string first = packer.Pack(kDocument);
    const std::string second = packer.Pack(kDocument);
    EXPECT_NE(first, second);
    EXPECT_NE(first.substr(0, 16), second.substr(0, 16));
    EXPECT_EQ(first.size(), second.size());
    // For example, 100 bytes of BSON take 100 / 16 + 1 = 7 blocks, so the file has 16 + 112 = 128
    // bytes. With 96 bytes the division is exact, yet the result is still 7 blocks.
    const std::size_t bson = BsonCodec::Encode(kDocument).size();
    // Vector, then the BSON padded to whole blocks (a whole extra block when it already fits).
    EXPECT_EQ(first.size(), 16 + (bson / 16 + 1) * 16);
}

// A round trip cannot show that the format is the agreed one, because packer and unpacker could be
// wrong in the same way. The first comparison pins the vector's JSON, so that replacing the vector
// cannot quietly change what is tested.
TEST(SavePacker, ReadsAFileEncipheredByAnotherImplementation) {
    const std::string file = FromHex(CipherVectors::kOpensslFileHex);
    const SaveDocument expected = SaveDocument::parse(CipherVectors::kOpensslFileJson);
    // The vector's text is the document this test always held.
    ASSERT_EQ(expected, (SaveDocument{
        {"header", {{"saveDate", {{"$date", "2023-11-14T22:13:20.123Z"}}}, {"serializationVersion", 8}}},
        {"LevelSave", {{"Level", 7}}},
        {"Wallet", {{"accounts", {{{"currency", "Coins"}, {"amount", 12.5}, {"spent", 3}}}}}},
    }));
    EXPECT_EQ(SavePacker().Unpack(file), expected);
}

TEST(SavePacker, UnpacksUtf16JsonTextWithAWarning) {
    Eng::Testing::EngineHarness harness;
    const std::string text = R"({"header": {"saveDate": "2023-11-14T22:13:20.1234567Z", "serializationVersion": 8},
                                 "LevelSave": {"Level": 3, "name": "Zoë 𝄞"}})";
    // Runs once without and once with the little-endian byte order mark, which must not reach the
    // JSON parser. The name in the text holds a character outside the basic plane, so the decoder
    // has to join a surrogate pair.
    for (const std::string& prefix : {std::string(), std::string("\xff\xfe", 2)}) {
        // Cleared on each pass so that the count of exactly one warning applies to this input
        // alone.
        harness.capture().Clear();
        auto document = SavePacker().Unpack(prefix + Utf8ToUtf16Le(text));
        ASSERT_TRUE(document.has_value());
        EXPECT_EQ((*document)["LevelSave"]["name"], "Zoë 𝄞");
        EXPECT_EQ(harness.capture().Count("Can not decrypt save. May be, raw data is a text string"), 1u);
        EXPECT_EQ(harness.capture().lines()[0].level, Eng::LogLevel::Warning);
    }
}

TEST(SavePacker, UnreadableBytesFailAfterTheWarning) {
    Eng::Testing::EngineHarness harness;
    SavePacker packer;
    std::string wrongKeyFile = SavePacker(SaveEncryptionSettings{Bytes("othersalt"), Bytes("other key")}).Pack(kDocument);
    // The inputs fail at different stages. Ten bytes are shorter than the vector, and 40 bytes
    // leave 24 after it, which is one and a half blocks. "[1, 2]" is valid JSON but not an object,
    // so the text fallback refuses it.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"ten random bytes", FromHex("8f1d22e07a5b9c3e4d61")},
        {"wrong key", wrongKeyFile},
        {"truncated", packer.Pack(kDocument).substr(0, 40)},
        {"text that is no object", Utf8ToUtf16Le("[1, 2]")},
        {"empty", ""},
    };
    for (const auto& [name, bytes] : cases) {
        harness.capture().Clear();
        EXPECT_ANY_THROW(packer.Unpack(bytes)) << name;
        EXPECT_TRUE(harness.capture().Contains("Can not decrypt save")) << name;
    }
    // No data at all is not an error: it gives no document. An empty string, in contrast, counts
    // as unreadable data and throws above.
    EXPECT_EQ(packer.Unpack(std::nullopt), std::nullopt);
}

TEST(SavePacker, DuplicateHeaderIsReportedNotTakenForText) {
    Eng::Testing::EngineHarness harness;
    // Pack cannot produce this input, since a JSON object in memory keeps one member per name. The
    // bytes are therefore enciphered directly, under the same key the packer uses.
    SavePacker packer;
    // {"header": {}, "header": {}} packed by hand through the cipher.
    std::string bson = FromHex("1f000000" "036865616465720005000000" "00" "036865616465720005000000" "00" "00");
    SaveEncryptionSettings shipped = SaveEncryptionSettings::Load();
    std::string packed;
    auto encryptor = EncryptionHelper::Encryptor(EncryptionHelper::GenerateKey(shipped.keyData, shipped.salt, 16), packed, 128);
    encryptor.Write(bson);
    // Finish completes the output, so packed may be used from here on and not earlier.
    encryptor.Finish();
    // The bytes decipher correctly, so the duplicate has to surface as its own error and not start
    // the text fallback. The same rule holds when the data really is text.
    EXPECT_THROW(packer.Unpack(packed), DuplicateMemberError);
    EXPECT_THROW(packer.Unpack(Utf8ToUtf16Le(R"({"header": {}, "header": {}})")), DuplicateMemberError);
}

TEST(SavePacker, MissingKeySettingsFailEveryUseWithTheAssetNamed) {
    Eng::Testing::TempDir empty;
    const auto root = Eng::Resources::root();
    // The root is swapped just while the packer is constructed. Since the uses below fail although
    // the root is back, the packer keeps the outcome of its construction and does not look for the
    // settings again; the constructor itself does not throw.
    Eng::Resources::SetRoot(empty.path());
    SavePacker packer;
    Eng::Resources::SetRoot(root);
    try {
        packer.Pack(kDocument);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("Settings/SaveEncryptionSettings"), std::string::npos);
    }
    // 32 bytes have the length of a vector plus one block, so the input is not refused for its
    // size.
    EXPECT_THROW(packer.Unpack(std::string(32, 'x')), std::runtime_error);
}

TEST(SaveEncryptionSettings, RefusesBadKeyMaterial) {
    // In order: a salt of 2 bytes, a salt with non-hex digits, an empty key, a salt that is no
    // string, a document that is no object, and text that is no JSON.
    for (const char* json : {R"({"salt": "0011", "keyData": "aa"})", R"({"salt": "00112233445566zz", "keyData": "aa"})",
                             R"({"salt": "0011223344556677", "keyData": ""})", R"({"salt": 5, "keyData": "aa"})",
                             R"([1])", "not json"}) {
        EXPECT_THROW(SaveEncryptionSettings::FromJson(json), std::runtime_error) << json;
    }
    // Hex digits may mix upper and lower case: "aB" is the single byte 0xab.
    EXPECT_EQ(SaveEncryptionSettings::FromJson(R"({"salt": "0011223344556677", "keyData": "aB"})").keyData,
              (std::vector<std::uint8_t>{0xab}));
}

}  // namespace
}  // namespace Vorn::Saves
