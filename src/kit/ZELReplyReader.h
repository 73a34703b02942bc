#pragma once

#include "kit/ZELHTTPResponse.h"
#include "kit/ZELNetMessage.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The reply side after HTTP cutting, one stage per function in the order the
// bytes flow: the ETag status, opening the seal, inflating. Record sets are
// read from the resulting body by ZELTCRS.

// The four items of the ETag header (status, package id, compression flag,
// encryption flag).
struct ZELReplyStatus {
    std::string status;
    std::int32_t packageID = 0; // 0 when the header has fewer than four items
    std::optional<std::string> compressFlag;
    std::optional<std::string> encryptFlag;

    bool isSuccess() const { return status == "0"; }
    bool isCompressed() const { return compressFlag && *compressFlag == "18"; }
    bool isEncrypted() const { return encryptFlag && *encryptFlag == "36"; }
};

// Stage 1: the status from the headers: "ETag", or "Etag" when that is
// missing or empty. Nothing when neither gives a text.
std::optional<ZELReplyStatus> ZELReadReplyStatus(const ZELHTTPResponse::Headers& headers);

// The error of a failure status (anything but "0"): 100 session expired,
// else 101 "后台异常(status)" below 100 or the UTF-16LE body text.
ZELError ZELErrorForStatus(const ZELReplyStatus& status, const ZELHTTPResponse::Bytes& body);

// The whole reader: status, then (for status "0") opening when flagged "36"
// and inflating when flagged "18". Answers the plain body with the package
// id, or an error with the package id (50 "非法数据" with id 0 without a
// status). A compressed body that declares a plain length over maxPlainBytes
// is not inflated: 5 "解压错误", as for any body that does not inflate. Only
// the bytes decide: the same reply reads the same way on any machine.
std::shared_ptr<ZELNetMessage> ZELMessageWithResponse(const ZELHTTPResponse& response,
                                                      std::size_t maxPlainBytes = ZELReplyLimits{}.maxPlainBytes);
