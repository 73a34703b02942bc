/*
 * Turns plain file names into paths in Documents and reads, writes, deletes or lists files there.
 * The three operations that take a name pass it through pathOf first, and a refused name ends them
 * before the disk is touched.
 */
#include "trade/framework/FileReader.h"

#include <filesystem>
#include <vector>

#include "foundation/AppHome.h"
#include "foundation/PropertyList.h"

namespace {

// A plain file name inside Documents: no folder part, not "." or "..".
std::optional<std::string> pathOf(const std::string& fileName) {
    // Separators of both kinds are refused, and so is an embedded zero byte, at which a C path
    // would end early and name a different file.
    if (fileName.empty() || fileName == "." || fileName == ".." ||
        fileName.find_first_of("/\\") != std::string::npos || fileName.find('\0') != std::string::npos)
        return std::nullopt;
    return foundation::AppHome::documentsFile(fileName);
}

} // namespace

bool FileReader::writeApplicationData(const foundation::Bytes& data, const std::string& fileName) {
    auto path = pathOf(fileName);
    return path && foundation::writeFileAtomically(*path, data);
}

std::optional<foundation::Bytes> FileReader::applicationDataFromFile(const std::string& fileName) {
    auto path = pathOf(fileName);
    if (!path) return std::nullopt;
    return foundation::readFile(*path);
}

void FileReader::deleteApplicationFile(const std::string& fileName) {
    auto path = pathOf(fileName);
    if (!path) return;
    // With an error code, remove reports failure here and does not throw; a file that does not
    // exist is no error.
    std::error_code ignored;
    std::filesystem::remove(*path, ignored);
}

std::vector<std::string> FileReader::track() {
    std::vector<std::string> names;
    std::error_code error;
    // A folder that cannot be opened sets the error and gives an end iterator, so the result is
    // empty.
    for (const auto& entry : std::filesystem::directory_iterator(foundation::AppHome::documentsPath(), error))
        if (entry.path().extension() == ".bac") names.push_back(entry.path().filename().string());
    return names;
}
