/*
 * Presents several reply pages as one run of rows without copying the records into a new list. The
 * constructor resolves the shown field names to indexes once per page and, for a single company,
 * notes which records match. Every read then goes from row to record, from record to page, and
 * from there to the field. Reading moves the page's record set to the wanted record, so a set
 * pointer is good only until the next read from that page.
 */
#include "trade/fund/FundListRows.h"

#include <algorithm>
#include <stdexcept>

FundListRows::FundListRows(std::vector<TradeRecords> pages, std::vector<std::string> names, const std::string& tacode)
    : names_(std::move(names)) {
    for (auto& records : pages) {
        // An empty reply gets no page, so the pages' first numbers rise strictly.
        if (records.empty()) continue;
        Page page;
        page.first = records_;
        // Name and code come first, so text index 0 is the name, 1 the code and 2 the first of
        // names_. Indexes are looked up per page because replies may order their fields
        // differently.
        for (const std::string& name : {std::string("ofname"), std::string("ofcode")})
            page.fields.push_back(records.fieldIndex(name));
        for (const auto& name : names_) page.fields.push_back(records.fieldIndex(name));
        // The size is added before the move, while `records` still holds its rows.
        records_ += records.size();
        page.records = std::move(records);
        pages_.push_back(std::move(page));
    }
    // With "all", picked_ stays empty and a row number is itself the record number.
    if (tacode == "all") return;
    all_ = false;
    for (const Page& page : pages_) {
        const int field = page.records.fieldIndex("tacode");
        for (std::size_t r = 0; r < page.records.size(); ++r) {
            // A fund without the field is no company's.
            if (field < 0 ? tacode.empty() : TradeRecords::shortText(*page.records.at(r), field) == tacode)
                picked_.push_back(std::uint32_t(page.first + r));
        }
    }
}

std::size_t FundListRows::size() const {
    return all_ ? records_ : picked_.size();
}

const FundListRows::Page* FundListRows::pageAt(std::size_t record, ZELTCRS*& set) const {
    // Finds the first page starting after the record and steps back one. With pages of 20, 20 and
    // 5 records the firsts are 0, 20 and 40; record 25 stops at 40, steps back to 20 and reads
    // that page's record 5.
    auto it = std::upper_bound(pages_.begin(), pages_.end(), record,
                               [](std::size_t r, const Page& page) { return r < page.first; });
    if (it == pages_.begin()) return nullptr;
    const Page& page = *std::prev(it);
    set = page.records.at(record - page.first);
    return set ? &page : nullptr;
}

void FundListRows::appendText(int row, int index, std::string& out, std::size_t most) const {
    if (row < 0 || std::size_t(row) >= size() || index < 0) return;
    ZELTCRS* set = nullptr;
    const Page* page = pageAt(recordOf(std::size_t(row)), set);
    if (!page || std::size_t(index) >= page->fields.size()) return;
    // A field this page lacks is -1 and adds nothing to `out`.
    if (const int field = page->fields[std::size_t(index)]; field >= 0) set->appendStringAtIndex(field, out, most);
}

std::string FundListRows::field(std::size_t row, const std::string& name) const {
    if (row >= size()) return {};
    ZELTCRS* set = nullptr;
    const Page* page = pageAt(recordOf(row), set);
    if (!page) return {};
    const int field = page->records.fieldIndex(name);
    return field >= 0 ? set->toStringAtIndex(field) : std::string();
}

FundRecord FundListRows::operator[](std::size_t row) const {
    // Out of range gives an empty record here, while at() throws.
    if (row >= size()) return {};
    ZELTCRS* set = nullptr;
    const std::size_t record = recordOf(row);
    const Page* page = pageAt(record, set);
    return page ? page->records.record(record - page->first) : FundRecord();
}

FundRecord FundListRows::at(std::size_t row) const {
    if (row >= size()) throw std::out_of_range("FundListRows::at");
    return (*this)[row];
}
