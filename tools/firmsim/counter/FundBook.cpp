/*
 * Keeps the demo's fund products and each customer's holdings, accounts and orders. The book is
 * made when a counter is first asked for it and stays in that counter's side books; a customer's
 * part is made on the first lookup and kept after that. Both are returned by reference, so
 * handlers change the stored data directly and should do so under the counter's lock.
 */
#include "firmsim/counter/FundBook.h"

#include <algorithm>

namespace firmsim::counter {

namespace {

// Key of the slot in the side books; only a FundBook may be stored under it, because of the cast
// in of().
constexpr const char* kBookName = "funds";

// Made-up fund companies and funds, as the demo market's stocks are: the
// codes (99xxxx) lie in a range no fund company numbers its funds in.
FundBook demoBook() {
    FundBook book;
    book.products = {
        {"990101", "岚峰成长混合", "98", "岚峰基金", 1234, 3, false, true, "前端收费"},
        {"990102", "岚峰大盘精选", "98", "岚峰基金", 18650, 4, false, true, "前端收费"},
        {"990201", "鹭岑消费行业", "33", "鹭岑基金", 2456, 3, false, true, "前端收费"},
        {"990202", "鹭岑纯债A", "33", "鹭岑基金", 1089, 2, false, true, "前端收费"},
        {"990301", "汀澜增长混合", "05", "汀澜基金", 3210, 5, false, true, "后端收费"},
        {"990109", "岚峰鼎新债券A", "98", "岚峰基金", 1000, 2, true, false, "前端收费"},
        {"990309", "汀澜科创优选", "05", "汀澜基金", 1000, 4, true, false, "前端收费"},
    };
    return book;
}

// Each customer starts from the same data, with accounts at all three companies of the product
// list.
CustomerFunds demoCustomer() {
    CustomerFunds funds;
    // The holdings agree with the two orders below: 5000000 units at 1100 cost 5500000, and
    // 2000000 at 2600 cost 5200000, with prices in thousandths.
    funds.holdings = {{"990101", 5000000, 5000000, 1100, "1"}, {"990201", 2000000, 2000000, 2600, "0"}};
    funds.taAccounts = {{"98", "980012345678", "20190312"}, {"33", "330098765432", "20200615"},
                        {"05", "050011112222", "20210108"}};
    // Two confirmed purchases of the holdings.
    FundOrder first{"201", "20261118", "101500", "990101", "98", "", "申购", 5500000, 5000000};
    first.confirmed = true;
    FundOrder second{"202", "20261203", "143000", "990201", "33", "", "申购", 5200000, 2000000};
    second.confirmed = true;
    funds.orders = {first, second};
    return funds;
}

} // namespace

// Returns a pointer into the vector for changing in place, or null; adding or removing holdings
// makes it invalid.
FundHolding* CustomerFunds::holding(const std::string& ofcode) {
    for (auto& h : holdings)
        if (h.ofcode == ofcode) return &h;
    return nullptr;
}

// An empty string means there is no account at that company.
std::string CustomerFunds::taAccount(const std::string& tacode) const {
    for (const auto& a : taAccounts)
        if (a.tacode == tacode) return a.ofacct;
    return std::string();
}

RecordSet fundListSet() {
    RecordSet set;
    set.column("poststr", FieldType::Unicode, "定位串")
        .column("ofname", FieldType::Unicode, "基金名称")
        .column("ofcode", FieldType::Unicode, "基金代码");
    return set;
}

// Levels outside 1 to 5 are pulled to the nearest end, so the index stays within the table: 0
// reads as 1, 7 as 5.
const char* riskName(std::int32_t level) {
    static const char* kNames[] = {"低风险", "中低风险", "中风险", "中高风险", "高风险"};
    return kNames[std::clamp(level, 1, 5) - 1];
}

const FundProduct* FundBook::product(const std::string& ofcode) const {
    for (const auto& p : products)
        if (p.ofcode == ofcode) return &p;
    return nullptr;
}

CustomerFunds& FundBook::of(const Customer& customer) {
    auto it = customers.find(customer.custid);
    // Demo data goes in only when the customer is missing, so later changes are not overwritten.
    if (it == customers.end()) it = customers.emplace(customer.custid, demoCustomer()).first;
    return it->second;
}

FundBook& FundBook::of(Counter& counter) {
    auto& slot = counter.sideBooks()[kBookName];
    if (!slot) slot = std::make_shared<FundBook>(demoBook());
    return *static_cast<FundBook*>(slot.get());
}

} // namespace firmsim::counter
