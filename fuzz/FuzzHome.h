#pragma once

#include <filesystem>
#include <unistd.h>

// Where a fuzzer makes its private home folder: in memory (/dev/shm) when
// there is one, else the temporary folder. The client writes its files
// through fsync, which on a disk costs far more than the reading under test
// and would slow every run to the disk's pace.
inline std::filesystem::path fuzzTempFolder() {
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}
