// Tests of the download helpers against a small HTTP server on the loopback interface.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "src/core/tools/AsyncTools.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Core {
namespace {

// Answers every request on 127.0.0.1 with a fixed response, or never answers (`silent`).
class LoopbackServer {
public:
    LoopbackServer(std::string response, bool silent = false)
        : response_(std::move(response)), silent_(silent) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, so parallel test runs do not collide.
        // getsockname reads the chosen number back for Url.
        address.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 4);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started last, when the socket is already listening and the other members are set, since
        // Serve uses them at once.
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        // The flag has to be set before join, or Serve would not leave its loop. The listener is
        // closed only after the thread has ended, so the thread cannot poll a closed descriptor.
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    bool requestSeen() const { return requestSeen_; }

private:
    // Handles one connection at a time on the server's own thread. It reads the request header,
    // then sends the fixed response or holds the connection open, and closes the client before
    // accepting the next one.
    void Serve() {
        while (!stop_) {
            pollfd ready{listener_, POLLIN, 0};
            // The 20 ms timeout brings the loop back to check stop_ even when nobody connects,
            // which keeps the destructor's join short.
            if (::poll(&ready, 1, 20) <= 0) continue;
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            char buffer[4096];
            std::string request;
            // A request can arrive in several pieces, so reading goes on until the blank line that
            // ends the header. A closed or failed connection ends the loop early.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const auto n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            // Set before the answer or the stall, so a test can tell that the transfer is under
            // way even from a silent server.
            requestSeen_ = true;
            if (silent_) {
                while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            } else {
                ::send(client, response_.data(), response_.size(), MSG_NOSIGNAL);
            }
            ::close(client);
        }
    }

    std::string response_;
    bool silent_;
    int listener_ = -1;
    int port_ = 0;
    // Written by the test thread and read by the server thread; requestSeen_ goes the other way.
    // Both are atomic for that reason.
    std::atomic<bool> stop_{false};
    std::atomic<bool> requestSeen_{false};
    std::thread thread_;
};

std::string HttpResponse(int status, const std::string& body) {
    // The content length is taken from the string's size, so bodies with zero bytes are announced
    // in full.
    return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

class DownloadTest : public ::testing::Test {
protected:
    DownloadTest() { AsyncTools::Initialize(); }

    template <typename T>
    bool Finish(const Eng::Task<T>& task) {
        // The transfer takes real time while its completion comes back through frames, so frames
        // are run in a loop limited to five seconds of wall time, not to a frame count.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!task.IsCompleted()) {
            if (std::chrono::steady_clock::now() > end) return false;
            harness.RunFrames(1);
            std::this_thread::yield();
        }
        return true;
    }

    Eng::Testing::EngineHarness harness;
};

TEST_F(DownloadTest, BytesAndTextArriveBackOnTheMainThread) {
    // The explicit length keeps the zero byte and what follows it: 6 + 1 + 4 = 11 characters.
    // Without it the string would stop after "binary".
    const std::string body("binary\0body", 11);
    LoopbackServer server(HttpResponse(200, body));
    bool onMain = false;
    // The address is taken by value so that the coroutine owns a copy; the temporary made by Url
    // is gone once the call statement ends.
    auto bytes = [](std::string url, bool& main) -> Eng::Task<std::size_t> {
        auto data = co_await AsyncTools::DownloadAsBytesAsync(url);
        main = AsyncTools::IsMainThread();
        co_return data.size();
    }(server.Url("/data"), onMain);
    ASSERT_TRUE(Finish(bytes));
    EXPECT_EQ(bytes.Result(), body.size());
    EXPECT_TRUE(onMain);

    auto text = AsyncTools::DownloadAsStringAsync(server.Url("/text"));
    ASSERT_TRUE(Finish(text));
    EXPECT_EQ(text.Result(), body);
}

TEST_F(DownloadTest, HttpErrorStatusFailsTheTask) {
    LoopbackServer server(HttpResponse(404, "missing"));
    auto task = AsyncTools::DownloadAsStringAsync(server.Url("/nothing"));
    ASSERT_TRUE(Finish(task));
    try {
        // Result rethrows the stored error, and the message is checked because it has to carry the
        // status code.
        task.Result();
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("HTTP 404"), std::string::npos) << e.what();
    }
}

TEST_F(DownloadTest, CancelingStopsAStalledTransfer) {
    LoopbackServer server("", /*silent=*/true);
    Eng::CancellationSource cancel;
    auto task = AsyncTools::DownloadAsBytesAsync(server.Url("/slow"), cancel.Token());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Cancelling waits until the server has read the request, so that it interrupts a running
    // transfer and not one that has yet to begin.
    while (!server.requestSeen() && std::chrono::steady_clock::now() < end)
        std::this_thread::yield();
    ASSERT_TRUE(server.requestSeen());
    const auto canceledAt = std::chrono::steady_clock::now();
    cancel.Cancel();
    ASSERT_TRUE(Finish(task));
    EXPECT_TRUE(task.IsCanceled());
    // The server would stay silent until its destructor runs, so an end within 900 ms can only
    // come from the cancellation.
    EXPECT_LT(std::chrono::steady_clock::now() - canceledAt, std::chrono::milliseconds(900));
}

TEST_F(DownloadTest, OnlyWebAddressesAreFetched) {
    auto task = AsyncTools::DownloadAsStringAsync("file:///etc/hostname");
    ASSERT_TRUE(Finish(task));
    // The file scheme must be refused through the task, not by an exception from the call itself.
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), std::runtime_error);
}

}  // namespace
}  // namespace Vorn::Core
