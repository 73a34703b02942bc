/*
 * Turns a bank-link reply into lists of record numbers, without copying the links themselves. The
 * read method finds the columns, builds a key per record from four fields and keeps the first
 * record of each distinct key; currencies and accountsOf derive their lists from that one and
 * cache them, while find looks a key up directly. The record set has a single cursor, shared by
 * the key callbacks and the lists handed out, so code here moves it to a record before reading
 * fields.
 */
#include "trade/framework/FundTransferLinks.h"

#include <algorithm>
#include <utility>

#include "kit/ZELTCRS.h"
#include "trade/framework/TradeRecords.h"
#include "trade/framework/TradeValueText.h"

namespace {

// A field and its length after it: the keys of two links are equal only
// when every field is (read from the end, the lengths part the fields). A
// field is told by its short text (a reply's records may all name one text
// of megabytes).
void appendField(std::string& key, std::string_view field) {
    const std::string shown = TradeRecords::shortOf(field);
    key.append(shown);
    // The field "ab" adds its two bytes and then a 32-bit 2. The length is that of the shortened
    // text, not of the original.
    const auto length = std::uint32_t(shown.size());
    key.append(reinterpret_cast<const char*>(&length), sizeof length);
}

// Must give the same bytes as appendField for the same field, since find builds its key there and
// looks it up among keys made here. A missing column adds just a zero length, like an empty text.
void appendColumn(std::string& key, const ZELTCRS& set, int column) {
    const std::size_t start = key.size();
    if (column >= 0) set.appendStringAtIndex(column, key, TradeRecords::kShortTextBytes);
    const auto length = std::uint32_t(key.size() - start);
    key.append(reinterpret_cast<const char*>(&length), sizeof length);
}

} // namespace

// The cached currency and account lists hold record numbers of the old set, so they must go with
// it. Lists already handed out share ownership of their set and numbers and stay usable.
void FundTransferLinks::clear() {
    set_.reset();
    columns_ = {};
    links_.reset();
    keys_.reset();
    currencies_.reset();
    accountsMoney_.reset();
    accounts_.reset();
}

void FundTransferLinks::read(std::shared_ptr<ZELTCRS> set) {
    // Comes before the test, so a null or empty reply also leaves no links from the previous one.
    clear();
    if (!set || !set->fetchFirstWithCells()) return;
    FundTransferList::Columns& c = columns_;
    c.bankcode = set->fieldsIndexWithName("bankcode");
    c.bankname = set->fieldsIndexWithName("bankname");
    c.moneytype = set->fieldsIndexWithName("moneytype");
    c.banktrantype = set->fieldsIndexWithName("banktrantype");
    c.fundpwdflag = set->fieldsIndexWithName("fundpwdflag");
    c.bankpwdflag = set->fieldsIndexWithName("bankpwdflag");
    c.fundid = set->fieldsIndexWithName("fundid");
    c.fundseq = set->fieldsIndexWithName("fundseq");
    set_ = std::move(set);
    // The callback owns a share of the set and a copy of the columns. It takes set_ because the
    // parameter has just been moved from.
    keys_ = std::make_unique<RecordKeySet>([set = set_, c](std::uint32_t record, std::string& out) {
        set->moveToIndex(int(record));
        for (int column : {c.bankcode, c.moneytype, c.banktrantype, c.fundid})
            appendColumn(out, *set, column);
    });
    auto links = std::make_shared<std::vector<std::uint32_t>>();
    const auto count = std::uint32_t(set_->recordsWithCells());
    // If records 0 and 2 agree in all four fields and record 1 differs, the list becomes 0, 1.
    keys_->insertAll(0, count, [&](std::uint32_t record) { links->push_back(record); });
    links->shrink_to_fit();
    links_ = std::move(links);
}

std::string FundTransferLinks::textOf(std::uint32_t record, int column) const {
    set_->moveToIndex(int(record));
    return TradeRecords::shortText(*set_, column);
}

FundTransferList FundTransferLinks::currencies() const {
    if (!currencies_ && links_) {
        RecordKeySet seen([this](std::uint32_t record, std::string& out) {
            set_->moveToIndex(int(record));
            set_->appendStringAtIndex(columns_.moneytype, out, TradeRecords::kShortTextBytes);
        });
        std::vector<std::pair<int, std::uint32_t>> firsts;
        for (std::uint32_t record : *links_)
            if (seen.insert(record))
                firsts.emplace_back(trade::intValue(textOf(record, columns_.moneytype)), record);
        // With currency codes 2, 0, 2, 1 in records 0 to 3, the first links are records 0, 1 and
        // 3, and sorting by value gives 1, 3, 0. Stability keeps differing texts of equal value in
        // reply order.
        std::stable_sort(firsts.begin(), firsts.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        auto records = std::make_shared<std::vector<std::uint32_t>>();
        records->reserve(firsts.size());
        for (const auto& first : firsts)
            records->push_back(first.second);
        currencies_ = std::move(records);
    }
    return listOf(currencies_);
}

FundTransferList FundTransferLinks::accountsOf(const std::string& moneytype) const {
    if (!links_) return {};
    // An unset accountsMoney_ differs from every string, even the empty one, so the first call
    // always builds the list. Only the last currency asked for is cached.
    if (accountsMoney_ != moneytype) {
        // Shortened like the record texts it is compared with; otherwise an overlong code could
        // never match.
        const std::string currency = TradeRecords::shortOf(moneytype);
        RecordKeySet seen([this](std::uint32_t record, std::string& out) {
            set_->moveToIndex(int(record));
            set_->appendStringAtIndex(columns_.fundid, out, TradeRecords::kShortTextBytes);
        });
        std::vector<std::uint32_t> mains, others;
        for (std::uint32_t record : *links_) {
            // The currency must be tested first: insert marks the account as seen, so an account
            // first met under another currency would otherwise be missing from this list.
            if (textOf(record, columns_.moneytype) != currency || !seen.insert(record)) continue;
            (trade::intValue(textOf(record, columns_.fundseq)) == 0 ? mains : others).push_back(record);
        }
        // Main accounts in records 3 and 5 and another account in record 4 give the order 5, 3, 4.
        std::reverse(mains.begin(), mains.end());
        mains.insert(mains.end(), others.begin(), others.end());
        mains.shrink_to_fit();
        accounts_ = std::make_shared<const std::vector<std::uint32_t>>(std::move(mains));
        accountsMoney_ = moneytype;
    }
    return listOf(accounts_);
}

std::optional<FundTransferInfo> FundTransferLinks::find(const std::string& bankcode,
                                                        const std::string& moneytype,
                                                        const std::string& banktrantype,
                                                        const std::string& fundid) const {
    if (!keys_) return std::nullopt;
    std::string key;
    // The fields must come in the same order as the columns in the key callback of read.
    for (const std::string* field : {&bankcode, &moneytype, &banktrantype, &fundid})
        appendField(key, *field);
    const auto record = keys_->find(key);
    if (!record) return std::nullopt;
    // The key uses short texts, but the link returned is read from the record with its full texts.
    return FundTransferList::linkOf(*set_, columns_, *record);
}
