#pragma once

#include <string>

// A failure of a locator request: the domain text and a code, with a
// message for the log where there is one.
struct LBSError {
    std::string domain;
    int code = 0;
    std::string message;

    bool operator==(const LBSError&) const = default;
};

// Domains and codes the locator gives its failures.
// Offline (code 0) and a map service status other than 0 (the status).
inline constexpr const char* kLBSOSStatusErrorDomain = "NSOSStatusErrorDomain";
inline constexpr int kLBSOfflineCode = 0;
// Transfers that failed, and replies that could not be read (the HTTP
// client's codes: a refused connection, a time-out, a bad reply).
inline constexpr const char* kLBSURLErrorDomain = "NSURLErrorDomain";
// Location services switched off or refused, or locating failed.
inline constexpr const char* kLBSLocationUnavailable = "定位不可用";
inline constexpr int kLBSLocationUnavailableCode = 100;
// The firm's server (the city list over the firm's connection): the kit's
// error codes, an error set as ZELErrorCodeServer, a reply that could not
// be read as ZELErrorCodeIllegalData, no connection as kLBSOfflineCode.
inline constexpr const char* kLBSServerErrorDomain = "ZELNetwork";
