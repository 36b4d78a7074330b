// Downloads on the worker pool, through the browser's fetch.
#include <atomic>
#include <cctype>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/browser/BrowserServices.h"
#include "src/core/tools/AsyncTools.h"

namespace Vorn::Core {

namespace {

// One blocking transfer, run on a worker. Cancellation aborts the fetch at once.
std::vector<std::uint8_t> Transfer(const std::string& address, const Eng::CancellationToken& cancellation) {
    cancellation.ThrowIfCancellationRequested();
    // Without "://" in the address, find gives npos and the whole text becomes the scheme. A bare
    // "http" would then pass the scheme test, so the check below also looks for the separator
    // itself.
    std::string scheme = address.substr(0, address.find("://"));
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Only web addresses: a caller's text must not reach other protocols.
    if (address.find("://") == std::string::npos || (scheme != "http" && scheme != "https"))
        throw std::runtime_error("Bad address: " + address);
    // The day in milliseconds is 86400000, which still fits an int. The size limit is 2147483648
    // bytes, one more than a 32-bit int holds, hence the unsigned long long shift.
    const nlohmann::json params = {
        {"url", address}, {"connectTimeoutMs", 30'000}, {"totalTimeoutMs", 24 * 3600 * 1000},
        {"maxBytes", 1ull << 31}, {"secureOnly", false}};
    std::atomic<bool> canceled{false};
    Eng::Browser::ServiceAnswer answer;
    {
        // The callback writes to a local flag, so the flag is declared outside this block and
        // outlives the registration.
        auto registration = cancellation.Register([&canceled] { canceled = true; });
        try {
            answer = Eng::Browser::Call(Eng::Browser::Service::Fetch, params.dump(), {}, &canceled);
        } catch (const Eng::Browser::ServiceError& e) {
            // A canceled fetch can surface as a service error too; the flag tells it from a real
            // failure.
            if (canceled) throw Eng::OperationCanceled("The download of " + address + " was canceled.");
            throw std::runtime_error("Download of " + address + " failed: " + e.what());
        }
    }
    // The call may also return normally after a cancel; its answer is then discarded.
    if (canceled) throw Eng::OperationCanceled("The download of " + address + " was canceled.");
    if (answer.status >= 400)
        throw std::runtime_error("Download of " + address + " failed: HTTP " + std::to_string(answer.status));
    return std::vector<std::uint8_t>(answer.bytes.begin(), answer.bytes.end());
}

// Runs the transfer on the pool and comes back to the context of the caller.
Eng::Task<std::vector<std::uint8_t>> Download(std::string address, Eng::CancellationToken cancellation) {
    // Read before the first co_await, because afterwards the coroutine runs on a worker, where the
    // caller's context is no longer the current one.
    Eng::SynchronizationContext* caller = Eng::SynchronizationContext::Current();
    co_await AsyncTools::ToThreadPool();
    std::vector<std::uint8_t> bytes;
    std::exception_ptr error;
    try {
        bytes = Transfer(address, cancellation);
    } catch (...) {
        // Kept rather than handled here: co_await is not allowed inside a catch handler, and the
        // error has to reach the caller in its own context.
        error = std::current_exception();
    }
    co_await AsyncTools::GetAwaiter(caller);
    if (error) std::rethrow_exception(error);
    co_return bytes;
}

}  // namespace

Eng::Task<std::vector<std::uint8_t>> AsyncTools::DownloadAsBytesAsync(std::string address,
                                                                      Eng::CancellationToken cancellation) {
    return Download(std::move(address), std::move(cancellation));
}

// The bytes are copied one for one into the string, with no character set conversion.
Eng::Task<std::string> AsyncTools::DownloadAsStringAsync(std::string address, Eng::CancellationToken cancellation) {
    auto bytes = co_await Download(std::move(address), std::move(cancellation));
    co_return std::string(bytes.begin(), bytes.end());
}

}  // namespace Vorn::Core
