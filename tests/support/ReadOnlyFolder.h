#pragma once

#include <filesystem>

namespace testsupport {

// A folder whose files can be read but in which nothing can be made,
// renamed or removed, as a folder of mode 0500 is for an ordinary user,
// until the object goes (then it is 0700 again). As UnopenableFile, it lays
// down the calling thread's permission-passing capabilities while root
// would still write there: keep the writes under test on the thread that
// made the object.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path path);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // Whether making a file in it fails now; when not, the test cannot show
    // anything (skip it).
    bool holds() const;

private:
    std::filesystem::path path_;
    bool droppedCapabilities_ = false;
};

} // namespace testsupport
