// Downloads on the worker pool, over libcurl.
#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <stdexcept>

#include <curl/curl.h>

#include "src/core/tools/AsyncTools.h"

namespace Vorn::Core {

namespace {

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

// NOTE: no exception may cross the library's C frames; answering less than was given makes
// it end the transfer with a write error instead.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* target) noexcept {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(target);
    try {
        bytes->insert(bytes->end(), reinterpret_cast<std::uint8_t*>(data),
                      reinterpret_cast<std::uint8_t*>(data) + size * count);
    } catch (...) {
        return 0;
    }
    return size * count;
}

void Check(CURLcode code, const char* what) {
    if (code != CURLE_OK)
        throw std::runtime_error(std::string(what) + ": " + curl_easy_strerror(code));
}

std::atomic<int> gTransfers{0};

// The library's global state (its TLS back end's included) is released at exit, unless a
// transfer is still running on a worker then: that one must not lose the library under it.
void ReleaseLibrary() {
    if (gTransfers.load() == 0) curl_global_cleanup();
}

// NOTE: done on the caller's thread (normally the main thread): the TLS library keeps some
// per-thread state of the thread that initialises it, and worker threads live until exit.
void InitializeLibrary() {
    static std::once_flag initialized;
    std::call_once(initialized, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) std::atexit(&ReleaseLibrary);
    });
}

struct TransferCount {
    TransferCount() { ++gTransfers; }
    ~TransferCount() { --gTransfers; }
};

// One blocking transfer, run on a worker. Cancellation wakes the transfer's poll at once.
std::vector<std::uint8_t> Transfer(const std::string& address,
                                   const Eng::CancellationToken& cancellation) {
    const TransferCount counted;
    cancellation.ThrowIfCancellationRequested();

    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!easy || !multi) throw std::runtime_error("Cannot start a download");
    std::vector<std::uint8_t> bytes;
    Check(curl_easy_setopt(easy.get(), CURLOPT_URL, address.c_str()), "Bad address");
    // Only web addresses: a caller's text must not reach files or other protocols.
    Check(curl_easy_setopt(easy.get(), CURLOPT_PROTOCOLS_STR, "http,https"), "Setup");
    Check(curl_easy_setopt(easy.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https"), "Setup");
    Check(curl_easy_setopt(easy.get(), CURLOPT_FOLLOWLOCATION, 1L), "Setup");
    Check(curl_easy_setopt(easy.get(), CURLOPT_MAXREDIRS, 10L), "Setup");
    Check(curl_easy_setopt(easy.get(), CURLOPT_CONNECTTIMEOUT, 30L), "Setup");
    Check(curl_easy_setopt(easy.get(), CURLOPT_NOSIGNAL, 1L), "Setup");
    Check(curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, &Collect), "Setup");
    Check(curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &bytes), "Setup");
    if (curl_multi_add_handle(multi.get(), easy.get()) != CURLM_OK)
        throw std::runtime_error("Cannot start a download");

    std::atomic<bool> canceled{false};
    CURLM* wake = multi.get();
    {
        // Reset before the handles go (declared after them), waiting for a running callback.
        auto registration = cancellation.Register([&canceled, wake] {
            canceled = true;
            curl_multi_wakeup(wake);
        });
        int running = 1;
        while (running > 0) {
            if (curl_multi_perform(multi.get(), &running) != CURLM_OK)
                throw std::runtime_error("Download of " + address + " failed");
            if (canceled) break;
            if (running > 0 && curl_multi_poll(multi.get(), nullptr, 0, 1000, nullptr) != CURLM_OK)
                throw std::runtime_error("Download of " + address + " failed");
            if (canceled) break;
        }
    }
    if (canceled) {
        curl_multi_remove_handle(multi.get(), easy.get());
        throw Eng::OperationCanceled("The download of " + address + " was canceled.");
    }
    CURLcode result = CURLE_OK;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi.get(), &left))
        if (message->msg == CURLMSG_DONE) result = message->data.result;
    curl_multi_remove_handle(multi.get(), easy.get());
    if (result != CURLE_OK)
        throw std::runtime_error("Download of " + address + " failed: " + curl_easy_strerror(result));
    long status = 0;
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status);
    if (status >= 400)
        throw std::runtime_error("Download of " + address + " failed: HTTP " +
                                 std::to_string(status));
    return bytes;
}

// Runs the transfer on the pool; whoever awaits the task resumes on its own context.
Eng::Task<std::vector<std::uint8_t>> Download(std::string address,
                                              Eng::CancellationToken cancellation) {
    InitializeLibrary();
    co_await AsyncTools::ToThreadPool();
    co_return Transfer(address, cancellation);
}

}  // namespace

Eng::Task<std::vector<std::uint8_t>> AsyncTools::DownloadAsBytesAsync(
    std::string address, Eng::CancellationToken cancellation) {
    return Download(std::move(address), std::move(cancellation));
}

Eng::Task<std::string> AsyncTools::DownloadAsStringAsync(std::string address,
                                                         Eng::CancellationToken cancellation) {
    auto bytes = co_await Download(std::move(address), std::move(cancellation));
    co_return std::string(bytes.begin(), bytes.end());
}

}  // namespace Vorn::Core
