/*
 * Keeps a masked copy of each request in memory and, when a file is open, appends it there as a
 * JSON line. record() copies, masks and formats before it takes the lock, then writes, counts and
 * trims under it. The queries take the same lock and return copies or counts, so their results
 * stay valid while other threads go on recording. Package id counts are kept apart from the
 * entries and outlast the trimming.
 */
#include "firmsim/RequestLog.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <string_view>
#include <unordered_map>

namespace firmsim {

namespace {

// Overwrites the values in place, so it must be given the log's own copy and not the caller's
// envelope.
void mask(Pairs& pairs) {
    for (auto& [k, v] : pairs)
        if (RequestLog::isSecretName(k)) v = RequestLog::kMask;
}

// Bytes that are not valid UTF-8 are replaced, where the library's default would throw; a
// malformed request can thus still be logged. Other non-ASCII text stays readable instead of being
// escaped.
std::string jsonText(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The pairs as one JSON object, in linear time: a name that comes again keeps
// its first place and takes its last value (as a JSON object reader would).
std::string object(const Pairs& pairs) {
    // The keys are views into pairs, and values holds pointers into it, so nothing is copied;
    // pairs must stay unchanged until the text is built.
    std::unordered_map<std::string_view, std::size_t> slot;
    std::vector<std::size_t> order;
    std::vector<const std::string*> values;
    slot.reserve(pairs.size());
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        auto [it, fresh] = slot.try_emplace(pairs[i].first, values.size());
        if (fresh) {
            order.push_back(i);
            values.push_back(&pairs[i].second);
        } else {
            // For a=1, b=2, a=3 this points slot 0 at the third value, and the result is
            // {"a":"3","b":"2"}.
            values[it->second] = &pairs[i].second;
        }
    }
    std::string out = "{";
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (k) out += ',';
        out += jsonText(pairs[order[k]].first);
        out += ':';
        out += jsonText(*values[k]);
    }
    out += '}';
    return out;
}

} // namespace

// Works on a lower-case copy and matches anywhere in the name, so "TradePwd" counts as secret.
bool RequestLog::isSecretName(const std::string& name) {
    std::string lower(name.size(), ' ');
    std::transform(name.begin(), name.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("pwd") != std::string::npos || lower.find("password") != std::string::npos;
}

// Opens for appending, so lines of earlier runs stay. Entries recorded before this call are not
// written to the file afterwards.
bool RequestLog::openFile(const std::string& path) {
    std::lock_guard lock(mutex_);
    file_.open(path, std::ios::app);
    return file_.is_open();
}

void RequestLog::record(std::uint64_t connection, const std::string& method, const Envelope& envelope,
                        const std::string& error) {
    Entry e;
    e.connection = connection;
    e.method = method;
    e.envelope = envelope;
    e.envelope.sessionKey.clear(); // never kept or written
    e.error = error;
    // Must come before the line is built: the line is made from these same pairs, so one pass
    // masks both the memory and the file.
    mask(e.envelope.clear);
    mask(e.envelope.opened);
    mask(e.envelope.direct);

    std::string& line = e.line;
    line = "{\"connection\":" + std::to_string(connection) + ",\"method\":" + jsonText(method) +
           ",\"mfunc\":" + jsonText(e.envelope.mfunc) + ",\"sfunc\":" + jsonText(e.envelope.sfunc) +
           ",\"packageid\":" + std::to_string(e.envelope.packageId) +
           ",\"encrypted\":" + (e.envelope.encrypted ? "true" : "false") +
           ",\"clear\":" + object(e.envelope.clear);
    if (!e.envelope.opened.empty()) line += ",\"opened\":" + object(e.envelope.opened);
    if (!e.envelope.direct.empty()) line += ",\"direct\":" + object(e.envelope.direct);
    if (!error.empty()) line += ",\"error\":" + jsonText(error);
    line += '}';

    std::lock_guard lock(mutex_);
    if (file_.is_open()) {
        file_ << e.line << '\n';
        // Flushed line by line, so a reader of the file sees each request at once and little is
        // lost if the process dies.
        file_.flush();
    }
    ++countByPackageId_[e.envelope.packageId];
    // Counted before the entry is moved away, since the move empties its line.
    keptBytes_ += e.line.size();
    entries_.push_back(std::move(e));
    if (entries_.size() > kMaxEntries || keptBytes_ > maxKeptBytes_) {
        // Drop the oldest half of the entries or of the bytes, at once.
        std::size_t drop = 0, dropped = 0;
        // Stops once half the entries are gone and the bytes left are at most half the limit, and
        // always keeps the newest entry, even one above the limit by itself. With short lines,
        // 20001 entries lose 10000. Dropping many at once matters because erasing from the front
        // of a vector shifts all the rest; doing that for each request would be slow.
        while (drop + 1 < entries_.size() &&
               (drop < entries_.size() / 2 || keptBytes_ - dropped > maxKeptBytes_ / 2)) {
            dropped += entries_[drop].line.size();
            ++drop;
        }
        entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(drop));
        keptBytes_ -= dropped;
    }
}

std::vector<RequestLog::Entry> RequestLog::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<RequestLog::Entry> RequestLog::entriesFor(const std::string& mfunc,
                                                      const std::string& sfunc) const {
    std::lock_guard lock(mutex_);
    std::vector<Entry> out;
    for (const auto& e : entries_)
        if (e.envelope.mfunc == mfunc && e.envelope.sfunc == sfunc) out.push_back(e);
    return out;
}

std::size_t RequestLog::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

std::size_t RequestLog::receivedWithPackageId(std::int64_t packageId) const {
    std::lock_guard lock(mutex_);
    const auto it = countByPackageId_.find(packageId);
    // An id that was not seen gives 0 and is not added to the map.
    return it == countByPackageId_.end() ? 0 : it->second;
}

// Empties the memory and the counts only; the file stays open and keeps its lines.
void RequestLog::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
    countByPackageId_.clear();
    keptBytes_ = 0;
}

} // namespace firmsim
