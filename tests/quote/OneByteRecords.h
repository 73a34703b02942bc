#pragma once

// The answer that builds the most entries per byte: one column of 8-bit
// integers, a record per byte.
#include <cstdint>
#include <string>
#include <vector>

namespace quotetest {

// One column of 8-bit integers named `column`, `records` records of one
// byte each (7), and the information text `info`.
inline std::vector<std::uint8_t> oneByteRecords(const std::string& info, const std::string& column,
                                                std::uint32_t records) {
    std::vector<std::uint8_t> text = {'0'};
    text.insert(text.end(), info.begin(), info.end());
    text.insert(text.end(), {0, 0});
    text.insert(text.end(), column.begin(), column.end());
    text.insert(text.end(), {0, 0});
    std::vector<std::uint8_t> out;
    auto put32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(std::uint8_t(v >> (8 * i)));
    };
    for (std::uint32_t v : {1u, 1u, 1u, 0u, records})
        put32(v);
    out.resize(out.size() + records, 7);
    put32(std::uint32_t(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    put32(0);
    return out;
}

} // namespace quotetest
