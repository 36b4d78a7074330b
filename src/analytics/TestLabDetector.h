// Whether the game runs on a device of an automated test lab, where no analytics are sent.
#pragma once

#include <string>

namespace Vorn::Analytics {

// Process-wide. Thread-safe.
class TestLabDetector {
public:
    // The environment variable that stands in for the device's test-lab setting: "1" (or
    // "true") means the device is a test-lab device.
    static constexpr const char* Variable = "MOBRUSH_TEST_LAB";

    // False until Detect finds the device to be a test-lab one.
    static bool IsRunningInTestLab();
    // Reads the setting, logs "Running in test lab = " and its value, and sets the flag when
    // the value is "true".
    static void Detect();
    // Tests start from a device that is not in the lab.
    static void Reset();

    // The device setting's value as the variable gives it: "true" for "1", else the text as
    // it is (empty when the variable is not set).
    static std::string SettingValue();
};

}  // namespace Vorn::Analytics
