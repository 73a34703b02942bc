/*
 * Sets a file's mode to 0 and lays down capabilities only if a trial open still succeeds; holds()
 * repeats that trial.
 */
#include "support/UnopenableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/PassPermissions.h"

namespace testsupport {

namespace {

bool opens(const std::filesystem::path& path) {
    // O_NONBLOCK keeps the trial from hanging on a FIFO that has no writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    ::close(fd);
    return true;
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
