/*
 * Maps private anonymous pages, makes the last one inaccessible and copies the input right up
 * against it; the whole mapping lives as long as the object.
 */
#include "support/GuardedBytes.h"

#include <cstring>
#include <stdexcept>

#include <sys/mman.h>
#include <unistd.h>

namespace testsupport {

GuardedBytes::GuardedBytes(const std::vector<std::uint8_t>& bytes) : size_(bytes.size()) {
    const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    // Rounds up: with 4096-byte pages, 5000 bytes take 2 data pages and start 3192 bytes in; empty
    // input takes none, so data() is then the guard page itself.
    const std::size_t dataPages = (bytes.size() + page - 1) / page;
    mappingSize_ = (dataPages + 1) * page;
    mapping_ = ::mmap(nullptr, mappingSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping_ == MAP_FAILED) throw std::runtime_error("mmap failed");
    auto* guard = static_cast<std::uint8_t*>(mapping_) + dataPages * page;
    if (::mprotect(guard, page, PROT_NONE) != 0) throw std::runtime_error("mprotect failed");
    auto* start = guard - bytes.size();
    if (!bytes.empty()) std::memcpy(start, bytes.data(), bytes.size());
    data_ = start;
}

GuardedBytes::~GuardedBytes() {
    ::munmap(mapping_, mappingSize_);
}

} // namespace testsupport
