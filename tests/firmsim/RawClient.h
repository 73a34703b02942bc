#pragma once

#include "firmsim/Codec.h"
#include "firmsim/Keys.h"

#include <asio.hpp>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>

namespace firmsim::test {

// The server's own clock runs in real time: waits (polling) until the
// condition holds or a few seconds have passed.
inline bool eventually(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

struct RawReply {
    std::map<std::string, std::string> headers;
    Bytes body;
    std::optional<std::string> etag() const {
        auto it = headers.find("ETag");
        if (it == headers.end()) return std::nullopt;
        return it->second;
    }
};

// A plain blocking socket client that speaks the wire format by hand (no
// client code), with a receive time-out so that a broken server fails the
// test instead of hanging it.
class RawClient {
public:
    explicit RawClient(std::uint16_t port) : socket_(io_) {
        socket_.connect({asio::ip::make_address("127.0.0.1"), port});
        timeval tv{5, 0};
        ::setsockopt(socket_.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    }

    void send(const std::string& bytes) { asio::write(socket_, asio::buffer(bytes)); }
    // Ends the client's side of the stream: the server sees the end and
    // closes, so what it wrote before is all there is to read.
    void shutdownSend() {
        asio::error_code ec;
        socket_.shutdown(asio::ip::tcp::socket::shutdown_send, ec);
    }

    // Sends what the peer takes within a few seconds; answers how much went
    // out (for peers that may stop reading).
    std::size_t sendSome(const std::string& bytes) {
        timeval tv{3, 0};
        ::setsockopt(socket_.native_handle(), SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
        asio::error_code ec;
        return asio::write(socket_, asio::buffer(bytes), ec);
    }

    // The next reply, or nothing when the peer closed (or nothing came).
    std::optional<RawReply> read() {
        for (;;) {
            auto end = buffer_.find("\r\n\r\n");
            if (end != std::string::npos) {
                RawReply reply;
                std::size_t pos = buffer_.find("\r\n") + 2;
                while (pos < end) {
                    auto eol = buffer_.find("\r\n", pos);
                    std::string line = buffer_.substr(pos, eol - pos);
                    auto colon = line.find(": ");
                    if (colon != std::string::npos)
                        reply.headers[line.substr(0, colon)] = line.substr(colon + 2);
                    pos = eol + 2;
                }
                const std::size_t length = std::stoul(reply.headers["Content-Length"]);
                if (buffer_.size() >= end + 4 + length) {
                    reply.body = codec::bytesOf(buffer_.substr(end + 4, length));
                    buffer_.erase(0, end + 4 + length);
                    return reply;
                }
            }
            if (!fill()) return std::nullopt;
        }
    }

    // True when the peer has closed the connection (reads end).
    bool closed() { return buffer_.empty() && !fill(); }
    std::size_t buffered() const { return buffer_.size(); }
    const std::string& bufferedText() const { return buffer_; }
    // Reads whatever is on its way until at least n bytes are buffered.
    bool fillTo(std::size_t n) {
        while (buffer_.size() < n)
            if (!fill()) return false;
        return true;
    }

private:
    bool fill() {
        char chunk[4096];
        asio::error_code ec;
        std::size_t n = socket_.read_some(asio::buffer(chunk), ec);
        if (ec || n == 0) return false;
        buffer_.append(chunk, n);
        return true;
    }

    asio::io_context io_;
    asio::ip::tcp::socket socket_;
    std::string buffer_;
};

inline std::string httpPost(const std::string& body) {
    return "POST / HTTP/1.1\r\nUser-Agent:ZEL IOS Client\r\nContent-Language:en-US\r\n"
           "Content-Type:application/x-www-form-urlencoded\r\nConnection:Keep-Alive\r\nContent-Length:" +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The envelope as the client writes it (clear or encrypted form).
inline std::string envelope(const std::string& text, int packageId, const std::string& key = {},
                            const std::string& session = {}, bool compress = true) {
    std::string head = "tc_service=300&tc_isunicode=1&TC_ENCRYPT=" + std::string(key.empty() ? "0" : "36");
    if (!session.empty()) head += "&TC_SESSION={" + session + "}";
    const std::string q =
        text + "&tc_packageid=" + std::to_string(packageId) + "&supportCompress=" + (compress ? "18" : "0");
    if (key.empty()) return head + "&" + q;
    std::string rest;
    std::size_t pos = 0;
    while (pos <= q.size()) {
        auto amp = q.find('&', pos);
        if (amp == std::string::npos) amp = q.size();
        std::string piece = q.substr(pos, amp - pos);
        pos = amp + 1;
        if (piece.empty()) continue;
        std::string lower = piece.substr(0, 3);
        for (auto& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (piece.size() >= 3 && lower == "tc_")
            head += "&" + piece;
        else
            rest += "&" + piece;
    }
    rest.erase(0, 1);
    return head + "&TC_REQLENGTH=" + std::to_string(rest.size()) +
           "&TC_REQDATA=" + codec::base64(codec::seal(codec::bytesOf(rest), key));
}

// Column 0 of record 0 of the first set, read as UTF-16LE ASCII text: a
// minimal independent reading of the layout for the tests.
inline std::string firstUnicodeCell(const Bytes& b) {
    auto u32 = [&](std::size_t at) {
        return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
    };
    const std::uint32_t n = u32(0);
    std::size_t at = 4 + 12 * n;
    const std::uint32_t last = 4 + 12 * (n - 1);
    const std::uint32_t width = u32(last + 4) + u32(last + 8);
    const std::uint32_t rows = u32(at);
    const std::size_t record = at + 4;
    at = record + width * rows;
    at += 4 + u32(at);
    const std::size_t ext = at + 4;
    const std::uint32_t off = u32(record), len = u32(record + 4);
    std::string out;
    for (std::size_t i = 0; i < len; i += 2)
        out += static_cast<char>(b[ext + off + i]);
    return out;
}

// Walks the sets of a body by their layout alone and answers how many there
// are, or -1 when the bytes do not end exactly after the last set.
inline int countSets(const Bytes& b) {
    auto u32 = [&](std::size_t at) {
        return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
    };
    std::size_t at = 0;
    int sets = 0;
    while (at < b.size()) {
        auto need = [&](std::size_t n) { return at + n <= b.size(); };
        if (!need(4)) return -1;
        const std::uint32_t n = u32(at);
        at += 4;
        if (!need(12ull * n + 4)) return -1;
        std::uint32_t width = 0;
        for (std::uint32_t i = 0; i < n; ++i)
            width = u32(at + 12 * i + 4) + u32(at + 12 * i + 8);
        at += 12ull * n;
        const std::uint32_t rows = u32(at);
        at += 4;
        if (!need(std::size_t(width) * rows + 4)) return -1;
        at += std::size_t(width) * rows;
        const std::uint32_t text = u32(at);
        at += 4;
        if (!need(text + 4)) return -1;
        at += text;
        const std::uint32_t ext = u32(at);
        at += 4;
        if (!need(ext)) return -1;
        at += ext;
        ++sets;
    }
    return sets;
}

// The information text of the first set, when it is an 8-bit one.
inline std::string firstInfo(const Bytes& b) {
    auto u32 = [&](std::size_t at) {
        return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
    };
    const std::uint32_t n = u32(0);
    std::size_t at = 4 + 12 * n;
    std::uint32_t width = 0;
    if (n) width = u32(4 + 12 * (n - 1) + 4) + u32(4 + 12 * (n - 1) + 8);
    at += 4 + std::size_t(width) * u32(at);
    const std::uint32_t text = u32(at);
    if (text < 3 || b[at + 4] != '0') return {};
    std::string out;
    for (std::size_t i = at + 5; i < at + 4 + text && b[i]; ++i)
        out += static_cast<char>(b[i]);
    return out;
}

} // namespace firmsim::test
