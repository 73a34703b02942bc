#pragma once

#include "firmsim/Envelope.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace firmsim {

// Every decoded request as one JSON line: the connection, the function pair,
// the package id, whether it was encrypted, and its clear, opened and direct
// pairs, with the values of password fields (a name containing "pwd" or
// "password", any case) masked.
class RequestLog {
public:
    struct Entry {
        std::uint64_t connection = 0;
        std::string method;
        Envelope envelope; // already masked
        std::string error;
        std::string line; // the JSON line
    };

    explicit RequestLog(std::size_t maxKeptBytes = kMaxKeptBytes) : maxKeptBytes_(maxKeptBytes) {}

    // Also appends every line to this file (empty: memory only).
    bool openFile(const std::string& path);

    void record(std::uint64_t connection, const std::string& method, const Envelope& envelope,
                const std::string& error);

    std::vector<Entry> entries() const;
    // The entries of one function pair, in order.
    std::vector<Entry> entriesFor(const std::string& mfunc, const std::string& sfunc) const;
    std::size_t size() const;
    // How many requests carrying this package id arrived, on any connection
    // (a resend of the same bytes counts again). Kept for every id seen
    // since the last clear, also when old entries leave memory.
    std::size_t receivedWithPackageId(std::int64_t packageId) const;
    void clear();

    // Memory keeps the latest entries only (by count and by the size of their
    // lines, a measure of the pairs they hold); the file gets every line.
    static constexpr std::size_t kMaxEntries = 20000;
    static constexpr std::size_t kMaxKeptBytes = 64u << 20;

    static bool isSecretName(const std::string& name);
    static constexpr const char* kMask = "******";

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    std::map<std::int64_t, std::size_t> countByPackageId_;
    std::size_t keptBytes_ = 0;
    std::size_t maxKeptBytes_;
    std::ofstream file_;
};

} // namespace firmsim
