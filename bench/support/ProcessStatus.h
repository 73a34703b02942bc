#pragma once

#include <malloc.h>

#include <cstddef>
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

// What the allocator holds for the process: the text layouts allocate with
// malloc, which the counting operator new does not see.
inline std::size_t mallocHeld() {
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Sets the resident peak ("VmHWM") back to what is resident now; false when
// the kernel does not allow it.
inline bool resetResidentPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return bool(clear);
}

} // namespace benchsupport
