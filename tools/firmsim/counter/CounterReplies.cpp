#include "firmsim/counter/CounterReplies.h"

namespace firmsim::counter {

Reply refusal(const std::string& message) {
    return Reply::ok({RecordSet::error(message)});
}

RecordSet textRow(const std::vector<std::pair<std::string, std::string>>& cells) {
    RecordSet set;
    std::vector<Cell> row;
    for (const auto& [name, value] : cells) {
        set.column(name, FieldType::Text);
        row.emplace_back(value);
    }
    set.row(std::move(row));
    return set;
}

RecordSet accepted(const std::vector<std::pair<std::string, std::string>>& cells) {
    RecordSet set;
    std::vector<Cell> row;
    set.column("ER_Int", FieldType::Int32);
    row.emplace_back(std::int64_t(1));
    for (const auto& [name, value] : cells) {
        set.column(name, FieldType::Text);
        row.emplace_back(value);
    }
    set.row(std::move(row));
    return set;
}

} // namespace firmsim::counter
