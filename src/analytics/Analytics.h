// The analytics service: routes tagged events to the connected platforms.
#pragma once

#include <memory>
#include <vector>

#include "engine/di/Container.h"
#include "engine/di/Lifecycle.h"
#include "src/analytics/IAnalytics.h"
#include "src/analytics/IAnalyticsPlatform.h"

namespace Vorn::Analytics {

// An event goes, in platform order, to every platform whose tags hold the tag, to every
// platform when the tag is empty, and always to a platform tagged "DebugLog". A platform that
// fails is logged and the others still get the event. Without platforms every event only logs
// the warning "No analytics platforms connected". On a test-lab device the platform list is
// emptied when the service is initialised. Main thread.
class Analytics : public IAnalytics, public Eng::IInitializable {
public:
    static constexpr const char* DebugLogTag = "DebugLog";

    // Every bound platform, in the order the container supplies them.
    explicit Analytics(Eng::Injector& injector);
    explicit Analytics(std::vector<std::shared_ptr<IAnalyticsPlatform>> platforms);

    void Initialize() override;
    void TrackGameEventWithTag(const std::string& tag, const std::string& eventName,
                               const EventParameters& parameters) override;

    const std::vector<std::shared_ptr<IAnalyticsPlatform>>& Platforms() const { return platforms_; }

private:
    std::vector<std::shared_ptr<IAnalyticsPlatform>> platforms_;
};

}  // namespace Vorn::Analytics
