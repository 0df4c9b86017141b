#pragma once
// A real HTTP server for the network tests: cpp-httplib on 127.0.0.1, on a port the system picks. It answers
// at most `maxRequests` requests (later ones get 503), its sockets time out after two seconds, and it stops
// by itself when the test's object goes, or after `lifetime` at the latest should a test hang.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace net_test {

class TestHttpServer {
public:
    explicit TestHttpServer(int maxRequests = 32, std::chrono::seconds lifetime = std::chrono::seconds(30))
        : TestHttpServer(std::make_unique<httplib::Server>(), maxRequests, lifetime) {}
    // An HTTPS server with the given certificate and key (PEM files).
    TestHttpServer(const std::string& certPath, const std::string& keyPath, int maxRequests = 32,
                   std::chrono::seconds lifetime = std::chrono::seconds(30))
        : TestHttpServer(std::make_unique<httplib::SSLServer>(certPath.c_str(), keyPath.c_str()), maxRequests, lifetime) {}

private:
    TestHttpServer(std::unique_ptr<httplib::Server> s, int maxRequests, std::chrono::seconds lifetime)
        : owned_(std::move(s)), server(*owned_), maxRequests_(maxRequests) {
        if (!server.is_valid()) throw std::runtime_error("the test server could not be made (certificate or key)");
        server.set_read_timeout(2, 0);
        server.set_write_timeout(2, 0);
        server.set_keep_alive_max_count(1);  // one request per connection: no idle connection holds Stop up
        server.set_pre_routing_handler([this](const httplib::Request&, httplib::Response& res) {
            if (++requests_ > maxRequests_) {
                res.status = 503;
                return httplib::Server::HandlerResponse::Handled;
            }
            return httplib::Server::HandlerResponse::Unhandled;
        });
        lifetime_ = lifetime;
    }

public:
    ~TestHttpServer() { Stop(); }
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    // Binds and starts listening; call after adding the routes.
    void Start() {
        port_ = server.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("the test server could not bind 127.0.0.1");
        thread_ = std::thread([this] { server.listen_after_bind(); });
        watchdog_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            if (!cv_.wait_for(lock, lifetime_, [this] { return stopping_; })) server.stop();
        });
        // cpp-httplib 0.11 has no wait-until-ready: poll for at most two seconds.
        for (int i = 0; i < 2000 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!server.is_running()) throw std::runtime_error("the test server did not start");
    }
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            stopping_ = true;
        }
        cv_.notify_all();
        server.stop();
        if (thread_.joinable()) thread_.join();
        if (watchdog_.joinable()) watchdog_.join();
    }
    // True once Stop began: slow handlers end early then.
    bool stopping() {
        std::lock_guard lock(mutex_);
        return stopping_;
    }
    // Sleeps up to `total` in small steps, ending early when the server stops.
    void SlowDown(std::chrono::milliseconds total) {
        auto end = std::chrono::steady_clock::now() + total;
        while (std::chrono::steady_clock::now() < end && !stopping()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    int port() const { return port_; }
    int requests() const { return requests_.load(); }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    std::unique_ptr<httplib::Server> owned_;

public:
    httplib::Server& server;

private:
    int maxRequests_;
    std::atomic<int> requests_{0};
    int port_ = 0;
    std::chrono::seconds lifetime_;
    std::thread thread_, watchdog_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool stopping_ = false;
};

}  // namespace net_test
