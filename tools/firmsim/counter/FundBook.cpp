#include "firmsim/counter/FundBook.h"

#include <algorithm>

namespace firmsim::counter {

namespace {

constexpr const char* kBookName = "funds";

FundBook demoBook() {
    FundBook book;
    book.products = {
        {"000001", "华夏成长混合", "98", "华夏基金", 1234, 3, false, true, "前端收费"},
        {"000011", "华夏大盘精选", "98", "华夏基金", 18650, 4, false, true, "前端收费"},
        {"110022", "易方达消费行业", "33", "易方达基金", 2456, 3, false, true, "前端收费"},
        {"110037", "易方达纯债A", "33", "易方达基金", 1089, 2, false, true, "前端收费"},
        {"070002", "嘉实增长混合", "05", "嘉实基金", 3210, 5, false, true, "后端收费"},
        {"006789", "华夏鼎新债券A", "98", "华夏基金", 1000, 2, true, false, "前端收费"},
        {"008888", "嘉实科创优选", "05", "嘉实基金", 1000, 4, true, false, "前端收费"},
    };
    return book;
}

CustomerFunds demoCustomer() {
    CustomerFunds funds;
    funds.holdings = {{"000001", 5000000, 5000000, 1100, "1"}, {"110022", 2000000, 2000000, 2600, "0"}};
    funds.taAccounts = {{"98", "980012345678", "20190312"}, {"33", "330098765432", "20200615"},
                        {"05", "050011112222", "20210108"}};
    // Two confirmed purchases of the holdings.
    FundOrder first{"201", "20261118", "101500", "000001", "98", "", "申购", 5500000, 5000000};
    first.confirmed = true;
    FundOrder second{"202", "20261203", "143000", "110022", "33", "", "申购", 5200000, 2000000};
    second.confirmed = true;
    funds.orders = {first, second};
    return funds;
}

} // namespace

FundHolding* CustomerFunds::holding(const std::string& ofcode) {
    for (auto& h : holdings)
        if (h.ofcode == ofcode) return &h;
    return nullptr;
}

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
    if (it == customers.end()) it = customers.emplace(customer.custid, demoCustomer()).first;
    return it->second;
}

FundBook& FundBook::of(Counter& counter) {
    auto& slot = counter.sideBooks()[kBookName];
    if (!slot) slot = std::make_shared<FundBook>(demoBook());
    return *static_cast<FundBook*>(slot.get());
}

} // namespace firmsim::counter
