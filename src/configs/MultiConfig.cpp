// The join of the array texts stored under every key with a given prefix.
#include "src/configs/MultiConfig.h"

namespace Vorn::Configs {

namespace {
// The white space of configuration texts: ASCII blanks and line breaks.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
}  // namespace

std::string JoinMultiConfig(const std::vector<std::pair<std::string, std::string>>& entries,
                            const std::string& prefix) {
    std::string joined = "[";
    bool appended = false;
    for (const auto& [key, text] : entries) {
        if (key.compare(0, prefix.size(), prefix) != 0) continue;
        std::size_t begin = 0;
        std::size_t end = text.size();
        while (begin < end && IsBlank(text[begin])) ++begin;
        while (end > begin && IsBlank(text[end - 1])) --end;
        if (begin == end) continue;
        // A text of one character has nothing between its "brackets".
        if (end - begin >= 2) joined.append(text, begin + 1, end - begin - 2);
        joined += ",";
        appended = true;
    }
    if (appended) joined.pop_back();
    joined += "]";
    return joined;
}

}  // namespace Vorn::Configs
