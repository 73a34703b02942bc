#pragma once

// Waits, without running the loop, until a whole HTTP reply from the server
// on the given port lies unread in one of this process's sockets: the
// client's line holds an answer it has not read yet (what a phone finds at a
// wake when the answer came while it slept). The bytes are only peeked at.

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testsupport {

// The first reply unread on the socket is there whole (its header and the
// body its Content-Length names).
inline bool holdsWholeReply(int fd) {
    std::vector<char> buffer(1 << 16);
    const ssize_t got = ::recv(fd, buffer.data(), buffer.size(), MSG_PEEK | MSG_DONTWAIT);
    if (got <= 0) return false;
    std::string text(buffer.data(), std::size_t(got));
    const auto end = text.find("\r\n\r\n");
    if (end == std::string::npos) return false;
    std::string header = text.substr(0, end);
    std::transform(header.begin(), header.end(), header.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto at = header.find("content-length:");
    if (at == std::string::npos) return false;
    const std::size_t length = std::strtoull(header.c_str() + at + 15, nullptr, 10);
    return std::size_t(got) >= end + 4 + length;
}

inline bool hasWholeReplyFrom(std::uint16_t port) {
    DIR* fds = ::opendir("/proc/self/fd");
    if (!fds) return false;
    bool found = false;
    while (const dirent* entry = ::readdir(fds)) {
        const int fd = std::atoi(entry->d_name);
        if (fd <= 2) continue;
        sockaddr_in peer{};
        socklen_t size = sizeof peer;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) != 0 || peer.sin_family != AF_INET)
            continue;
        if (ntohs(peer.sin_port) == port && holdsWholeReply(fd)) {
            found = true;
            break;
        }
    }
    ::closedir(fds);
    return found;
}

inline bool waitForWholeReplyOnTheLine(std::uint16_t port, double realSeconds = 10) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (hasWholeReplyFrom(port)) return true;
        std::this_thread::yield();
    }
    return false;
}

} // namespace testsupport
