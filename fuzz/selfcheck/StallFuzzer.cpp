// A target for the replay's own test, not a fuzzer: it never returns from
// an input that begins "stall" and returns at once from any other, so that
// the test sees a hang end the run at its time limit, the input named.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size >= 5 && std::memcmp(data, "stall", 5) == 0) {
        for (;;)
            ::pause();
    }
    return 0;
}
