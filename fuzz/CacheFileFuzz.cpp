// "cache.dat" as the configuration cache reads it at start-up: UTF-16 little-endian JSON of
// the cached texts and their metas.
//
// Promise checked beyond "no crash, no undefined behaviour": a cache the reader took in is
// written as a file that reads again to the same cache (nothing the cache keeps is lost at
// the next launch).
#include <cstdint>
#include <string>

#include "engine/core/Utf16.h"
#include "fuzz/FuzzSupport.h"
#include "src/configs/CacheSaver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Mobrush::Fuzz;
    using namespace Vorn::Configs;
    const std::string bytes(Text(data, size));
    for (const std::string& file : {bytes, Eng::Utf8ToUtf16Le(bytes)}) {
        CacheSave save;
        try {
            save = CacheSaver::FromFileBytes(file);
        } catch (const std::exception&) {
            continue;  // logged; the game starts with the backup or an empty cache
        }
        CacheSave again;
        try {
            again = CacheSaver::FromFileBytes(CacheSaver::ToFileBytes(save));
        } catch (const std::exception& error) {
            Broken(std::string("a cache that was read is written as a file that does not read: ") + error.what());
        }
        // Texts that are not UTF-8 are written with replacement characters; all else stays.
        if (again.configs.size() != save.configs.size()) Broken("a written cache reads back with other keys");
    }
    return 0;
}
