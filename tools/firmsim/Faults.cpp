/*
 * Holds back work until a latch opens, and picks which fault, if any, a request should get. A plan
 * keeps two lists under one mutex: waiting entries in the order they were added, and faults
 * already bound to a connection number. Taking a fault looks at the bound list first, then at the
 * entries, and may use up or bind the entry it matches. A bound fault stays until the connection
 * is forgotten or the plan is cleared.
 */
#include "firmsim/Faults.h"

#include <algorithm>

#include "firmsim/RecordSet.h"

namespace firmsim {

void Gate::open() {
    std::vector<std::function<void()>> waiters;
    {
        std::lock_guard lock(mutex_);
        if (open_) return;
        open_ = true;
        waiters.swap(waiters_);
    }
    // The callbacks run after the lock is released, so one may call isOpen() or whenOpen() on this
    // gate without deadlocking on the non-recursive mutex.
    for (auto& fn : waiters)
        fn();
}

bool Gate::isOpen() const {
    std::lock_guard lock(mutex_);
    return open_;
}

void Gate::whenOpen(std::function<void()> fn) {
    {
        std::lock_guard lock(mutex_);
        if (!open_) {
            waiters_.push_back(std::move(fn));
            return;
        }
    }
    // Reached with the lock released, for the same reason as in open().
    fn();
}

namespace {

const std::pair<FaultMode, const char*> kNames[] = {
    {FaultMode::None, "none"},         {FaultMode::NoReply, "no-reply"},
    {FaultMode::Delay, "delay"},       {FaultMode::SessionExpired, "session-expired"},
    {FaultMode::Failure, "failure"},   {FaultMode::NoETag, "no-etag"},
    {FaultMode::Garbled, "garbled"},   {FaultMode::Truncated, "truncated"},
    {FaultMode::SplitWrites, "split"}, {FaultMode::TwoInOneWrite, "two-in-one"},
    {FaultMode::Close, "close"},       {FaultMode::PartialClose, "partial-close"},
    {FaultMode::HugeLength, "huge-length"}, {FaultMode::NoRows, "no-rows"},
    {FaultMode::Silent, "silent"},     {FaultMode::Refused, "refused"},
    {FaultMode::Reshaped, "reshaped"},
};

} // namespace

std::optional<FaultMode> faultModeFromName(const std::string& name) {
    for (const auto& [mode, text] : kNames)
        if (name == text) return mode;
    return std::nullopt;
}

std::string faultModeName(FaultMode mode) {
    for (const auto& [m, text] : kNames)
        if (m == mode) return text;
    return "none";
}

std::vector<RecordSet> withoutRows(const std::vector<RecordSet>& sets) {
    std::vector<RecordSet> emptied;
    emptied.reserve(sets.size());
    for (const auto& set : sets) {
        // Copied whole, since its rows carry the refusal.
        if (set.info() == "error") {
            emptied.push_back(set);
            continue;
        }
        RecordSet& bare = emptied.emplace_back(set.info());
        for (const auto& column : set.columns())
            bare.column(column.name, column.type, column.desc);
    }
    return emptied;
}

void FaultPlan::add(Entry entry) {
    std::lock_guard lock(mutex_);
    entries_.push_back(std::move(entry));
}

void FaultPlan::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
    bound_.clear();
}

std::optional<Fault> FaultPlan::take(const std::string& mfunc, const std::string& sfunc,
                                     std::uint64_t connection) {
    std::lock_guard lock(mutex_);
    // A bound connection gets its fault whatever the function, and no entry loses a use.
    for (const auto& [id, fault] : bound_)
        if (id == connection) return fault;
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (!it->mfunc.empty() && it->mfunc != mfunc) continue;
        if (!it->sfunc.empty() && it->sfunc != sfunc) continue;
        // Copied before the entry can be erased, which would leave the iterator dangling.
        Fault fault = it->fault;
        if (it->wholeConnection) {
            bound_.emplace_back(connection, fault);
            entries_.erase(it);
        } else if (it->times > 0 && --it->times == 0) {
            entries_.erase(it);
        }
        return fault;
    }
    return std::nullopt;
}

void FaultPlan::forget(std::uint64_t connection) {
    std::lock_guard lock(mutex_);
    std::erase_if(bound_, [&](const auto& b) { return b.first == connection; });
}

} // namespace firmsim
