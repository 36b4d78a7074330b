// Known answers of the save cipher, computed with OpenSSL: the desktop's tests and the web
// build's browser checks hold both implementations to the same bytes.
#pragma once

namespace Vorn::Saves::CipherVectors {

// PBKDF2-HMAC-SHA1, 1000 iterations, 16 bytes of "password" with the salt "saltsalt".
inline constexpr const char* kPasswordKeyHex = "e9febff54bfce668fde301acc85563cc";
// The key of the shipped SaveEncryptionSettings.
inline constexpr const char* kShippedKeyHex = "dd87b79dfcc198e5b772926f7a1553cf";

// BSON written by hand and enciphered by the openssl command line tool with the shipped key,
// vector 00112233445566778899aabbccddeeff. Its document is kOpensslFileJson.
inline constexpr const char* kOpensslFileHex =
    "00112233445566778899aabbccddeeff54a0ff1b9b8b2780756fb7e6d39e95d9b33165ab6089f0346b13ef562c8414d0"
    "f40fb668efdb9cd2376e047806170ca7f0c694fe7034d77a80d3d74a8fcb2d94178cbdf476fc8fda883bb943f9e228c4"
    "7768439af0d3191ef857ce88eaacccc55339267c5d69bd80ad169137f9ac29cea2b42e099953cf3894af8de203b4693c"
    "b49718d3d0ad32abc8b83bb829105f6b84928cee2387a8f9699b9f341469dee4c3e682d494a3bfe921b673eebfedf90d"
    "5afbc98d29c9c330bb4edc14635179bb";
inline constexpr const char* kOpensslFileJson =
    R"({"header": {"saveDate": {"$date": "2023-11-14T22:13:20.123Z"}, "serializationVersion": 8},)"
    R"( "LevelSave": {"Level": 7},)"
    R"( "Wallet": {"accounts": [{"currency": "Coins", "amount": 12.5, "spent": 3}]}})";

}  // namespace Vorn::Saves::CipherVectors
