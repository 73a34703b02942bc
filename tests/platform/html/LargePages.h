#pragma once

#include <cstddef>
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
// 8 MiB cap.
inline std::string eightMegabytes(const std::string& head, const std::string& piece,
                                  const std::string& tail) {
    const std::size_t size = html::WebFetcher::kMaxBodyBytes - 1024;
    return head + repeated(piece, (size - head.size() - tail.size()) / piece.size()) + tail;
}

} // namespace htmltest
