#include "firmsim/RequestLog.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace firmsim {

namespace {

void mask(Pairs& pairs) {
    for (auto& [k, v] : pairs)
        if (RequestLog::isSecretName(k)) v = RequestLog::kMask;
}

nlohmann::ordered_json object(const Pairs& pairs) {
    auto out = nlohmann::ordered_json::object();
    for (const auto& [k, v] : pairs)
        out[k] = v;
    return out;
}

} // namespace

bool RequestLog::isSecretName(const std::string& name) {
    std::string lower(name.size(), ' ');
    std::transform(name.begin(), name.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("pwd") != std::string::npos || lower.find("password") != std::string::npos;
}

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
    mask(e.envelope.clear);
    mask(e.envelope.opened);
    mask(e.envelope.direct);

    nlohmann::ordered_json j;
    j["connection"] = connection;
    j["method"] = method;
    j["mfunc"] = e.envelope.mfunc;
    j["sfunc"] = e.envelope.sfunc;
    j["packageid"] = e.envelope.packageId;
    j["encrypted"] = e.envelope.encrypted;
    j["clear"] = object(e.envelope.clear);
    if (!e.envelope.opened.empty()) j["opened"] = object(e.envelope.opened);
    if (!e.envelope.direct.empty()) j["direct"] = object(e.envelope.direct);
    if (!error.empty()) j["error"] = error;
    e.line = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

    std::lock_guard lock(mutex_);
    if (file_.is_open()) {
        file_ << e.line << '\n';
        file_.flush();
    }
    if (entries_.size() >= kMaxEntries) entries_.erase(entries_.begin(), entries_.begin() + kMaxEntries / 2);
    entries_.push_back(std::move(e));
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

void RequestLog::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

} // namespace firmsim
