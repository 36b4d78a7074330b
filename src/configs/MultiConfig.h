// The join of the array texts stored under every key with a given prefix.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Vorn::Configs {

// Joins, in the given order, the texts whose key starts with `prefix`: each non-blank text is
// trimmed and loses its first and last character (its brackets), and the rest are joined with
// "," inside "[" and "]". The inner texts are not examined, except that a text with nothing
// but blanks between its first and last character (an empty array) adds nothing. No match
// gives "[]".
std::string JoinMultiConfig(const std::vector<std::pair<std::string, std::string>>& entries,
                            const std::string& prefix);

}  // namespace Vorn::Configs
