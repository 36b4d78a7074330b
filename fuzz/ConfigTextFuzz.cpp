// Configuration texts as the remote service or the built-in resources deliver them: the meta
// block, the JSON rules for every declared configuration type, the level order they
// configure, the join of multi-config texts, and the rule chain over two texts' metas.
//
// Promises checked beyond "no crash, no undefined behaviour": what the codecs write for a
// value they read, reads again; the rule chain never tells both texts to replace each other
// when neither outranks the other by priority or type.
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "src/configs/ConfigErrors.h"
#include "src/configs/ConfigMeta.h"
#include "src/configs/ConfigRules.h"
#include "src/configs/MetaExtractor.h"
#include "src/configs/MultiConfig.h"
#include "src/configs/Parser.h"
#include "src/configs/VersionProvider.h"
#include "src/levels/LevelRecords.h"
#include "src/levels/StraightLevelsOrder.h"

namespace Mobrush::Fuzz {
namespace {

using namespace Vorn::Configs;

class FixedVersion : public IVersionProvider {
public:
    AppVersion CurrentVersion() const override { return {1, 2, 0}; }
    bool IsNewVersion() const override { return newVersion; }
    AppVersion ParseVersionString(const std::string& text) const override {
        return VersionProvider().ParseVersionString(text);
    }
    bool newVersion = false;
};

// Reads `text` as T; when it reads, what the codec writes for the value reads as well.
template <class T>
std::optional<T> ReadAndWriteBack(const std::string& text) {
    T value;
    try {
        value = Parser().ParseJson<T>(text);
    } catch (const ConfigParseError&) {
        return std::nullopt;
    }
    const std::string written = JsonCodec<T>::Write(value).dump(-1, ' ', false, Json::error_handler_t::replace);
    try {
        Parser().ParseJson<T>(written);
    } catch (const ConfigParseError& error) {
        Broken(std::string("a value the parser read does not read again once written: ") + error.what());
    }
    return value;
}

void ReadLevelOrder(const std::string& text) {
    auto order = ReadAndWriteBack<Halvren::LevelBased::StraightLevelsOrder>(text);
    if (!order) return;
    for (std::int32_t number : {1, 2, 3, 7, 100, 12345, std::numeric_limits<std::int32_t>::max()}) {
        try {
            order->GetLevelOrder(number);
        } catch (const std::logic_error&) {
            // A start number outside the main list, or no main list: refused with a reason.
        }
    }
}

std::optional<ConfigMeta> MetaOf(const std::string& text) {
    try {
        return MetaExtractor().SplitConfig(text).meta;
    } catch (const std::exception&) {
        return std::nullopt;  // logged, and the whole text used with a default meta
    }
}

}  // namespace
}  // namespace Mobrush::Fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Mobrush::Fuzz;
    using namespace Vorn::Configs;
    const std::string text(Text(data, size));

    // The text as one configuration value, with its meta block split off first.
    std::string value = text;
    try {
        value = MetaExtractor().SplitConfig(text).value;
    } catch (const std::exception&) {
    }
    for (const std::string* candidate : {&text, static_cast<const std::string*>(&value)}) {
        ReadAndWriteBack<Halvren::LevelBased::LevelSettings>(*candidate);
        ReadAndWriteBack<std::vector<Halvren::LevelBased::LevelConfig>>(*candidate);
        ReadAndWriteBack<ConfigMeta>(*candidate);
        ReadAndWriteBack<std::map<std::string, std::int64_t>>(*candidate);
        ReadAndWriteBack<std::vector<std::optional<float>>>(*candidate);
        ReadLevelOrder(*candidate);
    }

    // Multi-config: the lines as keys and texts, joined under a prefix, read as level records.
    std::vector<std::pair<std::string, std::string>> entries;
    std::size_t start = 0;
    while (start <= text.size() && entries.size() < 16) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        const std::size_t tab = line.find('\t');
        entries.emplace_back(tab == std::string::npos ? "level_" + std::to_string(entries.size()) : line.substr(0, tab),
                             tab == std::string::npos ? line : line.substr(tab + 1));
        start = end + 1;
    }
    ReadAndWriteBack<std::vector<Halvren::LevelBased::LevelConfig>>(JoinMultiConfig(entries, "level_"));

    // The rule chain over the metas of the text's two halves, in both directions.
    const auto first = MetaOf(text.substr(0, text.size() / 2));
    const auto second = MetaOf(text.substr(text.size() / 2));
    if (first && second) {
        for (bool newVersion : {false, true}) {
            auto version = std::make_shared<FixedVersion>();
            version->newVersion = newVersion;
            auto chain = BuildConfigRuleChain(version);
            const bool forward = chain->ShouldReplace(*first, *second);
            const bool backward = chain->ShouldReplace(*second, *first);
            // Only texts that each win "every time", by their own version or after an update
            // replace each other both ways; otherwise priority or type decides one way.
            const auto alwaysWins = [&](const ConfigMeta& meta) {
                return meta.type == "every_time" || meta.type == "concrete_version" ||
                       (newVersion && meta.type == "single_version");
            };
            if (forward && backward && first->priority == second->priority &&
                !(alwaysWins(*first) && alwaysWins(*second))) {
                Broken("two texts of equal priority replace each other");
            }
        }
    }
    return 0;
}
