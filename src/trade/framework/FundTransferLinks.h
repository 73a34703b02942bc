#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "trade/framework/FundTransferList.h"
#include "trade/framework/RecordKeySet.h"

class ZELTCRS;

// The session's bank links, as the bank-link reply gave them: the reply's
// record set and, per distinct link (bank code, currency, transfer type and
// fund account), the number of the record it first came in, in order. The
// lists the transfer pages show are made once (the currencies per reply,
// the accounts per currency asked) as lists of record numbers; an entry is
// made from its record when it is asked for. A reply costs its bytes and a
// few tens of bytes a distinct link, whatever its records hold. Fields are
// told apart by their short texts (TradeRecords::shortText): a reply's
// records may all name one text of megabytes.
class FundTransferLinks {
public:
    void clear();
    // The links of the set in place of those kept: each record's link, in
    // order, unless an equal one came before.
    void read(std::shared_ptr<ZELTCRS> set);

    bool empty() const { return size() == 0; }
    std::size_t size() const { return links_ ? links_->size() : 0; }
    FundTransferList all() const { return listOf(links_); }
    // The first link of each currency, by the currency code's value (equal
    // values as they came).
    FundTransferList currencies() const;
    // The links of one currency, one per fund account (its first): the main
    // fund accounts (sequence 0) first, the latest of them on top; the
    // others as they came.
    FundTransferList accountsOf(const std::string& moneytype) const;
    // The kept link of these four fields.
    std::optional<FundTransferInfo> find(const std::string& bankcode, const std::string& moneytype,
                                         const std::string& banktrantype, const std::string& fundid) const;

private:
    using Records = FundTransferList::Records;

    FundTransferList listOf(Records records) const {
        return FundTransferList(set_, columns_, std::move(records));
    }
    // The record's field as links are told apart by it (its short text).
    std::string textOf(std::uint32_t record, int column) const;

    std::shared_ptr<ZELTCRS> set_;
    FundTransferList::Columns columns_;
    Records links_;
    std::unique_ptr<RecordKeySet> keys_;
    mutable Records currencies_;
    mutable std::optional<std::string> accountsMoney_;
    mutable Records accounts_;
};
