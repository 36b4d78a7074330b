// What every fuzz target shares: a quiet log, a scratch folder on a memory file system, and
// the way a broken promise of the code under test is reported.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Mobrush::Fuzz {


// A folder of this process, on a memory file system where there is one (so the safe writes'
// flushes cost nothing), removed at exit.
inline const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path base = "/dev/shm";
        if (::access(base.c_str(), W_OK) != 0) base = std::filesystem::temp_directory_path();
        auto made = base / ("mobrush-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(made);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchFolder(), ignored);
        });
        return made;
    }();
    return folder;
}

// The code broke one of its own promises on this input: a crash the fuzzer keeps.
[[noreturn]] inline void Broken(const std::string& promise) {
    std::fprintf(stderr, "broken promise: %s\n", promise.c_str());
    std::abort();
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace Mobrush::Fuzz

// Runs once before the first input. The code under test logs every damaged input it meets;
// millions of such lines would only slow the fuzzer down. (Each target is one file, so this
// definition is made once per program.)
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Eng::Log::SetSinks({});
    return 0;
}
