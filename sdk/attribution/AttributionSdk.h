// The attribution service's stand-in: it starts with the developer key, records in-app events
// in the analytics outbox and delivers install conversion data, from a file a tester names or
// as an organic install. Nothing is sent anywhere.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sdk/support/CallbackThread.h"

namespace Sdk::Attribution {

// What the service calls back with, each with one text: the conversion data as a JSON object
// (the service's field names), or a failure's reason. Called on the service's thread (see
// CallbackMode); the receiver brings the call over to wherever it needs it.
class IConversionListener {
public:
    virtual ~IConversionListener() = default;
    virtual void ConversionDataReceived(const std::string& conversionData) = 0;
    virtual void ConversionDataFailed(const std::string& error) = 0;
    virtual void AppOpenAttribution(const std::string& attributionData) = 0;
    virtual void AppOpenAttributionFailed(const std::string& error) = 0;
};

// The calls are made on the main thread (events go to the outbox of the running engine's
// data folder). After Start the conversion data of this install arrives once, a moment later:
//   - MOBRUSH_ATTRIBUTION_FILE names a JSON file: its object, with "is_first_launch" and
//     "install_time" added where the file has none; a file that cannot be read or is no JSON
//     object makes the conversion fail with the reason;
//   - otherwise an organic install: {"af_status": "Organic", "af_message": "organic install",
//     "is_first_launch": ..., "install_time": ...}.
// The first launch is the first Start in a data folder: the install is remembered in
// "attribution_install.json" there. Thread-safe.
class AttributionSdk {
public:
    static constexpr const char* PlatformName = "appsflyer";
    static constexpr const char* ConversionFileVariable = "MOBRUSH_ATTRIBUTION_FILE";
    static constexpr const char* InstallFileName = "attribution_install.json";

    AttributionSdk();
    ~AttributionSdk();
    AttributionSdk(const AttributionSdk&) = delete;
    AttributionSdk& operator=(const AttributionSdk&) = delete;

    // More lines in the log: every recorded event.
    void SetDebugLogging(bool enabled);
    // NOTE: the key is kept for the service and never written to the log or the journal.
    void Init(std::string developerKey, std::string appId,
              std::shared_ptr<IConversionListener> listener);
    // Without Init, or with an empty key, it logs the error and does nothing.
    void Start();
    bool IsStarted() const;

    // Records an in-app event with its values, in their order. Before Start the event is
    // dropped with a warning, as the service drops events it cannot attribute.
    void SendEvent(const std::string& name,
                   const std::vector<std::pair<std::string, std::string>>& values);
    // The currency of revenue reports; kept by the service.
    void SetCurrencyCode(std::string code);
    std::string CurrencyCode() const;

    // A line in the service's own log.
    void Log(const std::string& method, const std::string& text);

    // --- test seam ----------------------------------------------------------------------
    void SetCallbackMode(CallbackMode mode);
    // How long after Start the conversion data comes (engine clock, seconds; 1 by default).
    void SetConversionDelay(double seconds);
    // Every call the service received and every callback it made, in order.
    std::vector<std::string> Journal() const;

    struct Core;

private:
    // Shared with the deliveries still scheduled, which find it gone once the service is.
    std::shared_ptr<Core> core_;
};

}  // namespace Sdk::Attribution
