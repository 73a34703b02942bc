/*
 * Reads the calling thread's capability sets, changes two effective bits and writes everything
 * back, leaving other capabilities as they were.
 */
#include "support/PassPermissions.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

namespace {

constexpr unsigned kPassPermissions = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

} // namespace

bool setPassPermissions(bool on) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    // Masked with the permitted set, since capset refuses effective bits outside it.
    if (on)
        data[0].effective |= kPassPermissions & data[0].permitted;
    else
        data[0].effective &= ~kPassPermissions;
    return ::syscall(SYS_capset, &header, data) == 0;
}

} // namespace testsupport
