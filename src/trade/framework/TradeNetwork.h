#pragma once

#include <cstdint>
#include <string>

class ZELRequestObserver;

// Where trade requests go: the shared network client, or a stand-in that a
// test puts in its place.
class TradeTransport {
public:
    virtual ~TradeTransport() = default;
    // Drops the observer's pending request under the key, then sends the new
    // one (the observer is asked for its text and encryption). False when
    // nothing took it: no connection, or no text.
    virtual bool sendRequest(ZELRequestObserver& observer, const std::string& key,
                             std::uint32_t tryTimes) = 0;
    // Drops every request of the observer without any callback.
    virtual void cancelRequests(ZELRequestObserver& observer) = 0;
    // Hands on now what the line has received for the requests sent and not
    // yet handled (nothing by default).
    virtual void readReceived() {}
    // Takes the observer's request under the key back while it waits to be
    // written, without any callback: true when it was, and it will not go
    // (false by default: every request taken counts as written).
    virtual bool withdrawUnwritten(ZELRequestObserver& observer, const std::string& key) { return false; }
    // A trade login is over: what waits on the line for a session renewal
    // waits for it no more (nothing by default).
    virtual void loginOver() {}
};

// The trade side's one way to the network. Trade pages try queries 3 times
// (a few reads once) and submits (orders, cancels, transfers, answers,
// bookings) once.
class TradeNetwork {
public:
    static constexpr std::uint32_t kQueryTries = 3;
    static constexpr std::uint32_t kOneTry = 1;
    static constexpr std::uint32_t kSubmitTries = kOneTry;

    // False when nothing took the request (see TradeTransport::sendRequest).
    static bool send(ZELRequestObserver& observer, const std::string& key, std::uint32_t tryTimes);
    static void cancel(ZELRequestObserver& observer);
    // What gives up waiting for an answer calls this first.
    static void readReceived();
    // See TradeTransport.
    static bool withdrawUnwritten(ZELRequestObserver& observer, const std::string& key);
    static void loginOver();

    // Routes trade requests to the transport (not owned); null goes back to
    // the shared network client.
    static void setTransport(TradeTransport* transport);
    static TradeTransport& transport();
};
