// An analytics service that keeps what it was given, for the game events' tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "src/analytics/IAnalytics.h"

namespace Halvren::Analytics::Testing {

// Stores the game events handed to the analytics interface in one list, in call order, and lets a
// test pick them out by event name and read their parameters by key and type.
struct TrackedEvent {
    std::string tag;
    std::string name;
    Vorn::Analytics::EventParameters parameters;

    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const auto& [key, value] : parameters) keys.push_back(key);
        return keys;
    }
    template <class T>
    T Get(const std::string& key) const {
        // A missing key and a value held as another type both give T{}, so a result equal to T{}
        // does not prove that the parameter was sent. Check Keys() when that matters.
        const Vorn::Analytics::ParameterValue* value = parameters.Find(key);
        return value != nullptr && std::holds_alternative<T>(*value) ? std::get<T>(*value) : T{};
    }
};

class RecordingAnalytics : public Vorn::Analytics::IAnalytics {
public:
    void TrackGameEventWithTag(const std::string& tag, const std::string& eventName,
                               const Vorn::Analytics::EventParameters& parameters) override {
        events.push_back({tag, eventName, parameters});
    }
    // Returns copies in the order the events were tracked, empty if none match.
    std::vector<TrackedEvent> Named(const std::string& name) const {
        std::vector<TrackedEvent> found;
        for (const auto& event : events)
            if (event.name == name) found.push_back(event);
        return found;
    }

    std::vector<TrackedEvent> events;
};

}  // namespace Halvren::Analytics::Testing
