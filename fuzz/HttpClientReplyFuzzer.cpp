// The HTTP client's reading of a reply (status line, header fields, body by
// length, chunks or close) over raw bytes a broken or hostile server sends
// on a loopback connection. The transfer must end, keep its byte caps, and
// give a response only with a status.
#include "net/HttpClient.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read_until.hpp>
#include <asio/streambuf.hpp>
#include <asio/write.hpp>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

constexpr std::size_t kMaxBody = 16u << 10;
constexpr std::size_t kMaxHeader = 4u << 10;

// Answers every connection with the current input, then closes it.
class RawServer {
public:
    RawServer() : acceptor_(io_, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0)) {
        std::thread([this] { serve(); }).detach();
    }
    std::string url() const {
        return "http://127.0.0.1:" + std::to_string(acceptor_.local_endpoint().port()) + "/";
    }
    void setReply(std::string reply) {
        std::lock_guard lock(mutex_);
        reply_ = std::move(reply);
    }

private:
    void serve() {
        for (;;) {
            asio::ip::tcp::socket peer(io_);
            std::error_code ec;
            acceptor_.accept(peer, ec);
            if (ec) continue;
            asio::streambuf request;
            asio::read_until(peer, request, "\r\n\r\n", ec);
            std::string reply;
            {
                std::lock_guard lock(mutex_);
                reply = reply_;
            }
            asio::write(peer, asio::buffer(reply), ec);
            peer.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
        }
    }

    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_;
    std::mutex mutex_;
    std::string reply_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto* server = new RawServer();
    // Most inputs start as a reply would, so that the fuzzer reaches the
    // header fields and the body rather than the status line alone.
    std::string reply(reinterpret_cast<const char*>(data), size);
    if (size > 0 && (data[0] & 1)) reply = "HTTP/1.1 200 OK\r\n" + reply.substr(1);
    server->setReply(std::move(reply));
    net::HttpRequest request;
    request.url = server->url();
    request.followRedirects = false;
    request.maxBodyBytes = kMaxBody;
    request.maxHeaderBytes = kMaxHeader;
    request.timeoutSeconds = 2;
    const net::HttpResult result = net::HttpClient::send(request);
    if (result.ok()) {
        if (result.response->body.size() > kMaxBody) std::abort();
        std::size_t headerBytes = 0;
        for (const auto& [name, value] : result.response->headers)
            headerBytes += name.size() + value.size();
        if (headerBytes > kMaxHeader) std::abort();
        if (result.errorCode != net::HttpErrorNone) std::abort();
    } else if (result.errorCode == net::HttpErrorNone) {
        std::abort();
    }
    return 0;
}
