// One HTTP(S) GET over libcurl, bounded in time and size and abortable from another thread.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>

namespace Sdk {

struct HttpGetOptions {
    std::chrono::milliseconds connectTimeout{10'000};
    // The whole transfer, redirects included.
    std::chrono::milliseconds totalTimeout{30'000};
    std::size_t maxBodyBytes = 8u << 20;
    // Set from another thread to abort the transfer (it then fails as a network error).
    const std::atomic<bool>* abort = nullptr;
};

struct HttpResponse {
    long status = 0;
    std::string body;
};

// Only http and https are allowed, redirects included (at most 5). Certificates are checked.
// Throws RemoteConfigError with code Network when the transfer fails; any status is answered.
HttpResponse HttpGet(const std::string& url, const HttpGetOptions& options);

// The URL as it may be shown in logs: without user credentials, query or fragment, where
// access keys travel.
std::string RedactUrl(const std::string& url);

}  // namespace Sdk
