// The remote configuration service's answer, and the kept document of fetched and activated
// values that the client reads at every launch.
//
// Promise checked beyond "no crash, no undefined behaviour": what the client keeps after
// taking in any kept document is a document it reads without complaint.
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/core/Files.h"
#include "fuzz/FuzzSupport.h"
#include "sdk/remoteconfig/RemoteConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Mobrush::Fuzz;
    const std::string bytes(Text(data, size));

    // As an answer over the network.
    try {
        Sdk::ParseRemoteConfigDocument(bytes);
    } catch (const Sdk::RemoteConfigError&) {
    }

    // As the kept document of an earlier launch.
    const auto folder = ScratchFolder();
    const auto store = folder / Sdk::RemoteConfig::StoreFileName;
    std::filesystem::remove(Eng::Files::BackupPath(store));
    std::ofstream(store, std::ios::binary | std::ios::trunc) << bytes;
    Sdk::RemoteConfigOptions options;
    options.url = "https://example.invalid/config?key=secret";
    options.dataFolder = folder;
    options.clock = [] { return Sdk::RemoteConfig::Clock::time_point(std::chrono::seconds(1'700'000'000)); };
    {
        Sdk::RemoteConfig config(options);
        for (const std::string& key : config.GetKeysByPrefix("")) config.GetValue(key);
        config.LastFetchTime();
        try {
            config.ActivateAsync().get();  // keeps the document again when it changed
        } catch (const Sdk::RemoteConfigError&) {
        }
    }
    if (auto kept = Eng::Files::ReadAll(store); kept && *kept != bytes) {
        if (auto problem = Sdk::RemoteConfig::FindStoreProblem(*kept)) {
            Broken("the client kept a document it cannot read: " + *problem);
        }
    }
    return 0;
}
