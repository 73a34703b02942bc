#pragma once

#include "quote/ZELBaseResponse.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZELBaseRequest;

// A screen that sends quote-service requests; `responds` is called once per
// answered request, with its `response` set.
class ZELQuoteObserver {
public:
    virtual ~ZELQuoteObserver() = default;
    virtual void responds(ZELBaseRequest& request) {}
};

// Base of the quote-service requests. `makeURL` builds the key=value text;
// the manager completes it and sends it under `idkey`.
class ZELBaseRequest {
public:
    virtual ~ZELBaseRequest() = default;

    ZELQuoteObserver* observer = nullptr; // not owned
    std::string idkey;
    std::uint32_t time = 3;
    std::shared_ptr<ZELBaseResponse> response;
    // When the manager queued it (seconds on the main run loop's clock).
    double askedAt = 0;
    // The same moment on the clock that counts the machine's sleep
    // (RunLoop::nowCountingSleep): whatever answers it was written after.
    // 0 (the run's start) until queued.
    double askedCountingSleep = 0;
    // When its observer began to wait for what it asks: askedAt, or, for a
    // question asked again while its earlier asking is unanswered, when
    // that was asked (ZELManager keeps the wait). The answer wait runs from
    // here.
    double waitingSince = 0;
    // What the sender showed when it asked (a stock, a column, a sort and
    // page ...), so that it can tell a late answer from the one it waits
    // for; none when the sender did not say.
    std::optional<std::string> subject;
    // Its function changes something at the server (the kit's table of
    // request functions): it is written once, and an answer that never
    // comes leaves its outcome unknown. Set when the manager queues it.
    bool writtenOnce = false;

    // The class's key name, such as "ZELRequestPrice".
    virtual const char* keyName() const = 0;
    virtual std::optional<std::string> makeURL() { return std::nullopt; }
    // Whether the completion carries the configuration id (else "10").
    virtual bool sendsConfigId() const { return false; }

protected:
    // Sets the observer and the identifier key: key name, "[", the object's
    // address in lower-case hexadecimal, "]".
    void setUp(ZELQuoteObserver* anObserver);
};

// What follows the first "?" of a text, or the whole text without one.
std::string ZELCutAtQuestion(const std::string& text);
// The text percent-escaped as UTF-8 the way URL texts are: letters, digits and
// the URL punctuation (among them "&", "=", "?", "/") stay as they are.
std::string ZELPercentEscape(const std::string& text);
// One value of a request text: everything but letters, digits and "-._~"
// escaped, so that a value from a reply ("a/b", "x&y=z") travels as itself.
std::string ZELEscapeValue(const std::string& value);
// The integer that follows "cont_sfunc=" in a link, if any.
std::optional<std::int32_t> ZELContSfunc(const std::string& link);
