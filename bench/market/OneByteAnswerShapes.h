#pragma once
// The two shapes of an answer that build the most per byte: one column of
// 1-byte integers with a record per byte, and one record of as many 1-byte
// columns with 63-byte names as fit. Each fills the most a reply carries.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace onebyte {

using Bytes = std::vector<std::uint8_t>;

// 8 MiB, the most a reply carries; QV_BENCH_ANSWER_MIB sets fewer (to
// measure code that holds many times its answer without running the machine
// out of memory).
inline std::size_t answerBytes() {
    const char* mib = std::getenv("QV_BENCH_ANSWER_MIB");
    const long n = mib ? std::strtol(mib, nullptr, 10) : 0;
    return std::size_t(n > 0 && n < 8 ? n : 8) << 20;
}
inline const std::size_t kAnswerBytes = answerBytes();

inline void put32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

// The text area: the information text, then each column's name.
inline Bytes textArea(const std::string& info, const std::vector<std::string>& names) {
    Bytes text = {'0'};
    text.insert(text.end(), info.begin(), info.end());
    text.push_back(0);
    text.push_back(0);
    for (const auto& n : names) {
        text.insert(text.end(), n.begin(), n.end());
        text.push_back(0);
        text.push_back(0);
    }
    return text;
}

// One column of 1-byte integers named `name`, a record per byte.
inline Bytes oneByteRecords(const std::string& info, const std::string& name) {
    const Bytes text = textArea(info, {name});
    Bytes out;
    put32(out, 1);
    put32(out, 1); // type 1: an 8-bit integer
    put32(out, 1);
    put32(out, 0);
    const std::uint32_t records = std::uint32_t(kAnswerBytes - 4 * 7 - text.size());
    put32(out, records);
    out.resize(out.size() + records, 7);
    put32(out, std::uint32_t(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    put32(out, 0);
    return out;
}

// One record of as many 1-byte integer columns as fit, the reader's own
// columns first and then columns of 63-byte names.
inline Bytes oneByteColumns(const std::string& info, const std::vector<std::string>& own) {
    std::vector<std::string> names = own;
    const std::size_t perColumn = 12 + 1 + 63 + 2;
    const std::size_t columns = (kAnswerBytes - 64 - info.size()) / perColumn;
    while (names.size() < columns) {
        std::string name = "column" + std::to_string(names.size());
        name.resize(63, 'x');
        names.push_back(std::move(name));
    }
    const Bytes text = textArea(info, names);
    Bytes out;
    put32(out, std::uint32_t(columns));
    for (std::uint32_t c = 0; c < columns; ++c) {
        put32(out, 1);
        put32(out, 1);
        put32(out, c);
    }
    put32(out, 1);
    out.resize(out.size() + columns, 7);
    put32(out, std::uint32_t(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    put32(out, 0);
    return out;
}

} // namespace onebyte
