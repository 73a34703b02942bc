/*
 * Turns reply record sets into grid rows without copying their cells. The constructor resolves the
 * recipe's field names to indexes once; after that each read of a row goes through partAt, which
 * finds the part holding the row and moves its set's cursor onto the record. The readers then take
 * the cell at that cursor. Joined rows share the sets of their sources, so a read through one
 * object moves the cursor the others use as well, and a reader has to finish with one row before
 * another is asked for.
 */
#include "trade/framework/TradeGridRows.h"

#include <algorithm>

#include "shell/TextFilling.h"

TradeGridRows::TradeGridRows(std::shared_ptr<ZELTCRS> set, const TradeGridRecipe& recipe) {
    auto columns = std::make_shared<Columns>();
    for (const auto& column : recipe.leading) {
        titles_.push_back(column.title);
        std::vector<int> fields;
        for (const auto& name : column.fields) fields.push_back(set ? set->fieldsIndexWithName(name) : -1);
        columns->leading.push_back(std::move(fields));
    }
    if (set && recipe.replyFields) {
        for (int i = 0; i < set->fieldCount(); ++i) {
            if (recipe.isHidden(set->getFieldNameAtIndex(i))) continue;
            columns->shown.push_back(i);
            titles_.push_back(set->getFieldDescAtIndex(i));
        }
    }
    // The cap cuts alignments_ and not titles_: 120 titles stay 120 with 100 alignments, so an
    // index into titles_ may lie past the end of alignments_.
    const std::size_t count = std::min<std::size_t>(titles_.size(), 100);
    alignments_.resize(count);
    for (std::size_t i = 0; i < count; ++i) alignments_[i] = int(i) < recipe.leftAligned ? 0 : 2;
    // Without a set the leading titles and their alignments are already in place, so an empty grid
    // still has its headings; rows_ stays 0.
    if (!set) return;
    if (!recipe.colorField.empty()) columns->colorField = set->fieldsIndexWithName(recipe.colorField);
    columns->colorOf = recipe.colorOf;
    for (int i = 0; i < set->fieldCount(); ++i) columns->lastOfName[set->getFieldNameAtIndex(i)] = i;
    rows_ = std::max(set->recordsWithCells(), 0);
    // A part is kept only when it has rows, so partAt cannot land on an empty one.
    if (rows_ > 0) parts_.push_back({std::move(set), std::move(columns), 0, rows_});
}

std::shared_ptr<const TradeGridRows> TradeGridRows::joined(const TradeGridRows& first, const TradeGridRows& more) {
    auto out = std::make_shared<TradeGridRows>(first);
    // Copied by value, so `more` keeps its own numbering while both share the set. With 20 rows in
    // `first`, parts of `more` starting at 0 and 20 start at 20 and 40 here.
    for (Part part : more.parts_) {
        part.first = out->rows_;
        out->rows_ += part.count;
        out->parts_.push_back(std::move(part));
    }
    out->titles_ = more.titles_;
    out->alignments_ = more.alignments_;
    return out;
}

const TradeGridRows::Part* TradeGridRows::partAt(int row) const {
    if (row < 0 || row >= rows_) return nullptr;
    // Finds the first part that starts after the row; the one before it holds the row. With parts
    // starting at 0, 20 and 40, row 25 finds 40, steps back to 20 and reads record 5. Stepping
    // back is valid because the first part starts at 0.
    auto it = std::upper_bound(parts_.begin(), parts_.end(), row,
                               [](int r, const Part& part) { return r < part.first; });
    const Part& part = *std::prev(it);
    part.set->moveToIndex(row - part.first);
    return &part;
}

int TradeGridRows::textCount(int row) const {
    const Part* part = partAt(row);
    return part ? int(part->columns->leading.size() + part->columns->shown.size()) : 0;
}

void TradeGridRows::appendText(int row, int index, std::string& out, std::size_t most) const {
    const Part* part = partAt(row);
    if (!part || index < 0) return;
    const Columns& columns = *part->columns;
    const std::size_t at = std::size_t(index);
    if (at < columns.leading.size()) {
        // Lines of several fields: each read for what is still owed of
        // `most` (and a character more, which tells a line cut short: the
        // text stops there).
        const std::size_t start = out.size();
        bool first = true;
        for (int field : columns.leading[at]) {
            if (most != std::string::npos && out.size() - start >= most) return;
            if (!first) out.push_back('\n');
            first = false;
            // The line break is already written, so an unresolved field leaves an empty line and
            // the fields after it keep their places.
            if (field < 0) continue;
            // With `most` 10 and 7 bytes written, the next field may add 3 + 4 = 7. No limit is
            // passed on as it is, since adding 4 to npos would wrap round.
            const std::size_t owed = most == std::string::npos ? most : most - std::min(most, out.size() - start) + 4;
            part->set->appendStringAtIndex(field, out, owed);
        }
        return;
    }
    if (at - columns.leading.size() < columns.shown.size())
        part->set->appendStringAtIndex(columns.shown[at - columns.leading.size()], out, most);
}

gfx::Color TradeGridRows::color(int row, int index) const {
    const Part* part = partAt(row);
    if (!part || index < 0) return gfx::Color::whiteColor();
    const Columns& columns = *part->columns;
    const std::size_t at = std::size_t(index);
    if (at < columns.leading.size() || at - columns.leading.size() >= columns.shown.size() || !columns.colorOf)
        return gfx::Color::whiteColor();
    const int field = columns.shown[at - columns.leading.size()];
    // A recipe that names no colour field leaves colorField at -1, which no shown index equals, so
    // its texts stay white.
    if (field != columns.colorField) return gfx::Color::whiteColor();
    // Told by what the grid shows of the text.
    return columns.colorOf(part->set->toStringAtIndex(field, kLongestShownText));
}

std::optional<std::string> TradeGridRows::field(int row, std::string_view name) const {
    const Part* part = partAt(row);
    if (!part) return std::nullopt;
    const auto& names = part->columns->lastOfName;
    auto it = names.find(name);
    if (it == names.end()) return std::nullopt;
    return part->set->toStringAtIndex(it->second);
}

std::optional<std::string> TradeGridRows::wholeField(int row, std::string_view name) const {
    const Part* part = partAt(row);
    if (!part) return std::nullopt;
    const auto& names = part->columns->lastOfName;
    auto it = names.find(name);
    if (it == names.end()) return std::nullopt;
    return part->set->wholeStringAtIndex(it->second);
}

// Reads every named cell and builds a new map on each call. operator[] ends here too, so code that
// wants several fields of a row should keep the map.
std::map<std::string, std::string> TradeGridRows::record(int row) const {
    std::map<std::string, std::string> fields;
    const Part* part = partAt(row);
    if (!part) return fields;
    for (const auto& [name, index] : part->columns->lastOfName) fields.emplace(name, part->set->toStringAtIndex(index));
    return fields;
}
