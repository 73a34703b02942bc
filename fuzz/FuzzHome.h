#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "foundation/AppHome.h"

// Where a fuzzer makes its private home folder: in memory (/dev/shm) when
// there is one, else the temporary folder. The client writes its files
// through fsync, which on a disk costs far more than the reading under test
// and would slow every run to the disk's pace.
inline std::filesystem::path fuzzTempFolder() {
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

// Makes the fuzzer's private home folder (named after the target and the
// process), roots the client's files there, and removes it at exit.
inline void useFuzzHome(const std::string& target) {
    static std::filesystem::path home;
    home = fuzzTempFolder() / ("qv-fuzz-" + target + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    foundation::AppHome::setRoot(home.string());
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    });
}
