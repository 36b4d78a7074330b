// A small HTTP server on 127.0.0.1 for tests: answers every request with the set response,
// optionally held back until the test releases it, so a test decides when a fetch ends.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Testing {

class LocalHttpServer {
public:
    LocalHttpServer() {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (listenFd_ < 0) throw std::runtime_error("test server: no socket");
        int yes = 1;
        ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(listenFd_, 16) != 0) {
            ::close(listenFd_);
            throw std::runtime_error("test server: cannot listen");
        }
        socklen_t length = sizeof(address);
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        acceptThread_ = std::thread([this] { AcceptLoop(); });
    }

    ~LocalHttpServer() {
        stopping_ = true;
        Release();
        acceptThread_.join();
        std::vector<std::thread> connections;
        {
            std::lock_guard lock(mutex_);
            connections.swap(connections_);
        }
        for (auto& connection : connections) connection.join();
        ::close(listenFd_);
    }

    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    std::string Url(const std::string& path = "/remote-config") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // The answer to every later request.
    void SetResponse(int status, std::string body) {
        std::lock_guard lock(mutex_);
        status_ = status;
        body_ = std::move(body);
    }
    // Requests wait for Release() before they are answered.
    void Hold() {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void Release() {
        {
            std::lock_guard lock(mutex_);
            held_ = false;
        }
        changed_.notify_all();
    }
    // Connections are closed without an answer.
    void DropConnections() {
        std::lock_guard lock(mutex_);
        drop_ = true;
    }

    int RequestCount() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // Waits until `count` requests have arrived (the client runs on its own thread); false
    // after two seconds.
    bool WaitForRequests(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(2), [&] { return requests_ >= count; });
    }

private:
    void AcceptLoop() {
        while (!stopping_) {
            pollfd waiting{listenFd_, POLLIN, 0};
            if (::poll(&waiting, 1, 20) <= 0) continue;
            const int fd = ::accept(listenFd_, nullptr, nullptr);
            if (fd < 0) continue;
            std::lock_guard lock(mutex_);
            connections_.emplace_back([this, fd] { Serve(fd); });
        }
    }

    void Serve(int fd) {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd waiting{fd, POLLIN, 0};
            if (::poll(&waiting, 1, 2000) <= 0) break;
            const ssize_t got = ::recv(fd, buffer, sizeof(buffer), 0);
            if (got <= 0) break;
            request.append(buffer, static_cast<std::size_t>(got));
        }
        std::unique_lock lock(mutex_);
        ++requests_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return !held_ || stopping_; });
        const bool drop = drop_ || stopping_;
        const std::string reply = "HTTP/1.1 " + std::to_string(status_) + " Test\r\nContent-Type: application/json\r\n" +
                                  "Content-Length: " + std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_;
        lock.unlock();
        if (!drop) {
            std::size_t sent = 0;
            while (sent < reply.size()) {
                const ssize_t put = ::send(fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (put <= 0) break;
                sent += static_cast<std::size_t>(put);
            }
        }
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::thread> connections_;
    int status_ = 200;
    std::string body_ = R"({"entries":{}})";
    bool held_ = false;
    bool drop_ = false;
    int requests_ = 0;
};

}  // namespace Testing
