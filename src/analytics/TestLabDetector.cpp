// Whether the game runs on a device of an automated test lab.
#include "src/analytics/TestLabDetector.h"

#include <atomic>
#include <cstdlib>

#include "engine/core/Log.h"

namespace Vorn::Analytics {

namespace {
// Keeps one process-wide flag that Detect raises from the environment variable and Reset lowers.
// It is atomic, so threads may read it while another sets it.
std::atomic<bool> gRunningInTestLab{false};
}  // namespace

bool TestLabDetector::IsRunningInTestLab() {
    return gRunningInTestLab.load();
}

std::string TestLabDetector::SettingValue() {
    const char* value = std::getenv(Variable);
    if (value == nullptr) return {};
    const std::string text = value;
    return text == "1" ? "true" : text;
}

void TestLabDetector::Detect() {
    const std::string value = SettingValue();
    Eng::Log::Info("Running in test lab = " + value);
    // Detect only raises the flag: a later call that reads another value leaves it set until
    // Reset.
    if (value == "true") gRunningInTestLab.store(true);
}

void TestLabDetector::Reset() {
    gRunningInTestLab.store(false);
}

}  // namespace Vorn::Analytics
