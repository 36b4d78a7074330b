// Requests to the page's service worker through a mailbox in the program's shared memory.
#include "engine/browser/BrowserServices.h"

#include <emscripten.h>
#include <emscripten/threading.h>

#include <array>
#include <climits>
#include <cstddef>
#include <vector>

namespace Eng::Browser {

namespace {

// The layout services-worker.js reads: 32-bit words at fixed offsets.
enum State : std::int32_t { kPosted = 1, kSized = 2, kBufferGiven = 3, kDone = 4 };

struct Segment {
    std::int32_t pointer;
    std::int32_t length;
};

struct Request {
    std::atomic<std::int32_t> state{kPosted};  // 0
    std::atomic<std::int32_t> cancel{0};       // 4: set by the caller to give up
    std::int32_t service = 0;                  // 8
    std::int32_t paramsPointer = 0;            // 12
    std::int32_t paramsLength = 0;             // 16
    std::int32_t inputCount = 0;               // 20
    std::int32_t inputsPointer = 0;            // 24: Segment[inputCount]
    std::int32_t ok = 0;                       // 28: written by the worker
    std::int32_t status = 0;                   // 32
    std::int32_t answerLength = 0;             // 36
    std::int32_t answerPointer = 0;            // 40: given by the caller once sized
};
static_assert(offsetof(Request, answerPointer) == 40 && sizeof(std::atomic<std::int32_t>) == 4);

constexpr int kSlots = 32;

// word 0: the doorbell, bumped after every posting; words 1..kSlots: requests waiting.
struct Mailbox {
    std::atomic<std::int32_t> doorbell{0};
    std::array<std::atomic<std::int32_t>, kSlots> slots{};
};
Mailbox gMailbox;
std::atomic<bool> gStarted{false};

std::int32_t Address(const void* p) { return static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(p)); }

// Waits until `word` no longer holds `value`, at most `ms`. On the main thread the runtime
// spins (the browser forbids blocking there), elsewhere the thread sleeps.
void WaitWhile(std::atomic<std::int32_t>& word, std::int32_t value, double ms) {
    emscripten_futex_wait(reinterpret_cast<volatile void*>(&word), static_cast<std::uint32_t>(value), ms);
}

void Wake(std::atomic<std::int32_t>& word) { emscripten_futex_wake(reinterpret_cast<volatile void*>(&word), INT_MAX); }

void Post(Request& request) {
    const std::int32_t address = Address(&request);
    for (;;) {
        for (auto& slot : gMailbox.slots) {
            std::int32_t empty = 0;
            if (slot.compare_exchange_strong(empty, address)) {
                gMailbox.doorbell.fetch_add(1);
                Wake(gMailbox.doorbell);
                return;
            }
        }
        // Every slot taken: as many requests as slots are under way; one frees soon.
        const std::int32_t ring = gMailbox.doorbell.load();
        WaitWhile(gMailbox.doorbell, ring, 2.0);
    }
}

std::function<void()> gThen;

EM_JS(void, mobrush_services_attach, (int mailbox, int slots), {
    var services = Module["mobrushServices"];
    services.addEventListener("message", function attached(event) {
        if (!event.data || event.data.type !== "attached") return;
        services.removeEventListener("message", attached);
        Module["_mobrush_services_attached"]();
    });
    services.postMessage({type: "attach", memory: wasmMemory, mailbox: mailbox, slots: slots});
});

}  // namespace
}  // namespace Eng::Browser

extern "C" EMSCRIPTEN_KEEPALIVE void mobrush_services_attached() {
    Eng::Browser::gStarted.store(true);
    if (auto then = std::move(Eng::Browser::gThen)) then();
}

namespace Eng::Browser {

void StartServices(std::function<void()> then) {
    if (gStarted.load() || gThen) throw ServiceError("The browser's services are started once");
    gThen = std::move(then);
    mobrush_services_attach(Address(&gMailbox), kSlots);
}

ServiceAnswer Call(Service service, std::string_view params, std::initializer_list<std::string_view> inputs,
                   const std::atomic<bool>* abort) {
    if (!gStarted.load()) throw ServiceError("The browser's services are not started");
    std::vector<Segment> segments;
    segments.reserve(inputs.size());
    for (std::string_view input : inputs) segments.push_back({Address(input.data()), static_cast<std::int32_t>(input.size())});

    Request request;
    request.service = static_cast<std::int32_t>(service);
    request.paramsPointer = Address(params.data());
    request.paramsLength = static_cast<std::int32_t>(params.size());
    request.inputCount = static_cast<std::int32_t>(segments.size());
    request.inputsPointer = Address(segments.data());
    Post(request);

    std::string answer;
    for (;;) {
        const std::int32_t state = request.state.load();
        if (state == kDone) break;
        if (state == kSized) {
            answer.resize(static_cast<std::size_t>(request.answerLength));
            request.answerPointer = Address(answer.data());
            request.state.store(kBufferGiven);
            Wake(request.state);
            continue;
        }
        if (abort != nullptr && abort->load() && request.cancel.load() == 0) {
            request.cancel.store(1);
            Wake(request.cancel);
        }
        // Short waits: the abort flag is the caller's and wakes nobody.
        WaitWhile(request.state, state, abort != nullptr ? 20.0 : 1000.0);
    }
    if (request.ok == 0) throw ServiceError(answer);
    return ServiceAnswer{std::move(answer), request.status};
}

}  // namespace Eng::Browser
