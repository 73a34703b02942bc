/*
 * Sits between a client and a server on one machine so that a test can watch the traffic. Each
 * accepted connection becomes a Pipe with two independent read-write loops, and client bytes go
 * into one string under a mutex before they are passed on. The relay thread fills that string
 * while the test reads copies of it from its own thread.
 */
#pragma once

#include <asio.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// A small loopback relay for the network tests: it accepts clients, opens a
// connection to the upstream port for each, copies bytes both ways, and
// keeps everything the clients sent so that a test can look at it (the
// gateway header, heartbeat bytes). It runs on its own thread.
class LoopbackGateway {
public:
    explicit LoopbackGateway(std::uint16_t upstreamPort)
        : acceptor_(io_, {asio::ip::make_address("127.0.0.1"), 0}), upstreamPort_(upstreamPort) {
        // The first accept has to be queued before the thread starts, since run() returns at once
        // when it finds no work.
        accept();
        thread_ = std::thread([this] { io_.run(); });
    }
    ~LoopbackGateway() {
        // A pending accept would keep run() going, so the context is stopped first; only then can
        // join() return.
        io_.stop();
        thread_.join();
    }

    std::uint16_t port() const { return acceptor_.local_endpoint().port(); }
    std::string address() const { return "127.0.0.1:" + std::to_string(port()); }
    std::string received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }

    // A port on which nothing listens (connecting is refused).
    static std::uint16_t deadPort() {
        asio::io_context io;
        // Port 0 makes the system pick a free port, which is released when the acceptor is
        // destroyed on return.
        asio::ip::tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
        return acceptor.local_endpoint().port();
    }

private:
    struct Pipe : std::enable_shared_from_this<Pipe> {
        Pipe(LoopbackGateway& gateway, asio::ip::tcp::socket client)
            : gateway(gateway), client(std::move(client)), upstream(gateway.io_) {}

        void start() {
            asio::error_code ec;
            upstream.connect({asio::ip::make_address("127.0.0.1"), gateway.upstreamPort_}, ec);
            if (ec) return close();
            relay(client, upstream, up, true);
            relay(upstream, client, down, false);
        }
        void relay(asio::ip::tcp::socket& from, asio::ip::tcp::socket& to, std::array<char, 4096>& buffer,
                   bool record) {
            // The handlers hold self because from, to and buffer refer to members of this Pipe,
            // which nothing else keeps alive.
            auto self = shared_from_this();
            from.async_read_some(asio::buffer(buffer), [self, &from, &to, &buffer,
                                                        record](asio::error_code ec, std::size_t n) {
                if (ec) return self->close();
                // Recording comes before the write, so once the upstream has seen a byte,
                // received() already contains it.
                if (record) {
                    std::lock_guard lock(self->gateway.mutex_);
                    self->gateway.received_.append(buffer.data(), n);
                }
                // The next read starts only after all n bytes are written, so the buffer is not
                // overwritten while in use.
                asio::async_write(to, asio::buffer(buffer.data(), n),
                                  [self, &from, &to, &buffer, record](asio::error_code ec, std::size_t) {
                                      if (ec) return self->close();
                                      self->relay(from, to, buffer, record);
                                  });
            });
        }
        void close() {
            asio::error_code ignored;
            // Closing both sockets aborts the other direction too, whose handler then ends up here
            // again; the second close does no harm.
            client.close(ignored);
            upstream.close(ignored);
        }

        LoopbackGateway& gateway;
        asio::ip::tcp::socket client;
        asio::ip::tcp::socket upstream;
        std::array<char, 4096> up{}, down{};
    };

    void accept() {
        acceptor_.async_accept([this](asio::error_code ec, asio::ip::tcp::socket socket) {
            if (ec) return;
            std::make_shared<Pipe>(*this, std::move(socket))->start();
            accept();
        });
    }

    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_;
    std::uint16_t upstreamPort_;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::string received_;
};
