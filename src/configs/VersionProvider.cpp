// The running application version and whether this launch is the first of that version.
#include "src/configs/VersionProvider.h"

#include <charconv>
#include <cctype>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Preferences.h"

namespace Vorn::Configs {

namespace {

// A decimal integer with optional surrounding blanks and sign; anything else reads 0.
std::int32_t ReadPart(const std::string& part) {
    std::size_t begin = 0;
    std::size_t end = part.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(part[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(part[end - 1]))) --end;
    // std::from_chars accepts a minus sign but no plus sign, so the plus is stepped over first.
    if (begin < end && part[begin] == '+') ++begin;
    std::int32_t value = 0;
    auto [ptr, ec] = std::from_chars(part.data() + begin, part.data() + end, value);
    // The number has to fill the whole part and fit 32 bits: "3a" stops early and "99999999999" is
    // out of range, so both read 0.
    if (ec != std::errc() || ptr != part.data() + end || begin == end) return 0;
    return value;
}

}  // namespace

AppVersion VersionProvider::ParseVersionString(const std::string& text) const {
    AppVersion version;
    if (text.empty()) return version;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        // Empty pieces are kept so that positions hold: "1..3" gives "1", "" and "3", which reads
        // as 1.0.3. At least one piece is always added, so parts[0] exists below.
        parts.push_back(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    version.major = ReadPart(parts[0]);
    if (parts.size() > 1) version.minor = ReadPart(parts[1]);
    if (parts.size() > 2) version.build = ReadPart(parts[2]);
    return version;
}

void VersionProvider::Initialize() {
    const std::string versionText = versionText_.value_or(Eng::Application::Version());
    currentVersion_ = ParseVersionString(versionText);
    // With no stored version, as on a first launch, the running version counts as new.
    if (!Eng::Preferences::HasKey(Key)) {
        isNewVersion_ = true;
    } else {
        // The stored text has to be read before it is overwritten below. The comparison is strict,
        // so launching the same version again is not new.
        isNewVersion_ = currentVersion_ > ParseVersionString(Eng::Preferences::GetString(Key));
    }
    // The text is stored as given, not in parsed form, and is parsed again on the next launch.
    Eng::Preferences::SetString(Key, versionText);
    Eng::Preferences::Save();
}

}  // namespace Vorn::Configs
