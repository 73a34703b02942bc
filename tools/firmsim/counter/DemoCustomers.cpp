// The demo counter's customers and branches. Nothing here is a real
// customer or a real branch.
#include "firmsim/counter/DemoCustomers.h"

#include "firmsim/counter/Counter.h"

namespace firmsim::counter {

namespace {

// Money is kept in thousandths of a yuan, so yuan(5000) is 5000000. Amounts below go through here;
// prices are written already scaled.
Money yuan(std::int64_t amount) {
    return amount * 1000;
}

// Customers point at these rows by number: orgId 8 with orgPrefix 12 is the first row, 20 with 30
// the third. Change both sides together.
std::vector<Branch> demoBranches() {
    return {
        {1, "上海", 8, 12, "浦东南路"},
        {1, "上海", 9, 13, "淮海中路"},
        {2, "北京", 20, 30, "金融大街"},
        {2, "北京", 21, 31, "中关村"},
        {3, "深圳", 40, 50, "福田中心"},
    };
}

// Customer with two fund accounts and ordinary shareholder accounts only; the margin flag is not
// set here.
Customer ordinaryCustomer() {
    Customer c;
    c.custid = "001288880001";
    c.name = "张明";
    c.orgId = 8;
    c.orgPrefix = 12;
    c.typedAccount = "10018888";
    c.prompt = "春风十里";
    c.tradePassword = "111111";
    // The cash map is keyed by money type, and this account holds three of them. The bank entries
    // below name the fund account by its id, so an id changed here must be changed there as well.
    FundAccount main{"001210018888", "0", {}, "111111"};
    main.cash["0"] = {yuan(100000), yuan(100000), 0};
    main.cash["1"] = {yuan(20000), yuan(20000), 0};
    main.cash["2"] = {yuan(5000), yuan(5000), 0};
    FundAccount second{"001210018889", "1", {}, "111111"};
    second.cash["0"] = {yuan(5000), yuan(5000), 0};
    c.fundAccounts = {main, second};
    c.accounts = {
        {"0011223344", kMarketShenzhenA, 0},
        {"A112233445", kMarketShanghaiA, 0},
        {"2011223344", kMarketShenzhenB, 0},
        {"C112233445", kMarketShanghaiB, 0},
        {"0611223344", kMarketTransferA, 0},
    };
    // Each position names one of the shareholder accounts above by its number; creditMarketValue,
    // for one, looks the account up that way.
    c.positions = {
        {"A112233445", kMarketShanghaiA, "600100", "华辰科技", 1000, 1000, 4320},
        {"0011223344", kMarketShenzhenA, "002111", "北岳能源", 500, 500, 12100},
        {"A112233445", kMarketShanghaiA, "510010", "演示成长基金", 10000, 10000, 1200},
        {"A112233445", kMarketShanghaiA, "019666", "22国债06", 300, 300, 100050},
        {"A112233445", kMarketShanghaiA, "113050", "华辰转债", 100, 100, 118000},
        {"0011223344", kMarketShenzhenA, "127021", "北岳转债", 50, 50, 112000},
    };
    c.banks = {
        {"1002", "工商银行", "0", "1", "1", "0", "001210018888", "0", yuan(50000), "123456"},
        {"3080", "招商银行", "1", "1", "1", "0", "001210018888", "0", yuan(30000), "123456"},
        {"1004", "中国银行", "2", "1", "1", "0", "001210018888", "0", yuan(8000), "123456"},
        {"1003", "建设银行", "0", "1", "1", "0", "001210018889", "1", yuan(20000), "123456"},
    };
    return c;
}

// The margin customer, whose flag lets the assets query through. The credit contracts and limits
// come from demoMarginAccount().
Customer marginCustomer() {
    Customer c;
    c.custid = "003088880002";
    c.name = "李华";
    c.orgId = 20;
    c.orgPrefix = 30;
    c.margin = true;
    c.typedAccount = "20028888";
    c.prompt = "山高水长";
    c.tradePassword = "222222";
    FundAccount main{"003020028888", "0", {}, "222222"};
    main.cash["0"] = {yuan(200000), yuan(200000), 0};
    c.fundAccounts = {main};
    // Two credit accounts (marked 1) and two ordinary ones (marked 0), so that queries have both
    // kinds to tell apart.
    c.accounts = {
        {"0055667788", kMarketShenzhenA, 1},
        {"E055667788", kMarketShanghaiA, 1},
        {"0066778899", kMarketShenzhenA, 0},
        {"A066778899", kMarketShanghaiA, 0},
    };
    // The third position lies on an ordinary account, so it is left out of the credit market
    // value; the other three count.
    c.positions = {
        {"E055667788", kMarketShanghaiA, "600114", "江临银行", 2000, 2000, 18800},
        {"0055667788", kMarketShenzhenA, "002133", "青禾医药", 800, 800, 27350},
        {"A066778899", kMarketShanghaiA, "600100", "华辰科技", 300, 300, 4500},
        {"E055667788", kMarketShanghaiA, "580114", "江临JLC1", 5000, 5000, 350},
    };
    c.banks = {
        {"1003", "建设银行", "0", "1", "1", "0", "003020028888", "0", yuan(80000), "123456"},
    };
    c.credit = demoMarginAccount();
    return c;
}

} // namespace

// Builds a fresh counter on each call, so changes made in one never show in another.
std::shared_ptr<Counter> Counter::demo() {
    auto counter = std::make_shared<Counter>();
    counter->with([](Counter& c) {
        c.branches() = demoBranches();
        c.customers() = {ordinaryCustomer(), marginCustomer()};
    });
    return counter;
}

// Reads the listing from a newly built demo counter, so it shows the starting data and not the
// state of a running one.
std::string demoCustomersText() {
    auto counter = Counter::demo();
    return counter->with([](Counter& c) {
        std::string text = "demo trade customers (account kind 资金账号):\n";
        for (const auto& customer : c.customers()) {
            // Matches the customer's orgId to a branch's orgCode; the branch text stays empty if
            // none matches.
            std::string branch;
            for (const auto& b : c.branches())
                if (b.orgCode == customer.orgId) branch = b.areaName + " " + b.orgName + "营业部";
            text += std::string("  ") + (customer.margin ? "margin   (融资融券)" : "ordinary (普通交易)") +
                    "  branch " + branch + "  account " + customer.typedAccount + "  trade password " +
                    customer.tradePassword + "\n";
        }
        return text;
    });
}

} // namespace firmsim::counter
