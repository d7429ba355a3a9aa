#pragma once
// A small HTTP server on 127.0.0.1 and a free port, for tests that talk HTTP.
// It records each request line and either answers every request with one
// status and body, accepts and never answers (a server that hangs; also a
// TLS server that never finishes its handshake), or streams an endless body
// (200, no length) until the client goes away or `streamLimit` bytes are out.
// Tests never send traffic anywhere but this machine.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LocalHttpServer {
public:
    enum class Mode { Answer, Silent, Stream };

    explicit LocalHttpServer(int status = 200, std::string body = "GIF89a", Mode mode = Mode::Answer)
        : mode_(mode), status_(status), body_(std::move(body)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 16);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~LocalHttpServer() {
        stop_ = true;
        thread_.join();
        for (int c : held_) ::close(c);
        ::close(fd_);
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string url(const std::string& path) const { return baseUrl() + path; }
    std::string httpsUrl(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }
    // Stream mode: bytes of body sent so far.
    size_t streamed() const { return streamed_; }
    std::atomic<size_t> streamLimit{size_t(256) << 20};
    std::vector<std::string> requestLines() {
        std::lock_guard lock(mu_);
        return requests_;
    }
    size_t requestCount() {
        std::lock_guard lock(mu_);
        return requests_.size();
    }
    int accepted() const { return accepted_; }

private:
    void serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            ++accepted_;
            std::string head = readHead(c);
            {
                std::lock_guard lock(mu_);
                requests_.push_back(head.substr(0, head.find("\r\n")));
            }
            if (mode_ == Mode::Stream) {
                stream(c);
                continue;
            }
            if (mode_ == Mode::Silent) {
                std::lock_guard lock(mu_);
                held_.push_back(c);
                continue;
            }
            std::string reason = status_ == 200 ? "OK" : status_ == 404 ? "Not Found" : "Status";
            std::string answer = "HTTP/1.1 " + std::to_string(status_) + " " + reason + "\r\nContent-Length: " +
                                 std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_;
            ::send(c, answer.data(), answer.size(), MSG_NOSIGNAL);
            ::close(c);
        }
    }
    void stream(int c) {
        std::string head = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
        ::send(c, head.data(), head.size(), MSG_NOSIGNAL);
        std::string chunk(64 * 1024, 'x');
        while (!stop_ && streamed_ < streamLimit) {
            pollfd q{c, POLLOUT, 0};
            if (::poll(&q, 1, 20) <= 0) continue;
            ssize_t n = ::send(c, chunk.data(), chunk.size(), MSG_NOSIGNAL);
            if (n <= 0) break;  // the client closed the connection
            streamed_ += static_cast<size_t>(n);
        }
        ::close(c);
    }
    static std::string readHead(int c) {
        std::string s;
        char buf[1024];
        // A TLS client sends a binary hello and waits: stop at the first read then.
        while (s.find("\r\n\r\n") == std::string::npos && (s.empty() || s[0] != '\x16')) {
            pollfd q{c, POLLIN, 0};
            if (::poll(&q, 1, 2000) <= 0) break;
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            s.append(buf, static_cast<size_t>(n));
        }
        return s;
    }

    Mode mode_;
    int status_;
    std::string body_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> accepted_{0};
    std::atomic<size_t> streamed_{0};
    std::mutex mu_;
    std::vector<std::string> requests_;
    std::vector<int> held_;
    std::thread thread_;
};

}  // namespace testsupport
