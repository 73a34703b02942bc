/*
 * Writes levelled messages to stderr when they reach a process-wide threshold. The threshold is an
 * atomic number that log and isLogEnabled read without a lock; a mutex covers only the writing.
 */
#include "foundation/Log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace foundation {

namespace {

// Names must match exactly in lower case; an unset or unknown one gives Warn.
LogLevel levelFromEnvironment() {
    const char* text = std::getenv("QV_LOG");
    if (text == nullptr) return LogLevel::Warn;
    const std::string value(text);
    if (value == "debug") return LogLevel::Debug;
    if (value == "info") return LogLevel::Info;
    if (value == "warn") return LogLevel::Warn;
    if (value == "error") return LogLevel::Error;
    if (value == "off") return LogLevel::Off;
    return LogLevel::Warn;
}

std::atomic<int>& threshold() {
    // The environment is read once, on first use; later changes to it have no effect.
    static std::atomic<int> level{static_cast<int>(levelFromEnvironment())};
    return level;
}

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warn:
        return "warn";
    case LogLevel::Error:
        return "error";
    case LogLevel::Off:
        break;
    }
    return "";
}

} // namespace

LogLevel logLevel() {
    return static_cast<LogLevel>(threshold().load());
}

void setLogLevel(LogLevel level) {
    threshold().store(static_cast<int>(level));
}

bool isLogEnabled(LogLevel level) {
    // Without the first test, a message of level Off would pass even a threshold of Off, as 4 >=
    // 4.
    return level != LogLevel::Off && static_cast<int>(level) >= threshold().load();
}

void log(LogLevel level, std::string_view message) {
    if (!isLogEnabled(level)) return;
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    // A string_view need not end in NUL, so its length is passed along.
    std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(message.size()), message.data());
}

} // namespace foundation
