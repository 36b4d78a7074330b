// URLs as logs may show them, for both HTTP clients (libcurl's and the browser's).
#include "sdk/remoteconfig/HttpGet.h"

namespace Sdk {

std::string RedactUrl(const std::string& url) {
    std::string shown = url.substr(0, url.find_first_of("?#"));
    const std::size_t scheme = shown.find("://");
    const std::size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    const std::size_t hostEnd = shown.find('/', hostStart);
    const std::size_t at = shown.rfind('@', hostEnd == std::string::npos ? std::string::npos : hostEnd);
    if (at != std::string::npos && at >= hostStart) shown.erase(hostStart, at + 1 - hostStart);
    return shown;
}

}  // namespace Sdk
