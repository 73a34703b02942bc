#pragma once

#include <filesystem>

namespace testsupport {

// A file that is there but cannot be opened, as a file of mode 000 is for
// an ordinary user, until the object goes (then it is 0600 again).
//
// The mode alone does not stop root, who passes permission bits: when the
// file still opens, the calling thread lays down its capabilities to pass
// them (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH) for the object's life, so
// that root meets mode 000 as a user does. Capabilities belong to a thread:
// keep the reads under test on the thread that made the object.
class UnopenableFile {
public:
    explicit UnopenableFile(std::filesystem::path path);
    ~UnopenableFile();
    UnopenableFile(const UnopenableFile&) = delete;
    UnopenableFile& operator=(const UnopenableFile&) = delete;

    // Whether opening the file fails now; when not, the test cannot show
    // anything (skip it).
    bool holds() const;

private:
    std::filesystem::path path_;
    bool droppedCapabilities_ = false;
};

} // namespace testsupport
