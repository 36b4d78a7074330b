// The base of every router that turns signals into analytics events.
#pragma once

#include <memory>

#include "engine/di/Container.h"
#include "engine/di/Lifecycle.h"
#include "src/analytics/IAnalytics.h"

namespace Vorn::Analytics {

// Bound as an initializable single instance; when the container initialises it, it calls
// Subscribe, where the concrete router subscribes to the signals it reports. Main thread.
class AnalyticEventsRouter : public Eng::IInitializable {
public:
    explicit AnalyticEventsRouter(Eng::Injector& injector)
        : analytics_(injector.Resolve<IAnalytics>()) {}

    void Initialize() override { Subscribe(); }
    virtual void Subscribe() = 0;
    // The counterpart of Subscribe; nothing calls it in this game.
    virtual void Unsubscribe() = 0;

protected:
    IAnalytics& analytics() const { return *analytics_; }

private:
    std::shared_ptr<IAnalytics> analytics_;
};

}  // namespace Vorn::Analytics
