#pragma once

#include "firmsim/Envelope.h"
#include "firmsim/Faults.h"
#include "firmsim/RecordSet.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace firmsim {

class Server;

// What a handler answers: record sets (or a raw body) with a status, and a
// fault to apply to this one reply.
struct Reply {
    int status = 0;
    std::vector<RecordSet> sets;
    std::optional<Bytes> body; // plain body instead of the sets
    std::string message;       // failure text, sent as UTF-16LE for statuses of 100 and above
    Fault fault;

    static Reply ok(std::vector<RecordSet> sets) {
        Reply r;
        r.sets = std::move(sets);
        return r;
    }
    static Reply failure(int status, std::string message) {
        Reply r;
        r.status = status;
        r.message = std::move(message);
        return r;
    }
};

struct Call {
    const Envelope& envelope;
    std::uint64_t connection;
    Server& server;
};

using Handler = std::function<Reply(const Call&)>;

// Function pair (tc_mfuncno, tc_sfuncno) to handler. An sfunc of "*" answers
// every sub-function of its function that has no handler of its own.
class HandlerTable {
public:
    void set(const std::string& mfunc, const std::string& sfunc, Handler handler);
    void setReply(const std::string& mfunc, const std::string& sfunc, Reply reply);
    void remove(const std::string& mfunc, const std::string& sfunc);
    std::optional<Handler> find(const std::string& mfunc, const std::string& sfunc) const;
    // Every function pair that has a handler (an sfunc of "*" as it is), in
    // order.
    std::vector<std::pair<std::string, std::string>> functions() const;

private:
    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, Handler> table_;
};

// Script files (JSON):
// { "handlers": [ { "mfunc": "31000", "sfunc": "40", "status": 0, "message": "",
//                   "delay_ms": 0, "fault": { "mode": "garbled" },
//                   "sets": [ { "info": "", "columns": [ { "name": "zjcj", "type": 102,
//                               "desc": "最新" } ], "rows": [ [ "10.05" ] ] } ] } ],
//   "faults": [ { "mode": "close", "mfunc": "", "sfunc": "", "times": 1,
//                 "connection": false, "status": 7, "message": "", "delay_ms": 0 } ] }
// Cells: JSON integers, floats and strings; a string in a packed column
// ("10.05") is packed with its own count of decimals; "hex:..." in a byte
// column gives the bytes.
struct ScriptResult {
    bool ok = false;
    std::string error;
    int handlers = 0;
    int faults = 0;
};

ScriptResult loadScript(const std::string& jsonText, HandlerTable& table, FaultPlan& plan);
ScriptResult loadScriptFile(const std::string& path, HandlerTable& table, FaultPlan& plan);

} // namespace firmsim
