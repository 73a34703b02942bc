#include "support/UnopenableFile.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

namespace {

constexpr unsigned kPassPermissions = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

bool opens(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// Turns the calling thread's permission-passing capabilities off or back
// on (they stay permitted, so they can come back).
bool setPassPermissions(bool on) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    if (on)
        data[0].effective |= kPassPermissions & data[0].permitted;
    else
        data[0].effective &= ~kPassPermissions;
    return ::syscall(SYS_capset, &header, data) == 0;
}

} // namespace

UnopenableFile::UnopenableFile(std::filesystem::path path) : path_(std::move(path)) {
    ::chmod(path_.c_str(), 0);
    if (opens(path_)) droppedCapabilities_ = setPassPermissions(false);
}

UnopenableFile::~UnopenableFile() {
    if (droppedCapabilities_) setPassPermissions(true);
    ::chmod(path_.c_str(), 0600);
}

bool UnopenableFile::holds() const {
    return !opens(path_);
}

} // namespace testsupport
