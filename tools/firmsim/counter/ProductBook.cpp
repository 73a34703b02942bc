/*
 * Builds the demo stock of products, with its offers, rules text and two contracts already held,
 * and finds single entries in it by key. The lookups return pointers into the book's own lists, or
 * nullptr, so a caller must not keep one across a change to the list.
 */
#include "firmsim/counter/ProductBook.h"

namespace firmsim::counter {

ProductBook ProductBook::demo() {
    ProductBook book;
    book.offers = {
        {"0", "HV0007", "澄盈宝7天", "205007", 7, "3.100", "", true, kMarketShenzhenA, ""},
        {"0", "HV0014", "澄盈宝14天", "205014", 14, "3.300", "", false, kMarketShenzhenA, ""},
        {"0", "HV0028", "澄盈宝28天", "205028", 28, "3.500", "", true, kMarketShanghaiA,
         "本产品到期前不可赎回，请确认资金安排。"},
        {"1", "HV0091", "澄盈宝91天(预约)", "205091", 91, "3.800", "20270104", false, kMarketShenzhenA, ""},
    };
    // The doubled backslash puts a backslash and an n into the text, not a line break.
    book.rules = "一、澄盈宝为本公司以自有证券质押开展的报价回购业务。\\n"
                 "二、每份100元，最低1份，按约定年收益率计息。\\n"
                 "三、到期可选择自动续做；提前购回按活期利率计息。\\n"
                 "四、大额购回须提前一个交易日预约。";
    ProductContract held{"900001", "20261201", "001210018888", "0011223344", kMarketShenzhenA, "HV0007", "澄盈宝7天",
                         "205007", 20, 20, 20, 20 * kUnitPrice, true, "20361231", "3.100", "0.350"};
    book.contracts.push_back(held);
    ProductContract plain{"900002", "20261205", "001210018888", "0011223344", kMarketShenzhenA, "HV0014", "澄盈宝14天",
                          "205014", 8, 8, 0, 8 * kUnitPrice, false, "", "3.300", "0.350"};
    book.contracts.push_back(plain);
    return book;
}

// The account must match as well as the number, and a contract with nothing remaining counts as
// not found.
ProductContract* ProductBook::contract(const std::string& fundid, const std::string& matchcode) {
    for (auto& c : contracts)
        if (c.fundid == fundid && c.ordersno == matchcode && c.remaining > 0) return &c;
    return nullptr;
}

const ProductOffer* ProductBook::offer(const std::string& prodcode) const {
    for (const auto& o : offers)
        if (o.prodcode == prodcode) return &o;
    return nullptr;
}

} // namespace firmsim::counter
