#pragma once

#include <string>

// Why a file could not be written, in the customer's words ("存放位置被占用",
// "存储空间已满", "没有读写权限", "写入失败"), from what stands at its place
// and the error the write met (0: none known).
std::string WhyNotWritten(const std::string& path, int error);
