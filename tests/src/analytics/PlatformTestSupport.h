// What the analytics platforms' tests read back: the records of the outbox of the test's data
// folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sdk/analytics/AnalyticsOutbox.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Analytics::Testing {

inline std::vector<Sdk::AnalyticsEvent> Records(Eng::Testing::EngineHarness& harness) {
    const auto file = harness.dataDir() / Sdk::AnalyticsOutbox::FileName;
    if (!std::filesystem::exists(file)) return {};
    return Sdk::AnalyticsOutbox(file).ReadEvents();
}

// The records of `platform` and `kind`, in order.
inline std::vector<Sdk::AnalyticsEvent> Records(Eng::Testing::EngineHarness& harness,
                                                const std::string& platform,
                                                Sdk::RecordKind kind = Sdk::RecordKind::Event) {
    std::vector<Sdk::AnalyticsEvent> picked;
    for (auto& record : Records(harness)) {
        if (record.platform == platform && record.kind == kind) picked.push_back(std::move(record));
    }
    return picked;
}

// The value the newest record of user property `name` set, or none.
inline std::optional<std::string> UserProperty(Eng::Testing::EngineHarness& harness,
                                               const std::string& name) {
    std::optional<std::string> value;
    for (const auto& record : Records(harness, "firebase", Sdk::RecordKind::UserProperty)) {
        if (record.name == name) value = std::get<std::string>(record.parameters.at(0).value);
    }
    return value;
}

inline const Sdk::AnalyticsValue* Parameter(const Sdk::AnalyticsEvent& event,
                                            const std::string& name) {
    for (const auto& parameter : event.parameters) {
        if (parameter.name == name) return &parameter.value;
    }
    return nullptr;
}

}  // namespace Vorn::Analytics::Testing
