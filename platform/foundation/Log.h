#pragma once

#include <string_view>

namespace foundation {

// Tiny levelled logging to stderr. The threshold comes from the environment
// variable QV_LOG ("debug", "info", "warn", "error", "off"; default "warn")
// and can be changed with setLogLevel. Never pass secrets (keys, passwords,
// session texts) to these functions.
enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3, Off = 4 };

LogLevel logLevel();
void setLogLevel(LogLevel level);
bool isLogEnabled(LogLevel level);
void log(LogLevel level, std::string_view message);

inline void logDebug(std::string_view message) {
    log(LogLevel::Debug, message);
}
inline void logInfo(std::string_view message) {
    log(LogLevel::Info, message);
}
inline void logWarn(std::string_view message) {
    log(LogLevel::Warn, message);
}
inline void logError(std::string_view message) {
    log(LogLevel::Error, message);
}

} // namespace foundation

// The message expression is evaluated only when the level is enabled.
#define QV_LOG_AT(level, message)                                                                            \
    do {                                                                                                     \
        if (::foundation::isLogEnabled(level)) ::foundation::log(level, (message));                          \
    } while (0)
#define QV_LOG_DEBUG(message) QV_LOG_AT(::foundation::LogLevel::Debug, message)
#define QV_LOG_INFO(message) QV_LOG_AT(::foundation::LogLevel::Info, message)
#define QV_LOG_WARN(message) QV_LOG_AT(::foundation::LogLevel::Warn, message)
#define QV_LOG_ERROR(message) QV_LOG_AT(::foundation::LogLevel::Error, message)
