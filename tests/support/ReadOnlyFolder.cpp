/*
 * Makes a folder unwritable by mode, then by capabilities if the mode does not bind the calling
 * thread. Constructor and holds() share one probe, which really tries to make a file; the
 * destructor undoes both steps.
 */
#include "support/ReadOnlyFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/PassPermissions.h"

namespace testsupport {

namespace {

bool takesFiles(const std::filesystem::path& folder) {
    // O_TMPFILE makes a file without a name, so a successful probe leaves no entry behind.
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    // A file system without unnamed files: a named one, let go at once.
    if (errno != EOPNOTSUPP && errno != EISDIR) return false;
    const auto probe = folder / ".read-only-probe";
    const int named = ::open(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (named < 0) return false;
    ::close(named);
    ::unlink(probe.c_str());
    return true;
}

} // namespace

ReadOnlyFolder::ReadOnlyFolder(std::filesystem::path path) : path_(std::move(path)) {
    std::filesystem::create_directories(path_);
    ::chmod(path_.c_str(), 0500);
    // Probed after the chmod: a user the mode already stops keeps the flag false, and the
    // destructor then restores no capabilities.
    if (takesFiles(path_)) droppedCapabilities_ = setPassPermissions(false);
}

ReadOnlyFolder::~ReadOnlyFolder() {
    if (droppedCapabilities_) setPassPermissions(true);
    ::chmod(path_.c_str(), 0700);
}

bool ReadOnlyFolder::holds() const {
    return !takesFiles(path_);
}

} // namespace testsupport
