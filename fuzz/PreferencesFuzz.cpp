// The stored preferences file as the engine reads it at start: every value kind, read back
// through the store's getters, then written again.
//
// Promise checked beyond "no crash, no undefined behaviour": what the store writes after
// reading any file is a file it reads without complaint.
#include <cstdint>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/Preferences.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Mobrush::Fuzz;
    const std::string bytes(Text(data, size));
    const auto file = ScratchFolder() / "prefs.json";
    std::filesystem::remove(Eng::Files::BackupPath(file));
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

    const bool readable = !Eng::PreferenceStore::FindProblem(bytes).has_value();
    {
        Eng::PreferenceStore store(file);
        if (readable) {
            // Every key of the file through every getter, whatever kind it was stored as.
            const auto document = nlohmann::json::parse(bytes);
            for (const auto& [key, entry] : document.items()) {
                (void)entry;
                store.GetInt(key, -1);
                store.GetFloat(key, -1.0f);
                store.GetString(key, "none");
            }
        }
        store.SetString("fuzz", bytes.substr(0, 64));
        store.Save();
    }
    const auto written = Eng::Files::ReadAll(file);
    if (!written) Broken("the store wrote no file");
    if (auto problem = Eng::PreferenceStore::FindProblem(*written)) {
        Broken("the store wrote a file it cannot read: " + *problem);
    }
    return 0;
}
