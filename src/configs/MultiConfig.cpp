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
        const std::size_t innerBegin = end - begin >= 2 ? begin + 1 : end;
        const std::size_t innerEnd = end - begin >= 2 ? end - 1 : end;
        bool innerBlank = true;
        for (std::size_t i = innerBegin; i < innerEnd && innerBlank; ++i) innerBlank = IsBlank(text[i]);
        // NOTE: an empty array ("[]") adds nothing; its bare comma would make the whole join
        // malformed and throw away every other key's records with it.
        if (innerBlank) continue;
        joined.append(text, innerBegin, innerEnd - innerBegin);
        joined += ",";
        appended = true;
    }
    if (appended) joined.pop_back();
    joined += "]";
    return joined;
}

}  // namespace Vorn::Configs
