// Test harness: an engine on the virtual clock with a temporary data folder and log capture.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace Eng::Testing {

// A fresh temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct HarnessOptions {
    double frameSeconds = 1.0 / 60.0;
    bool logToConsole = false;  // set MOBRUSH_TEST_LOG=1 to see the log anyway
    std::uint32_t seed = 12345;
};

// Construct one per test. The log goes to `capture()` (and the console when asked); the
// random source is seeded; the data folder is a fresh temporary one.
class EngineHarness {
public:
    explicit EngineHarness(HarnessOptions options = {});
    virtual ~EngineHarness();

    Engine& engine() { return *engine_; }
    LogCapture& capture() { return *capture_; }
    VirtualClock& clock() { return *engine_->virtualClock(); }
    const std::filesystem::path& dataDir() const { return dataDir_.path(); }

    void RunFrames(int count);
    // Runs frames until `done` holds (checked before each frame); false if it still did not
    // hold after `maxFrames` frames.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600);
    // Moves the clock on by `seconds` and runs one frame.
    void AdvanceSeconds(double seconds);

    // Destroys the engine now (shutdown actions, scenes, preferences flush).
    void Shutdown();
    // Shuts down and starts a new engine on the same data folder (a second launch).
    void Restart();

private:
    void Start();

    HarnessOptions options_;
    TempDir dataDir_;
    std::shared_ptr<LogCapture> capture_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace Eng::Testing
