/*
 * Makes a uniquely named folder for each object, and finds the source tree through QV_SOURCE_DIR
 * or else the working directory.
 */
#include "support/TestHome.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace testsupport {

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real path.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path sourceRoot() {
    if (const char* root = std::getenv("QV_SOURCE_DIR")) return root;
    return std::filesystem::current_path();
}

} // namespace testsupport
