#pragma once

#include "kit/ZELNetMessage.h"
#include "kit/ZELTCRS.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The callbacks the network calls on the object that sent a request. Every
// member is optional: the defaults stand for "not implemented" (they answer
// nothing, or false for the two reply callbacks), and the network acts as
// the protocol asks when a member is missing. Every callback comes on the
// main run loop. The network does not hold its observers: an observer
// cancels its requests (ZELNetwork::cancelRequestWithObserver) before it
// goes away.
class ZELRequestObserver {
public:
    using RecordSets = ZELRecordSets;

    virtual ~ZELRequestObserver() = default;

    // The key=value request text for the identifier; nothing (or an empty
    // text) sends nothing.
    virtual std::optional<std::string> requestStringForIndentifier(const std::string& identifier) {
        return std::nullopt;
    }
    // Called each time a non-empty request text was obtained.
    virtual void starNetworkActivityIndicatorForIndentifier(const std::string& identifier) {}
    // True asks for the sealed form; nothing: not implemented (sent in
    // clear).
    virtual std::optional<bool> requestEcryptForIndentifier(const std::string& identifier) {
        return std::nullopt;
    }
    // Never asked by the kit; kept for observers that answer it.
    virtual std::optional<bool> requestCompressForIndentifier(const std::string& identifier) {
        return std::nullopt;
    }
    // A reply arrived (before its callback), its failure was delivered, or
    // it timed out.
    virtual void stopNetworkActivityIndicatorForIndentifier(const std::string& identifier) {}

    // The record sets parsed from a reply (nothing when no set could be
    // read), with whether the body came whole. Answer true when
    // implemented; the default answers false, and the network then offers
    // the form with the plain body.
    virtual bool respondWithRecordSet(const RecordSets& recordSets, const std::string& identifier) {
        return false;
    }
    // respondWithRecordSet:forIndentifier:withData: the record sets and the
    // plain reply body; called only when the form above is not implemented.
    virtual bool respondWithRecordSetForIndentifierWithData(const RecordSets& recordSets,
                                                            const std::string& identifier,
                                                            const std::vector<std::uint8_t>& data) {
        return false;
    }
    // The request failed for good (never for a time-out).
    virtual void respondWithError(const ZELError& error, const std::string& identifier) {}
};
