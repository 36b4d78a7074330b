// One HTTP(S) GET over libcurl, bounded in time and size and abortable from another thread.
#include "sdk/remoteconfig/HttpGet.h"

#include <cctype>
#include <memory>
#include <mutex>

#include <curl/curl.h>

#include "sdk/remoteconfig/RemoteConfigError.h"

namespace Sdk {

namespace {

// Runs one blocking GET on a libcurl easy handle and returns status and body, or throws. HttpGet
// keeps a Transfer on its stack and gives curl its address; during curl_easy_perform, OnBody
// appends the received bytes to it and OnProgress polls its abort flag. Afterwards curl's result
// and tooLarge decide which reason the error carries.
struct Transfer {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* abort = nullptr;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // Checked before appending, so the body does not grow past maxBytes; a body of exactly
    // maxBytes is accepted.
    if (transfer.body.size() + bytes > transfer.maxBytes) {
        transfer.tooLarge = true;
        return 0;  // makes curl fail the transfer
    }
    transfer.body.append(data, bytes);
    return bytes;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& transfer = *static_cast<Transfer*>(user);
    // A result other than 0 makes curl stop with CURLE_ABORTED_BY_CALLBACK.
    return transfer.abort != nullptr && transfer.abort->load() ? 1 : 0;
}

void EnsureGlobalInit() {
    static std::once_flag once;
    // Fetches run on several threads, and call_once makes the others wait until the first has
    // finished the global setup.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

HttpResponse HttpGet(const std::string& url, const HttpGetOptions& options) {
    EnsureGlobalInit();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) throw RemoteConfigError(RemoteConfigErrorCode::Network, "Could not start an HTTP transfer");

    Transfer transfer;
    transfer.maxBytes = options.maxBodyBytes;
    transfer.abort = options.abort;
    char errorText[CURL_ERROR_SIZE] = {};

    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // A secure request is never redirected to a plain one, where anyone on the way could
    // answer in the server's place.
    std::string scheme = url.substr(0, url.find("://"));
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool secure = scheme == "https";
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
    // Keeps curl from using signals for its timeouts, which does not work well with several
    // threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeout.count()));
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "mobrush-remote-config/1");
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    // curl calls the progress function only when NOPROGRESS is off; without this line the abort
    // flag would go unread.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode result = curl_easy_perform(handle);
    if (result != CURLE_OK) {
        std::string reason = errorText[0] != '\0' ? errorText : curl_easy_strerror(result);
        // Tested first because curl itself reports only a write error when OnBody refuses data.
        if (transfer.tooLarge) {
            reason = "the answer is larger than " + std::to_string(options.maxBodyBytes) + " bytes";
        } else if (result == CURLE_ABORTED_BY_CALLBACK) {
            reason = "the transfer was aborted";
        }
        throw RemoteConfigError(RemoteConfigErrorCode::Network,
                                "Remote config request to " + RedactUrl(url) + " failed: " + reason);
    }
    HttpResponse response;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response.status);
    response.body = std::move(transfer.body);
    return response;
}

}  // namespace Sdk
