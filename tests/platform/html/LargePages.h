#pragma once

// Large pages for the tests and the benchmarks (bench/platform/html).

#include <string>

#include "html/WebFetcher.h"

namespace htmltest {

inline std::string repeated(const std::string& piece, std::size_t n) {
    std::string out;
    out.reserve(piece.size() * n);
    for (std::size_t i = 0; i < n; ++i)
        out += piece;
    return out;
}

// Copies of a piece between head and tail, to just under the web fetcher's
// cap. Where the piece holds "#", each copy has its number there instead.
inline std::string eightMegabytes(const std::string& head, const std::string& piece,
                                  const std::string& tail) {
    const std::size_t size = html::WebFetcher::kMaxBodyBytes - 1024;
    const auto hash = piece.find('#');
    if (hash == std::string::npos)
        return head + repeated(piece, (size - head.size() - tail.size()) / piece.size()) + tail;
    std::string text = head;
    text.reserve(size);
    for (std::size_t i = 0;; ++i) {
        const std::string copy = piece.substr(0, hash) + std::to_string(i) + piece.substr(hash + 1);
        if (text.size() + copy.size() + tail.size() > size) break;
        text += copy;
    }
    return text + tail;
}

} // namespace htmltest
