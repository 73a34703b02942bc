/*
 * Builds the record sets that counter functions answer with and puts those functions on the
 * server. Handlers are registered under an mfunc and sfunc pair: answerWith sets one that runs
 * under the counter's lock, while divert wraps the one already there.
 */
#include "firmsim/counter/CounterReplies.h"

#include "firmsim/Server.h"
#include "firmsim/counter/Counter.h"

namespace firmsim::counter {

Reply refusal(const std::string& message) {
    // The refusal travels inside an ok reply, as an error record set.
    return Reply::ok({RecordSet::error(message)});
}

namespace {

RecordSet rowOf(const std::vector<std::pair<std::string, std::string>>& cells, FieldType type) {
    RecordSet set;
    std::vector<Cell> row;
    for (const auto& [name, text] : cells) {
        set.column(name, type);
        row.emplace_back(text);
    }
    set.row(std::move(row));
    return set;
}

} // namespace

RecordSet textRow(const std::vector<std::pair<std::string, std::string>>& cells) {
    return rowOf(cells, FieldType::Text);
}

RecordSet unicodeRow(const std::vector<std::pair<std::string, std::string>>& cells) {
    return rowOf(cells, FieldType::Unicode);
}

RecordSet accepted(const std::vector<std::pair<std::string, std::string>>& cells) {
    RecordSet set;
    std::vector<Cell> row;
    set.column("ER_Int", FieldType::Int32);
    // The explicit type makes this an integer cell, the kind withTexts tests for.
    row.emplace_back(std::int64_t(1));
    for (const auto& [name, value] : cells) {
        set.column(name, FieldType::Text);
        row.emplace_back(value);
    }
    set.row(std::move(row));
    return set;
}

RecordSet withTexts(const RecordSet& set, const std::vector<std::pair<std::string, std::string>>& texts) {
    RecordSet out(set.info());
    for (const auto& column : set.columns()) out.column(column.name, column.type, column.desc);
    std::vector<std::pair<std::size_t, std::string>> placed; // column index, text
    for (const auto& [name, text] : texts) {
        // The search includes columns added in this loop, so a name given twice lands in one
        // column and its later text wins.
        std::size_t at = 0;
        while (at < out.columns().size() && out.columns()[at].name != name) ++at;
        if (at == out.columns().size()) out.column(name, FieldType::Text);
        placed.emplace_back(at, text);
    }
    for (auto row : set.rows()) {
        // Rows grow to the new width first, so that every index in placed exists.
        row.resize(out.columns().size(), std::string());
        for (const auto& [at, text] : placed) {
            // An integer cell stays an integer: "12" is stored as 12 and an empty text as 0. Other
            // text must start with a number, or std::stoll throws.
            if (std::holds_alternative<std::int64_t>(row[at]))
                row[at] = std::int64_t(text.empty() ? 0 : std::stoll(text));
            else
                row[at] = text;
        }
        out.row(std::move(row));
    }
    return out;
}

void divert(Server& server, const char* mfunc, const char* sfunc, std::function<bool(const Call&)> takes,
            std::function<Reply(const Call&, const Handler& previous)> answer) {
    const auto existing = server.handlers().find(mfunc, sfunc);
    // With no handler to wrap nothing is installed, so divert must run after the handler it builds
    // on.
    if (!existing) return;
    // Copied before set replaces the entry. Repeated diverts form a chain in which the latest is
    // asked first.
    Handler previous = *existing;
    server.handlers().set(mfunc, sfunc, [previous, takes, answer](const Call& call) {
        return takes(call) ? answer(call, previous) : previous(call);
    });
}

void answerWith(Server& server, const std::shared_ptr<Counter>& counter, const char* mfunc, const char* sfunc,
                CounterFunction function) {
    // The captured pointer keeps the counter alive as long as the handler. function already runs
    // inside with() and must not call it again, as the mutex is not recursive.
    server.handlers().set(mfunc, sfunc, [counter, function](const Call& call) {
        return counter->with([&](Counter& c) { return function(c, call); });
    });
}

} // namespace firmsim::counter
