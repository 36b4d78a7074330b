// The browser's own services (WebCrypto, fetch, IndexedDB) called as plain blocking functions.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Eng::Browser {

// What the page's service worker can do; the numbers are shared with services-worker.js.
enum class Service : std::int32_t {
    Fetch = 1,           // params: url, connectTimeoutMs, totalTimeoutMs, maxBytes, secureOnly
    Pbkdf2Sha1 = 2,      // inputs: password, salt; params: iterations, bytes
    AesCbcEncrypt = 3,   // inputs: key, iv, plaintext (padded with PKCS#7)
    AesCbcDecrypt = 4,   // inputs: key, iv, ciphertext
    OutboxAdd = 5,       // params: db, event (JSON); answer: the new id as text
    OutboxRead = 6,      // params: db, afterId, limit; answer: JSON array of events
    OutboxRemoveUpTo = 7,// params: db, id
    OutboxCount = 8,     // params: db; answer: the count as text
};

// A service answered with a failure; what() is the browser's reason.
class ServiceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ServiceAnswer {
    std::string bytes;
    int status = 0;  // the HTTP status of a fetch
};

// Runs one request in the page's service worker (a Web Worker of its own, outside the
// program's threads, whose event loop runs while the caller waits) and waits for the answer.
// Callable from any thread, the main thread included: nothing the answer needs runs on the
// caller's thread. `params` is a JSON object text. Setting `*abort` while waiting asks the
// worker to give the request up (a fetch is aborted); the call still waits for its answer,
// so that no memory of the caller is written after it returns. Throws ServiceError.
ServiceAnswer Call(Service service, std::string_view params, std::initializer_list<std::string_view> inputs = {},
                   const std::atomic<bool>* abort = nullptr);

// Hands the program's memory to the service worker and calls `then` on the main thread once
// the worker holds it, from the browser's event loop. Called once by the web entry point on the
// main thread; nothing may call a service before `then` runs.
// NOTE: a message to a worker can wait in the browser's queue until the sending thread gives
// the browser its turn, so a service called right after the message, on a main thread that
// then blocks, could wait for ever: the start goes on only once the worker has answered.
void StartServices(std::function<void()> then);

}  // namespace Eng::Browser
