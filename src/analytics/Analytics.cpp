// The analytics service.
#include "src/analytics/Analytics.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/di/TypeName.h"
#include "src/analytics/TestLabDetector.h"

namespace Vorn::Analytics {

namespace {

// Hands each event to the platforms whose tags admit it. Both constructors only fill the list;
// Initialize may empty it, so it has to run before the first event, or a test-lab device would
// still report. Tracking then walks the list and isolates each platform's failure.
bool HasTag(const IAnalyticsPlatform& platform, const std::string& tag) {
    const auto& tags = platform.Tags();
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

}  // namespace

Analytics::Analytics(Eng::Injector& injector)
    : Analytics(injector.ResolveAll<IAnalyticsPlatform>()) {}

Analytics::Analytics(std::vector<std::shared_ptr<IAnalyticsPlatform>> platforms)
    : platforms_(std::move(platforms)) {}

void Analytics::Initialize() {
    if (TestLabDetector::IsRunningInTestLab()) platforms_.clear();
}

void Analytics::TrackGameEventWithTag(const std::string& tag, const std::string& eventName,
                                      const EventParameters& parameters) {
    if (platforms_.empty()) {
        Eng::Log::Warning("No analytics platforms connected");
        return;
    }
    for (const auto& platform : platforms_) {
        // With the tag "shop", platforms tagged "shop" or "DebugLog" get the event and one tagged
        // only "ads" is skipped.
        if (!tag.empty() && !HasTag(*platform, tag) && !HasTag(*platform, DebugLogTag)) continue;
        try {
            platform->TrackGameEvent(eventName, parameters);
        } catch (const std::exception& error) {
            // typeid on a reference to a polymorphic object yields its concrete class, so the log
            // names the failing platform.
            const IAnalyticsPlatform& which = *platform;
            Eng::Log::Error("Error while sending the analytics event " + eventName + " to " +
                            Eng::TypeName(typeid(which)) + ": " + Eng::DescribeException(error));
        }
    }
}

}  // namespace Vorn::Analytics
