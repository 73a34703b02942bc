/*
 * Turns a failed write into a message by testing causes in order: a blocked place, full storage,
 * missing rights, then a general failure.
 */
#include "shell/StoreWriteFailure.h"

#include <cerrno>
#include <filesystem>

std::string WhyNotWritten(const std::string& path, int error) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    const fs::path file(path);
    const fs::path folder = file.parent_path();
    if (error == ENOTDIR || error == EISDIR || fs::is_directory(file, ignored) ||
        (fs::exists(folder, ignored) && !fs::is_directory(folder, ignored)))
        return "存放位置被占用";
    if (error == ENOSPC || error == EDQUOT) return "存储空间已满";
    // The nearest folder that is there tells how much room is left.
    fs::path there = folder;
    // For /a/b/c with only /a there, this climbs from /a/b to /a. A root is its own parent, which
    // ends the climb.
    while (!there.empty() && !fs::exists(there, ignored) && there != there.parent_path())
        there = there.parent_path();
    std::error_code failed;
    if (const auto room = fs::space(there, failed); !failed && room.available == 0) return "存储空间已满";
    if (error == EACCES || error == EPERM || error == EROFS) return "没有读写权限";
    return "写入失败";
}
