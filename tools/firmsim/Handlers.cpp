/*
 * Maps function pairs to handlers and fills that map, together with a fault plan, from a JSON
 * script. Loading runs in two phases: the script is first turned into local lists of replies and
 * fault entries, and these are handed to the table and the plan once the whole text has been
 * accepted. Errors found by the checks travel back as text in the result, while wrong JSON types
 * surface as library exceptions that loadScript turns into the same kind of result. The table
 * locks its own mutex for each operation, so a script's handlers go in one by one and a concurrent
 * lookup can see some of them before the rest.
 */
#include "firmsim/Handlers.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace firmsim {

void HandlerTable::set(const std::string& mfunc, const std::string& sfunc, Handler handler) {
    std::lock_guard lock(mutex_);
    table_[{mfunc, sfunc}] = std::move(handler);
}

// The reply is kept inside the handler and copied out on each call, so one stored reply can answer
// any number of requests.
void HandlerTable::setReply(const std::string& mfunc, const std::string& sfunc, Reply reply) {
    set(mfunc, sfunc, [reply = std::move(reply)](const Call&) { return reply; });
}

void HandlerTable::remove(const std::string& mfunc, const std::string& sfunc) {
    std::lock_guard lock(mutex_);
    table_.erase({mfunc, sfunc});
}

// Tries the exact pair before the "*" entry. The handler is returned as a copy, so the caller runs
// it without the lock and it may change the table, even replace itself.
std::optional<Handler> HandlerTable::find(const std::string& mfunc, const std::string& sfunc) const {
    std::lock_guard lock(mutex_);
    if (auto it = table_.find({mfunc, sfunc}); it != table_.end()) return it->second;
    if (auto it = table_.find({mfunc, "*"}); it != table_.end()) return it->second;
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> HandlerTable::functions() const {
    std::lock_guard lock(mutex_);
    std::vector<std::pair<std::string, std::string>> pairs;
    pairs.reserve(table_.size());
    for (const auto& [function, handler] : table_)
        pairs.push_back(function);
    return pairs;
}

namespace {

using nlohmann::json;

// Accepts integers as well as strings, so "mfunc": 31000 and "mfunc": "31000" name the same
// function. A missing key or a value of another type gives the fallback.
std::string text(const json& j, const char* key, std::string fallback = {}) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<std::int64_t>());
    return fallback;
}

// Guards the cast to FieldType in readSet: a number outside this list is refused there.
bool validType(int t) {
    return (t >= 1 && t <= 7) || t == 9 || t == 14 || t == 101 || t == 102 || t == 103;
}

// Reports failure through error, not through the returned cell: the zero that comes with an error
// is dropped by readSet.
Cell cellOf(const json& v, FieldType type, std::string& error) {
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_number_float()) {
        // A JSON float does not keep how many decimals were written, so two are assumed; a script
        // that needs another count gives the value as a string.
        if (type == FieldType::Packed || type == FieldType::Packed2) return packDecimal(v.get<double>(), 2);
        return v.get<double>();
    }
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (type == FieldType::Packed || type == FieldType::Packed2) {
            auto dot = s.find('.');
            // For "10.05" the size is 5 and the dot is at 2, so 5 - 2 - 1 = 2 decimals; "10" has
            // no dot and gets 0.
            int decimals = dot == std::string::npos ? 0 : static_cast<int>(s.size() - dot - 1);
            if (decimals > 3) {
                error = "packed value with more than 3 decimals: " + s;
                return std::int64_t{0};
            }
            char* end = nullptr;
            double d = std::strtod(s.c_str(), &end);
            // strtod stops at the first character it cannot use, so "10.05x" leaves end on the x
            // and is refused; an empty string leaves end at the start.
            if (end == s.c_str() || *end != 0) {
                error = "not a number for a packed column: " + s;
                return std::int64_t{0};
            }
            return packDecimal(d, decimals);
        }
        if (type == FieldType::Bytes && s.rfind("hex:", 0) == 0) {
            auto bytes = codec::unhex(s.substr(4));
            if (!bytes) {
                error = "bad hex cell: " + s;
                return std::int64_t{0};
            }
            return *bytes;
        }
        return s;
    }
    // Null becomes an integer zero whatever the column type.
    if (v.is_null()) return std::int64_t{0};
    error = "cells are numbers or strings";
    return std::int64_t{0};
}

// Fills the fields JSON can express; gate and reshape keep their defaults, as a script has no way
// to give them.
bool readFault(const json& j, Fault& fault, std::string& error) {
    const std::string name = text(j, "mode", "none");
    auto mode = faultModeFromName(name);
    if (!mode) {
        error = "unknown fault mode: " + name;
        return false;
    }
    fault.mode = *mode;
    fault.status = j.value("status", fault.status);
    fault.message = text(j, "message");
    fault.delay = std::chrono::milliseconds(std::clamp<std::int64_t>(j.value("delay_ms", 0), 0, 600000));
    // The lower bound also matters for the cast: a negative number would turn into a huge unsigned
    // chunk.
    fault.chunk = static_cast<std::size_t>(std::clamp<std::int64_t>(j.value("chunk", 3), 1, 65536));
    return true;
}

