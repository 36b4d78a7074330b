// UTF-8 text to UTF-16 little-endian bytes (no byte-order mark) and back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn::Configs {

// Invalid UTF-8 sequences become U+FFFD, as a text writer would replace them.
std::vector<std::uint8_t> EncodeUtf16Le(const std::string& utf8);
// Fails with std::runtime_error on an odd byte count or an unpaired surrogate. A leading
// byte-order mark is skipped.
std::string DecodeUtf16Le(const std::vector<std::uint8_t>& bytes);

}  // namespace Vorn::Configs
