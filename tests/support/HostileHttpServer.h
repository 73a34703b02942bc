#pragma once

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read_until.hpp>
#include <asio/streambuf.hpp>
#include <asio/write.hpp>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qvtest {

// An HTTP server on loopback that breaks the limits a client must keep. Each
// connection gets its own thread; the request path picks the answer:
//   /endless        200 without a length, body bytes until the client leaves
//   /declared       Content-Length of 2^40, then bytes until the client leaves
//   /headers        a status line, then header fields without end
//   /trickle        Content-Length 1,000,000, one byte every 10 ms
//   /sized/N        N body bytes with their Content-Length
//   /unsized/N      N body bytes, no length, then the connection closes
// bytesSent() tells how much the server managed to write in all.
class HostileHttpServer {
public:
    HostileHttpServer() : acceptor_(io_, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0)) {
        acceptThread_ = std::thread([this] { acceptLoop(); });
    }
    ~HostileHttpServer() {
        stopping_ = true;
        std::error_code ignored;
        asio::ip::tcp::socket wake(io_);
        wake.connect(acceptor_.local_endpoint(), ignored);
        acceptThread_.join();
        std::vector<std::thread> peers;
        {
            std::lock_guard lock(mutex_);
            peers.swap(peers_);
        }
        for (auto& peer : peers)
            peer.join();
    }
    HostileHttpServer(const HostileHttpServer&) = delete;
    HostileHttpServer& operator=(const HostileHttpServer&) = delete;

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(acceptor_.local_endpoint().port()) + path;
    }
    std::size_t bytesSent() const { return sent_.load(); }

private:
    void acceptLoop() {
        while (!stopping_) {
            auto peer = std::make_shared<asio::ip::tcp::socket>(io_);
            std::error_code ec;
            acceptor_.accept(*peer, ec);
            if (ec || stopping_) return;
            std::lock_guard lock(mutex_);
            peers_.emplace_back([this, peer] { answer(*peer); });
        }
    }

    bool send(asio::ip::tcp::socket& peer, const std::string& bytes) {
        std::error_code ec;
        asio::write(peer, asio::buffer(bytes), ec);
        if (ec) return false;
        sent_ += bytes.size();
        return !stopping_;
    }

    void answer(asio::ip::tcp::socket& peer) {
        std::error_code ec;
        asio::streambuf buffer;
        asio::read_until(peer, buffer, "\r\n\r\n", ec);
        if (ec) return;
        const std::string head(asio::buffers_begin(buffer.data()), asio::buffers_end(buffer.data()));
        const std::size_t from = head.find(' ') + 1;
        const std::string path = head.substr(from, head.find(' ', from) - from);
        const std::string chunk(64 * 1024, 'x');
        if (path == "/endless") {
            if (!send(peer, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n")) return;
            while (send(peer, chunk)) {
            }
        } else if (path == "/declared") {
            if (!send(peer, "HTTP/1.1 200 OK\r\nContent-Length: 1099511627776\r\n\r\n")) return;
            while (send(peer, chunk)) {
            }
        } else if (path == "/headers") {
            if (!send(peer, "HTTP/1.1 200 OK\r\n")) return;
            const std::string field = "X-Filler: " + std::string(1000, 'h') + "\r\n";
            while (send(peer, field)) {
            }
        } else if (path == "/trickle") {
            if (!send(peer, "HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n")) return;
            while (send(peer, "x"))
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } else if (path.rfind("/sized/", 0) == 0) {
            const std::size_t n = std::stoul(path.substr(7));
            send(peer, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(n) + "\r\n\r\n" + std::string(n, 'x'));
        } else if (path.rfind("/unsized/", 0) == 0) {
            const std::size_t n = std::stoul(path.substr(9));
            send(peer, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(n, 'x'));
        } else {
            send(peer, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
        }
    }

    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_;
    std::thread acceptThread_;
    std::atomic<bool> stopping_{false};
    std::atomic<std::size_t> sent_{0};
    std::mutex mutex_;
    std::vector<std::thread> peers_;
};

} // namespace qvtest
