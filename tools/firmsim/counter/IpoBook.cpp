/*
 * Holds the demo counter's new share offers and decides who may subscribe to how much. A
 * customer's quota is set per market, and recorded subscriptions use it up; maxQuantity offers an
 * amount from the same limits that subscribe enforces. An accepted subscription is stored twice,
 * as an order of the customer and as an entry here, and the entry is what later quota and
 * duplicate checks read.
 */
#include "firmsim/counter/IpoBook.h"

#include <algorithm>

namespace firmsim::counter {

namespace {

constexpr const char* kBookName = "ipo";
constexpr std::int64_t kDefaultQuota = 5000;

Money yuan(double value) {
    return Money(value * 1000.0 + 0.5);
}

IpoBook demoBook() {
    IpoBook book;
    book.shares = {
        {"732168", "瑞峰股份", kMarketShanghaiA, yuan(18.66), 12000, 1000, "22.98"},
        {"001289", "明德科技", kMarketShenzhenA, yuan(25.30), 9500, 500, "21.47"},
        {"301588", "澄屿智能", kMarketShenzhenA, yuan(42.18), 6000, 500, "35.62"},
    };
    book.quotas["001288880001"] = {{kMarketShanghaiA, 9000}, {kMarketShenzhenA, 6500}};
    return book;
}

} // namespace

const char* IpoBook::notice() {
    return "新股申购无需预先缴款，中签后请于T+2日16:00前确保资金账户有足够资金。"
           "可申购额度按T-2日前20个交易日持有的非限售A股市值计算，沪深两市分别计算。"
           "同一新股只能申购一次，申购委托不能撤单。";
}

const NewShare* IpoBook::share(const std::string& code) const {
    const auto at = std::find_if(shares.begin(), shares.end(), [&](const NewShare& s) { return s.code == code; });
    return at == shares.end() ? nullptr : &*at;
}

// A customer without an entry gets the default 5000 in whichever market is asked for; one with an
// entry gets 0 in a market it does not list.
std::int64_t IpoBook::quota(const Customer& customer, std::int32_t market) const {
    const auto of = quotas.find(customer.custid);
    if (of == quotas.end()) return kDefaultQuota;
    const auto at = of->second.find(market);
    return at == of->second.end() ? 0 : at->second;
}

std::int64_t IpoBook::quotaLeft(const Customer& customer, std::int32_t market) const {
    std::int64_t used = 0;
    if (const auto of = subscriptions.find(customer.custid); of != subscriptions.end())
        for (const auto& s : of->second)
            if (s.market == market) used += s.quantity;
    return std::max<std::int64_t>(0, quota(customer, market) - used);
}

const Subscription* IpoBook::subscription(const Customer& customer, const std::string& code) const {
    const auto of = subscriptions.find(customer.custid);
    if (of == subscriptions.end()) return nullptr;
    const auto at = std::find_if(of->second.begin(), of->second.end(),
                                 [&](const Subscription& s) { return s.code == code; });
    return at == of->second.end() ? nullptr : &*at;
}

// Rounds down to whole lots: with 2300 left and a unit of 1000 the result is 2000. A share already
// subscribed gives 0.
std::int64_t IpoBook::maxQuantity(const Customer& customer, const NewShare& share) const {
    if (subscription(customer, share.code)) return 0;
    const std::int64_t most = std::min(share.upperLimit, quotaLeft(customer, share.market));
    return most / share.unit * share.unit;
}

std::string IpoBook::subscribe(Counter& counter, Customer& customer, FundAccount& fund, const OrderTicket& ticket,
                               std::string* error) {
    // An empty return value means refusal; error may be null.
    auto refuse = [&](std::string message) {
        if (error) *error = std::move(message);
        return std::string();
    };
    const NewShare* ipo = share(ticket.stkcode);
    if (!ipo) return refuse("证券代码不存在");
    const ShareholderAccount* account = customer.account(ticket.secuid);
    if (!account || account->market != ipo->market || account->secuidType != 0 || ticket.market != ipo->market)
        return refuse("股东账号不存在");
    if (ticket.bsflag != "B") return refuse("新股只能申购买入");
    if (ticket.price != ipo->price) return refuse("申购价格应为发行价格" + formatMoney(ipo->price, 2));
    if (subscription(customer, ipo->code)) return refuse("该新股已申购，不能重复申购");
    // Over a known maximum says so before the lot size is looked at.
    if (ticket.quantity > ipo->upperLimit) return refuse("申购数量超过申购上限");
    if (ticket.quantity > quotaLeft(customer, ipo->market)) return refuse("申购数量超过可申购额度");
    // Zero needs its own test because it divides evenly, and negative quantities pass the upper
    // limits above.
    if (ticket.quantity <= 0 || ticket.quantity % ipo->unit != 0)
        return refuse("申购数量必须是" + std::to_string(ipo->unit) + "的整数倍");

    Order order = newOrder(counter, fund, ticket, ipo->name);
    order.orderType = kOrderType;
    customer.orders.push_back(order);
    subscriptions[customer.custid].push_back({ipo->code, ticket.secuid, ipo->market, ticket.quantity, order.ordersno});
    return order.ordersno;
}

IpoBook& IpoBook::of(Counter& counter) {
    auto& slot = counter.sideBooks()[kBookName];
    if (!slot) slot = std::make_shared<IpoBook>(demoBook());
    // The cast is unchecked, so the "ipo" slot must hold nothing but an IpoBook.
    return *static_cast<IpoBook*>(slot.get());
}

} // namespace firmsim::counter
