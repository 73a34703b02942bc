#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/Bytes.h"

// Whole files in the application's Documents folder, by name.
class FileReader {
public:
    FileReader() = delete;

    // False when the name leaves the folder or the write fails.
    static bool writeApplicationData(const foundation::Bytes& data, const std::string& fileName);
    static std::optional<foundation::Bytes> applicationDataFromFile(const std::string& fileName);
    // Removes the file; a failure is ignored.
    static void deleteApplicationFile(const std::string& fileName);
    // The names of the Documents entries ending in ".bac" (nothing is kept).
    static std::vector<std::string> track();
};
