#pragma once

#include <fstream>
#include <string>

namespace benchsupport {

// A figure of this process from /proc/self/status, in KiB ("VmHWM" the peak
// resident size, "VmStk" the stack); 0 where the line is missing.
inline long statusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
    return 0;
}

} // namespace benchsupport
