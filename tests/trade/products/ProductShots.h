#pragma once

#include <filesystem>
#include <string>

// Where the product screens' pictures go, to be looked at after a run.
inline std::string productShotPath(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / "quorvel-products-shots";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}
