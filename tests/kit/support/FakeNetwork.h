/*
 * Stands in for the network layer around a ZELConnection, so that a test can feed it requests and
 * read back what it reported. When asked for a message, FakeNetwork takes the text from the
 * observer, for instance a TextObserver, and wraps it in an envelope with the next package number.
 * Replies, failures and connection events arrive through the delegate methods and are kept in
 * public members for the test to check. Optional hooks let a test step in at a reply, a failure or
 * a session renewal.
 */
#pragma once

#include "kit/ZELConnection.h"
#include "kit/ZELConnectionContext.h"
#include "kit/ZELEnvelope.h"
#include "kit/ZELReplyReader.h"
#include "kit/ZELRequestObserver.h"
#include "kit/ZELSessionKey.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kittest {

// An observer that answers fixed request texts by identifier.
class TextObserver : public ZELRequestObserver {
public:
    std::map<std::string, std::string> texts;
    bool encrypt = false;
    int started = 0;

    // An unknown identifier gives no value, which makes FakeNetwork::context() build nothing; an
    // empty text ends the same way.
    std::optional<std::string> requestStringForIndentifier(const std::string& identifier) override {
        auto it = texts.find(identifier);
        if (it == texts.end()) return std::nullopt;
        return it->second;
    }
    void starNetworkActivityIndicatorForIndentifier(const std::string&) override { ++started; }
    std::optional<bool> requestEcryptForIndentifier(const std::string&) override { return encrypt; }
};

// The network's part, reduced to what the connection needs: envelopes from
// the observers' texts, the reply reader, and a record of every callback.
class FakeNetwork : public ZELConnectionContextDelegate, public ZELConnectionDelegate {
public:
    struct Reply {
        // A plain pointer that owns nothing, so follow it only while the observer is alive.
        ZELRequestObserver* parser;
        std::optional<std::string> identifier;
        std::string body;
    };
    struct Failure {
        ZELError error;
        std::vector<std::string> identifiers; // empty list: none given
        // Tells a null package list from an empty one, since both leave identifiers empty.
        bool hadList;
    };

    // Raised before use, so the first envelope carries 1, and a test that sets 41 here gets 42
    // next. A request without text uses up no number.
    std::uint32_t packageIdMask = 0;
    std::optional<std::string> xOnlineHost;
    std::vector<Reply> replies;
    std::vector<Failure> failures;
    int connected = 0, disconnected = 0;
    std::vector<int> socketErrors;
    std::size_t bytesRead = 0, bytesWritten = 0;
    int renewals = 0;
    std::function<std::optional<bool>(ZELConnection&)> renew;
    // Set: the renewal runs without blocking (true: taken on; the test ends
    // it with sessionRenewed()).
    std::function<bool(ZELConnection&)> startRenewal;
    std::function<void()> onReply; // after a reply was recorded
    std::function<void()> onFailure; // after a failure was recorded

    std::shared_ptr<ZELNetMessage> context(ZELConnectionContext&, ZELRequestObserver* builder,
                                           const std::string& identifier) override {
        if (!builder) return nullptr;
        auto text = builder->requestStringForIndentifier(identifier);
        if (!text || text->empty()) return nullptr;
        // Comes after the text check, so an observer with nothing to send does not count a start.
        builder->starNetworkActivityIndicatorForIndentifier(identifier);
        ZELEnvelopeInput input;
        input.requestText = *text;
        input.encrypt = builder->requestEcryptForIndentifier(identifier).value_or(false);
        input.packageId = ++packageIdMask;
        input.sessionToken = ZELCurrentSessionToken();
        return ZELBuildEnvelope(input);
    }
    void contextResponseDataToParserForIdentifier(ZELConnectionContext&,
                                                  const std::vector<std::uint8_t>& data,
                                                  ZELRequestObserver* parser,
                                                  const std::optional<std::string>& identifier) override {
        replies.push_back({parser, identifier, std::string(data.begin(), data.end())});
        if (onReply) onReply();
    }
    void
    contextResponseErrorWithPackages(ZELConnectionContext&, const ZELError& error,
                                     const std::vector<std::shared_ptr<ZELWritePackage>>* packages) override {
        Failure failure{error, {}, packages != nullptr};
        if (packages)
            for (const auto& p : *packages)
                failure.identifiers.push_back(p->identifier);
        // Stored before the hook runs, so onFailure can read this entry as failures.back().
        failures.push_back(std::move(failure));
        if (onFailure) onFailure();
    }
    std::shared_ptr<ZELNetMessage> httpContext(ZELConnectionContext&,
                                               const ZELHTTPResponse& response) override {
        return ZELMessageWithResponse(response);
    }
    std::optional<std::string> httpContextWantsHostXOnline(ZELConnectionContext&) override {
        return xOnlineHost;
    }

    void connectionDidConnected(ZELConnection&) override { ++connected; }
    // Keeps the number without its category, so equal values from different categories look alike.
    void connection(ZELConnection&, std::error_code error) override { socketErrors.push_back(error.value()); }
    void connectionDidDisConnected(ZELConnection&) override { ++disconnected; }
    void connectionDidWriteDataLength(ZELConnection&, std::size_t n) override { bytesWritten += n; }
    void connectionDidReadDataLength(ZELConnection&, std::size_t n) override { bytesRead += n; }
    bool connectionStartsSessionRenewal(ZELConnection& connection) override {
        // An unset hook answers false without a call, and renewals is not raised on this path.
        return startRenewal && startRenewal(connection);
    }
    std::optional<bool> connectionWantsNewSession(ZELConnection& connection) override {
        // Counted before the hook, so renew sees a number that includes its own call; with no hook
        // the answer is true.
        ++renewals;
        if (renew) return renew(connection);
        return true;
    }
};

} // namespace kittest