// Columns are read before rows, because each cell is converted by the type of the column at its
// position. The error text must be empty on entry, since a non-empty one after a cell is taken as
// that cell's failure.
bool readSet(const json& j, RecordSet& set, std::string& error) {
    if (!j.is_object()) {
        error = "a set is an object";
        return false;
    }
    set.info(text(j, "info"));
    const json cols = j.value("columns", json::array());
    if (!cols.is_array()) {
        error = "columns is a list";
        return false;
    }
    for (const auto& c : cols) {
        if (!c.is_object()) {
            error = "a column is an object";
            return false;
        }
        int type = c.value("type", 9);
        if (!validType(type)) {
            error = "unknown column type " + std::to_string(type);
            return false;
        }
        set.column(text(c, "name"), static_cast<FieldType>(type), text(c, "desc"));
    }
    const json rows = j.value("rows", json::array());
    if (!rows.is_array()) {
        error = "rows is a list";
        return false;
    }
    for (const auto& r : rows) {
        // Shorter rows pass and go on with just the cells they have; a longer one would index past
        // the columns below.
        if (!r.is_array() || r.size() > set.columns().size()) {
            error = "a row is a list of at most one cell per column";
            return false;
        }
        std::vector<Cell> cells;
        for (std::size_t i = 0; i < r.size(); ++i) {
            cells.push_back(cellOf(r[i], set.columns()[i].type, error));
            if (!error.empty()) return false;
        }
        set.row(std::move(cells));
    }
    return true;
}

} // namespace

namespace {

ScriptResult readScript(const std::string& jsonText, HandlerTable& table, FaultPlan& plan) {
    ScriptResult result;
    // With exceptions turned off here, malformed text yields a discarded value. Later value()
    // calls still throw when a key holds the wrong type, for example a "status" given as text.
    json doc = json::parse(jsonText, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        result.error = "the script is not a JSON object";
        return result;
    }
    // Read everything first, so that a bad script changes nothing.
    std::vector<std::tuple<std::string, std::string, Reply>> replies;
    std::vector<FaultPlan::Entry> faults;
    for (const auto& h : doc.value("handlers", json::array())) {
        if (!h.is_object()) {
            result.error = "a handler is an object";
            return result;
        }
        const std::string mfunc = text(h, "mfunc"), sfunc = text(h, "sfunc");
        if (mfunc.empty() || sfunc.empty()) {
            result.error = "a handler names mfunc and sfunc";
            return result;
        }
        Reply reply;
        reply.status = h.value("status", 0);
        reply.message = text(h, "message");
        for (const auto& s : h.value("sets", json::array())) {
            RecordSet set;
            if (!readSet(s, set, result.error)) {
                // Prefixes the function pair so the author of a long script can find the set, as
                // in "31000/40: columns is a list".
                result.error = mfunc + "/" + sfunc + ": " + result.error;
                return result;
            }
            reply.sets.push_back(std::move(set));
        }
        if (h.contains("fault") && !readFault(h["fault"], reply.fault, result.error)) return result;
        // A delay on the handler itself is shorthand for a Delay fault. It gives way to an
        // explicit fault of another mode, and is capped at ten minutes: 700000 becomes 600000.
        if (auto delay = h.value("delay_ms", 0); delay > 0 && reply.fault.mode == FaultMode::None) {
            reply.fault.mode = FaultMode::Delay;
            reply.fault.delay = std::chrono::milliseconds(std::min(delay, 600000));
        }
        replies.emplace_back(mfunc, sfunc, std::move(reply));
    }
    for (const auto& f : doc.value("faults", json::array())) {
        if (!f.is_object()) {
            result.error = "a fault is an object";
            return result;
        }
        FaultPlan::Entry entry;
        if (!readFault(f, entry.fault, result.error)) return result;
        entry.mfunc = text(f, "mfunc");
        entry.sfunc = text(f, "sfunc");
        entry.times = f.value("times", 1);
        entry.wholeConnection = f.value("connection", false);
        faults.push_back(std::move(entry));
    }
    // Nothing was applied before this point. A pair named twice in the script ends up with its
    // last reply, and one already in the table is replaced.
    for (auto& [m, s, r] : replies)
        table.setReply(m, s, std::move(r));
    for (auto& e : faults)
        plan.add(std::move(e));
    result.ok = true;
    // Moving the elements out leaves the vector sizes intact, so these count script items, with
    // repeated pairs counted each time.
    result.handlers = static_cast<int>(replies.size());
    result.faults = static_cast<int>(faults.size());
    return result;
}

} // namespace

ScriptResult loadScript(const std::string& jsonText, HandlerTable& table, FaultPlan& plan) {
    // Anything thrown by a wrongly typed value comes from the reading phase, so the table and the
    // plan are still untouched when it is caught.
    try {
        return readScript(jsonText, table, plan);
    } catch (const nlohmann::json::exception& e) {
        ScriptResult r;
        r.error = std::string("bad value in the script: ") + e.what();
        return r;
    }
}

ScriptResult loadScriptFile(const std::string& path, HandlerTable& table, FaultPlan& plan) {
    std::ifstream in(path);
    if (!in) {
        ScriptResult r;
        r.error = "cannot read " + path;
        return r;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return loadScript(ss.str(), table, plan);
}

} // namespace firmsim
