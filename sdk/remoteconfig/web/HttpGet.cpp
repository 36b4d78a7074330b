// One HTTP(S) GET through the browser's fetch, with the same bounds as the desktop's.
#include "sdk/remoteconfig/HttpGet.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/browser/BrowserServices.h"
#include "sdk/remoteconfig/RemoteConfigError.h"

namespace Sdk {

HttpResponse HttpGet(const std::string& url, const HttpGetOptions& options) {
    std::string scheme = url.substr(0, url.find("://"));
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if ((scheme != "http" && scheme != "https") || url.find("://") == std::string::npos) {
        throw RemoteConfigError(RemoteConfigErrorCode::Network,
                                "Remote config request to " + RedactUrl(url) + " failed: only http and https are allowed");
    }
    const nlohmann::json params = {
        {"url", url},
        {"connectTimeoutMs", options.connectTimeout.count()},
        {"totalTimeoutMs", options.totalTimeout.count()},
        {"maxBytes", options.maxBodyBytes},
        // A secure request is never answered over a plain connection found by a redirect.
        {"secureOnly", scheme == "https"},
    };
    try {
        auto answer = Eng::Browser::Call(Eng::Browser::Service::Fetch, params.dump(), {}, options.abort);
        return HttpResponse{answer.status, std::move(answer.bytes)};
    } catch (const Eng::Browser::ServiceError& e) {
        throw RemoteConfigError(RemoteConfigErrorCode::Network,
                                "Remote config request to " + RedactUrl(url) + " failed: " + e.what());
    }
}

}  // namespace Sdk
