#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testsupport {

// A copy of some bytes placed so that the last one ends a memory page and
// the page after it may not be touched: a read past the end faults at once,
// also inside the libraries the sanitizers cannot see into (zlib, libcrypto,
// libplist). Hand data() and size() to the code under test.
class GuardedBytes {
public:
    explicit GuardedBytes(const std::vector<std::uint8_t>& bytes);
    ~GuardedBytes();
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;

    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    void* mapping_ = nullptr;
    std::size_t mappingSize_ = 0;
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace testsupport
