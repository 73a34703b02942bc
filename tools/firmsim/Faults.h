#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace firmsim {

class RecordSet;

// A latch a test opens to release replies held "until released".
class Gate {
public:
    void open();
    bool isOpen() const;
    // Calls fn once the gate is open (at once when it already is), on the
    // thread that opens it or the caller's.
    void whenOpen(std::function<void()> fn);

private:
    mutable std::mutex mutex_;
    bool open_ = false;
    std::vector<std::function<void()>> waiters_;
};

enum class FaultMode {
    None,
    NoReply,        // the request is swallowed
    Delay,          // the reply waits (a time, or until a gate opens)
    SessionExpired, // status 100, the request left unhandled (as for a stale session)
    Failure,        // a failure status with its body
    NoETag,         // a reply without its status header
    Garbled,        // body bytes flipped after sealing and compression
    Truncated,      // body cut in half (Content-Length matches the cut body)
    SplitWrites,    // the reply goes out in many small writes
    TwoInOneWrite,  // the reply waits and goes out in one write with the next
    Close,          // the connection is closed instead of replying
    PartialClose,   // the first half of the reply goes out, then the connection closes
    HugeLength,     // the reply declares a Content-Length of 2,000,000,000 (the stream is then stuck)
    NoRows,         // the request is handled, and its reply's record sets go without their rows
    Refused,        // the request is not handled: the counter refuses it (an error set with the
                    // fault's message)
    Reshaped,       // the plain reply body (before compression and sealing) is reshaped by the
                    // fault's function: cut short, or bytes added after it
    Silent,         // the connection goes quiet for good: it stays open and reads on, and
                    // nothing more is written on it (no reply, held or later; each entry use
                    // silences one connection)
};

std::optional<FaultMode> faultModeFromName(const std::string& name);
std::string faultModeName(FaultMode mode);

// The sets of a NoRows reply: each with its information and columns but no
// row. An error set stays whole: a refusal still reads as one.
std::vector<RecordSet> withoutRows(const std::vector<RecordSet>& sets);

struct Fault {
    Fault() = default;
    explicit Fault(FaultMode m) : mode(m) {}

    FaultMode mode = FaultMode::None;
    int status = 7;      // Failure: the status sent
    std::string message; // Failure with status >= 100: the body text; Refused: the refusal's text
    std::chrono::milliseconds delay{0};
    // Delay: wait for this instead of (or after) the time; any other fault
    // but NoReply acts (replies, closes) once it opens.
    std::shared_ptr<Gate> gate;
    std::size_t chunk = 3;      // SplitWrites: bytes per write
    // Reshaped (or Refused): what becomes of the plain body of the reply.
    std::function<void(std::vector<std::uint8_t>& body)> reshape;
};

// Faults waiting to be applied: to the next requests of a function (or of
// any function), a given number of times, or to every later request of the
// connection that meets them first.
class FaultPlan {
public:
    struct Entry {
        Fault fault;
        std::string mfunc, sfunc; // empty: any
        int times = 1;            // per-request entries: how many requests; < 0: unlimited
        bool wholeConnection = false;
    };

    void add(Entry entry);
    void add(Fault fault, int times = 1) { add(Entry{std::move(fault), {}, {}, times, false}); }
    void clear();

    // The fault for this request, if any; consumes one use.
    std::optional<Fault> take(const std::string& mfunc, const std::string& sfunc, std::uint64_t connection);
    // Forgets a closed connection's bound faults.
    void forget(std::uint64_t connection);

private:
    std::mutex mutex_;
    std::vector<Entry> entries_;
    std::vector<std::pair<std::uint64_t, Fault>> bound_;
};

} // namespace firmsim
