// Sends one named event with text parameters straight to the analytics service.
#pragma once

#include <map>
#include <string>

namespace Vorn::Configs {

class IAnalyticsWrapper {
public:
    virtual ~IAnalyticsWrapper() = default;
    virtual void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& parameters) = 0;
};

// Not routed through the analytics module: the event goes to the service as it is.
// NOTE: a failure of the service is logged and swallowed; an analytics hiccup must not make
// the configuration applier fall back to another source.
class AnalyticsWrapper : public IAnalyticsWrapper {
public:
    void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& parameters) override;
};

}  // namespace Vorn::Configs
