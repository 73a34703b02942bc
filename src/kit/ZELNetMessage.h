#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The error object of the kit: the message text (what pages show) and one of
// the kit's codes.
struct ZELError {
    std::string message;
    int code = 0;

    bool operator==(const ZELError&) const = default;
};

// Error codes of the kit.
inline constexpr int ZELErrorCodeTimeout = 3; // no reply within 15 s; delivered only for a single try
// A written single-try request whose outcome cannot be known (the counter
// may have acted on it). The code is one; the text says what happened.
inline constexpr int ZELErrorCodeOutcomeUnknown = 4;
inline constexpr int ZELErrorCodeBody = 5;             // a flagged body did not open or inflate
inline constexpr int ZELErrorCodeIllegalData = 50;     // a reply without its status header
inline constexpr int ZELErrorCodeSessionExpired = 100; // handled inside the kit
inline constexpr int ZELErrorCodeServer = 101;         // any other failure status

// Error texts of the kit.
inline constexpr const char* ZELErrorTextTimeout = "请求超时";
inline constexpr const char* ZELErrorTextDecrypt = "解密错误";
inline constexpr const char* ZELErrorTextUncompress = "解压错误";
inline constexpr const char* ZELErrorTextIllegalData = "非法数据";
inline constexpr const char* ZELErrorTextSessionExpired = "session超时";
inline constexpr const char* ZELErrorTextServer = "后台异常";
// The texts of code 4, each what happened followed by ZELErrorTextOutcomeUnknownTail:
// the connection broke while the request waited for its reply (or before
// the reply was whole);
inline constexpr const char* ZELErrorTextConnectionLost = "网络连接中断，请求结果未知，请查询后确认";
// no reply came within 15 s of the write;
inline constexpr const char* ZELErrorTextNoReply = "15秒内未收到应答，请求结果未知，请查询后确认";
// a reply came that could not be read (garbled, cut short, beyond the
// reply limits);
inline constexpr const char* ZELErrorTextUnreadableReply = "应答无法读取，请求结果未知，请查询后确认";
// the session expired again under the request written once more after a
// renewal.
inline constexpr const char* ZELErrorTextSessionExpiredAgain = "会话再次超时，请求结果未知，请查询后确认";
inline constexpr const char* ZELErrorTextOutcomeUnknownTail = "，请求结果未知，请查询后确认";

// What the envelope writer and the reply reader produce, and the base of a
// queued request (ZELWritePackage): a package id with either bytes or an
// error.
class ZELNetMessage {
public:
    using Bytes = std::vector<std::uint8_t>;

    virtual ~ZELNetMessage() = default;

    // Data held, no error; time stamp now.
    static std::shared_ptr<ZELNetMessage> messageWithData(Bytes data, std::int32_t packageid);
    // No data, the error held; time stamp now.
    static std::shared_ptr<ZELNetMessage> messageWithError(ZELError error, std::int32_t packageid);

    std::int32_t packageID = 0;
    // The envelope, the framed request or the plain reply body; empty for an
    // error.
    Bytes data;
    // Seconds on the main run loop's clock when the message was made (or,
    // for a queued request, last resent or recycled). Only differences of
    // time stamps are used, so the loop's clock (virtual in tests) serves.
    double timeStamp = 0;
    std::optional<ZELError> error;
    bool isError = false;
    // The request must be rebuilt before it is written again.
    bool renewData = false;
    // An envelope (and its queued request) that changes something at the
    // server: it is written once, whatever resend count it was sent with.
    bool writtenOnce = false;
};

// The main run loop's clock, in seconds: what time stamps are made of.
double ZELNetMessageNow();
// The main run loop's clock that runs on while the machine sleeps
// (RunLoop::nowCountingSleep), in seconds: what hand-off stamps are made of.
double ZELNetMessageNowCountingSleep();
