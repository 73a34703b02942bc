// A day on the demo margin account as 李华, step by step, read as the pages
// read it: after each step the credit assets (cash, usable cash, market
// value, net assets, the debts and what the two credit lines still allow),
// the open contracts (kind, what each owes in shares and in money) and the
// credit positions (with their floating profit). Every step also has to
// reconcile: the funds, the credit assets and the positions agree on the
// market value, the debt page agrees with the credit assets, the statement
// ends at the balance, and every page names an order and its deals by the
// same kind.
#include "firmsim/counter/CounterDay.h"

#include <functional>

using namespace firmsim;
using namespace firmsim::counter;

namespace {

// One scripted account is driven through the order forms and read back through the query pages.
// Orders go out through order(), snapshot() turns three pages into one text that a step compares
// whole, and reconciles() compares the pages with each other. The clock stands still unless a test
// moves it, so the book is the same at every step and a resting order stays resting. Books and
// clock are shared state: a step starts from what the steps before it left, and a test that moves
// the clock calls reset() for a fresh counter.
class MarginDayTest : public daytest::CounterDay {
protected:
    // True makes reset() log in as the demo customer with the margin account and makes the
    // delivery notes ask for that account's deals.
    MarginDayTest() : CounterDay(true) {}

    // An order of the credit forms (500/6); its number.
    std::string order(const std::string& creditflag, const std::string& secuid, const std::string& stkcode,
                      const std::string& bsflag, const std::string& price, std::int64_t qty) {
        // The market follows from the shareholder account, so a caller cannot send the two at
        // odds: E055667788 gives market 1 and 0055667788 gives market 0.
        const std::string market = secuid.starts_with("E") ? "1" : "0";
        return submit("creditid=0&creditflag=" + creditflag + "&stkcode=" + stkcode + "&price=" + price +
                      "&qty=" + std::to_string(qty) + "&market=" + market + "&secuid=" + secuid +
                      "&bsflag=" + bsflag);
    }

    // The credit assets, the open contracts and the credit positions.
    std::string snapshot() {
        // The text is compared exactly, so a change in spacing, decimals or row order breaks every
        // expected string of the steps.
        const RecordSet assets = answer("600", "74", "moneytype=0");
        std::string out = "cash " + text(assets, 0, "fundbal") + " usable " + text(assets, 0, "fundavl") +
                          " value " + text(assets, 0, "marketvalue") + " net " + text(assets, 0, "netasset") +
                          " debt " + text(assets, 0, "findebt") + " + " + text(assets, 0, "shortdebt") +
                          " lines " + text(assets, 0, "finavl") + " " + text(assets, 0, "shortavl") + "\n";
        // Contracts are printed in the order the page lists them, which the expected strings fix
        // too: 900001 before 1004 before 1006. A contract that is paid off or returned in full
        // drops out of the list.
        const RecordSet contracts = answer("500", "72", "creditid=0&moneytype=0&rzrq=1");
        for (std::size_t i = 0; i < contracts.rows().size(); ++i) {
            EXPECT_EQ(text(contracts, i, "~moneytype"), "人民币") << "币种";
            out += text(contracts, i, "sno") + " " + text(contracts, i, "~contracttype") + " " +
                   text(contracts, i, "stkcode") + " " + text(contracts, i, "orderqty") + " " +
                   text(contracts, i, "orderamt") + " owes " + text(contracts, i, "needqty") + " " +
                   text(contracts, i, "needamt") + "\n";
        }
        return out + positionLines();
    }

    // What every page must agree on after any step.
    void reconciles() {
        // The four pages are read one after another at the same fixed minute and with no order in
        // between, so a difference between them comes from how a page computes its figure and not
        // from a moved price.
        const RecordSet assets = answer("600", "74", "moneytype=0");
        const RecordSet funds = answer("500", "2", "");
        const RecordSet debt = answer("600", "275", "moneytype=0");
        EXPECT_EQ(money(funds, 0, "marketvalue"), money(assets, 0, "marketvalue")) << "资金查询 and 信用资产";
        EXPECT_EQ(money(assets, 0, "marketvalue"), heldValue()) << "信用资产 and 持仓查询";
        EXPECT_EQ(money(funds, 0, "fundbal"), money(assets, 0, "fundbal"));
        EXPECT_EQ(money(funds, 0, "fundavl"), money(assets, 0, "fundavl"));
        EXPECT_EQ(money(debt, 0, "fundavl"), money(assets, 0, "fundavl")) << "现金还款 and 信用资产";
        // The debt page is held against the financing debt alone; what is owed in borrowed shares
        // stands apart as shortdebt.
        EXPECT_EQ(money(debt, 0, "debt"), money(assets, 0, "findebt")) << "现金还款 and 信用资产";
        statementEndsAt(money(assets, 0, "fundbal"));
        namesAgree();
    }
};

} // namespace

// The book of 600114 江临银行 at this minute: last 19.28, best bid 19.28,
// best offer 19.29; of 002133 青禾医药: last 26.45, best offer 26.46. The
// fills are at those levels, whatever the orders' limits; net assets fall
// only by the spread each crossing buy pays.
TEST_F(MarginDayTest, EveryStepReconcilesOnEveryPage) {
    // The contract the account opens with: 1000 shares bought for 18800, of which 15000 is still
    // owed. Steps reuse this line until the cash repayment lowers the debt; from there on they
    // spell the contract out.
    const std::string kStart = "900001 融资 600114 1000 18800.00 owes 1000 15000.00\n";
    // The holdings besides 600114. The loss is 800 shares times 26.45 less 27.35, which is -720.
    const std::string kOwn = "002133 800/800 27.350 -720.00\n580114 5000/5000 0.350 0.00\n";
    // Filled by the three steps whose orders rest and read by the step that cancels them, so those
    // steps must run first.
    std::string resting[3];
    struct Step {
        const char* name;
        // Returns void because gtest's ASSERT macros need it. A failed ASSERT leaves only this
        // function; the loop below still compares the snapshot and goes on.
        std::function<void()> act;
        std::string expected;
        const char* shownOf = nullptr; // a code or kind whose deals and averages the step shows (figuresOf)
        std::string shown{};
    };
    // The expected texts are cumulative, so inserting, dropping or moving a step changes all that
    // follow. The first buy shows the arithmetic: 300 shares at 19.29 take 5787 from the cash,
    // 200000 to 194213, but are valued at the last price, 19.28, and add 5784, 61470 to 67254, so
    // net assets fall by 3. The average cost becomes (37600 + 5787) / 2300 = 18.864, and the
    // profit is 2300 times 19.28 less 43387, which is 957.
    const Step steps[] = {
        {"the day begins", [] {},
         "cash 200000.00 usable 200000.00 value 61470.00 net 246470.00 debt 15000.00 + 0.00 lines 485000.00 "
         "300000.00\n" +
             kStart + "600114 2000/2000 18.800 960.00\n" + kOwn},
        {"collateral buy of 300 600114 at 19.31: fills at the offer, 19.29",
         [&] { order("6", "E055667788", "600114", "B", price("600114", 3), 300); },
         "cash 194213.00 usable 194213.00 value 67254.00 net 246467.00 debt 15000.00 + 0.00 lines 485000.00 "
         "300000.00\n" +
             kStart + "600114 2300/2000 18.864 957.00\n" + kOwn},
        {"collateral buy of 200 002133 at 26.48: fills at 26.46",
         [&] { order("6", "0055667788", "002133", "B", price("002133", 3), 200); },
         "cash 188921.00 usable 188921.00 value 72544.00 net 246465.00 debt 15000.00 + 0.00 lines 485000.00 "
         "300000.00\n" +
             kStart + "600114 2300/2000 18.864 957.00\n002133 1000/800 27.172 -722.00\n580114 5000/5000 0.350 0.00\n"},
        {"collateral buy of 100 600114 at 19.23: rests, holding 1923",
         [&] { resting[0] = order("6", "E055667788", "600114", "B", price("600114", -5), 100); },
         "cash 188921.00 usable 186998.00 value 72544.00 net 246465.00 debt 15000.00 + 0.00 lines 485000.00 "
         "300000.00\n" +
             kStart + "600114 2300/2000 18.864 957.00\n002133 1000/800 27.172 -722.00\n580114 5000/5000 0.350 0.00\n"},
        {"financing buy of 400 600114 at 19.32: fills at 19.29 and owes what it cost",
         [&] {
             // 400 shares at 19.29 cost 7716. The loan pays for them, so the cash stays at 188921
             // while the debt rises to 22716 and the financing line falls from 485000 to 477284.
             order("a", "E055667788", "600114", "B", price("600114", 4), 400);
             const RecordSet lines =
                 answer("500", "54", "strdate=20000101&enddate=20991231&count=1000&poststr=");
             ASSERT_GE(lines.rows().size(), 2u);
             // The loan is booked as money in just before the buy takes it out again, so it is the
             // last line but one and the closing balance does not move.
             EXPECT_EQ(text(lines, lines.rows().size() - 2, "digestname"), "融资借入");
             EXPECT_EQ(text(lines, lines.rows().size() - 2, "fundeffect"), "7716.00")
                 << "the loan is what the fill cost";
         },
         "cash 188921.00 usable 186998.00 value 80256.00 net 246461.00 debt 22716.00 + 0.00 lines 477284.00 "
         "300000.00\n" +
             kStart +
             "1004 融资 600114 400 7716.00 owes 400 7716.00\n600114 2700/2000 18.927 953.00\n002133 1000/800 27.172 -722.00\n"
             "580114 5000/5000 0.350 0.00\n"},
        {"financing buy of 300 600114 at 19.22: rests, holding 5766 of the line",
         [&] { resting[1] = order("a", "E055667788", "600114", "B", price("600114", -6), 300); },
         "cash 188921.00 usable 186998.00 value 80256.00 net 246461.00 debt 22716.00 + 0.00 lines 471518.00 "
         "300000.00\n" +
             kStart +
             "1004 融资 600114 400 7716.00 owes 400 7716.00\n600114 2700/2000 18.927 953.00\n002133 1000/800 27.172 -722.00\n"
             "580114 5000/5000 0.350 0.00\n"},
        {"short sale of 500 600114 at 19.24: fills at the bid, 19.28, and the contract records 9640",
         [&] { order("A", "E055667788", "600114", "S", price("600114", -4), 500); },
         "cash 198561.00 usable 186998.00 value 80256.00 net 246461.00 debt 22716.00 + 9640.00 lines "
         "471518.00 290360.00\n" +
             kStart +
             "1004 融资 600114 400 7716.00 owes 400 7716.00\n1006 融券 600114 500 9640.00 owes 500 9640.00\n"
             "600114 2700/2000 18.927 953.00\n002133 1000/800 27.172 -722.00\n580114 5000/5000 0.350 0.00\n"},
        {"short sale of 500 600114 at 19.34: rests; the borrowed shares are not held",
         [&] { resting[2] = order("A", "E055667788", "600114", "S", price("600114", 6), 500); },
         "cash 198561.00 usable 186998.00 value 80256.00 net 246461.00 debt 22716.00 + 9640.00 lines "
         "471518.00 280690.00\n" +
             kStart +
             "1004 融资 600114 400 7716.00 owes 400 7716.00\n1006 融券 600114 500 9640.00 owes 500 9640.00\n"
             "600114 2700/2000 18.927 953.00\n002133 1000/800 27.172 -722.00\n580114 5000/5000 0.350 0.00\n"},
        {"the three resting orders cancelled: their cash and lines come back",
         [&] {
             const RecordSet list = answer("500", "121", "count=9999&poststr=");
             // Stops here on any other count, since the loop below reads exactly three rows.
             ASSERT_EQ(list.rows().size(), 3u);
             const char* kinds[] = {"买入", "融资买入", "融券卖出"};
             for (std::size_t i = 0; i < 3; ++i) {
                 // The cancel list has to show the orders in the sequence in which they were
                 // placed.
                 EXPECT_EQ(text(list, i, "ordersno"), resting[i]);
                 EXPECT_EQ(text(list, i, "~bsflag"), kinds[i]) << "the cancel list tells the kind of order";
             }
             // Cancelling gives back what each order held: 100 at 19.23 returns 1923 to the usable
             // cash, 186998 to 188921; 300 at 19.22 returns 5766 to the financing line, 471518 to
             // 477284; 500 at 19.34 returns 9670 to the short line, 280690 to 290360. Usable cash
             // still trails the balance by 9640, the proceeds of the short sale that filled.
             const RecordSet result = answer(
                 "500", "180", "count=3&market=&snos=" + resting[0] + "," + resting[1] + "," + resting[2]);
             EXPECT_EQ(text(result, 0, "success"), "3");
         },
         "cash 198561.00 usable 188921.00 value 80256.00 net 246461.00 debt 22716.00 + 9640.00 lines "
         "477284.00 290360.00\n" +
             kStart +
             "1004 融资 600114 400 7716.00 owes 400 7716.00\n1006 融券 600114 500 9640.00 owes 500 9640.00\n"
             "600114 2700/2000 18.927 953.00\n002133 1000/800 27.172 -722.00\n580114 5000/5000 0.350 0.00\n"},
        {"cash repayment of 1000: the oldest contract first",
         [&] { answer("500", "76", "moneytype=0&fundeffect=1000"); },
         "cash 197561.00 usable 187921.00 value 80256.00 net 246461.00 debt 21716.00 + 9640.00 lines "
         "478284.00 290360.00\n"
         "900001 融资 600114 1000 18800.00 owes 1000 14000.00\n1004 融资 600114 400 7716.00 owes 400 7716.00\n"
         "1006 融券 600114 500 9640.00 owes 500 9640.00\n600114 2700/2000 18.927 953.00\n002133 1000/800 27.172 -722.00\n"
         "580114 5000/5000 0.350 0.00\n"},
        {"sell to repay 300 002133 at 26.42: fills at 26.45 and its 7935 repay",
         [&] { order("b", "0055667788", "002133", "S", price("002133", -3), 300); },
         "cash 197561.00 usable 187921.00 value 72321.00 net 246461.00 debt 13781.00 + 9640.00 lines "
         "486219.00 290360.00\n"
         "900001 融资 600114 1000 18800.00 owes 1000 6065.00\n1004 融资 600114 400 7716.00 owes 400 7716.00\n"
         "1006 融券 600114 500 9640.00 owes 500 9640.00\n600114 2700/2000 18.927 953.00\n002133 700/500 27.172 -505.40\n"
         "580114 5000/5000 0.350 0.00\n"},
        {"buy to return 500 600114 at 19.31: fills at 19.29, the shares go back with their cost",
         [&] { order("B", "E055667788", "600114", "B", price("600114", 3), 500); },
         "cash 187916.00 usable 187916.00 value 72321.00 net 246456.00 debt 13781.00 + 0.00 lines 486219.00 "
         "300000.00\n"
         "900001 融资 600114 1000 18800.00 owes 1000 6065.00\n1004 融资 600114 400 7716.00 owes 400 7716.00\n"
         "600114 2700/2000 18.927 953.00\n002133 700/500 27.172 -505.40\n580114 5000/5000 0.350 0.00\n"},
        {"exercise of 1000 warrants at 16.80: the 1000 600114 cost that and the 350 the warrants did, and the "
         "two legs show it moving",
         [&] { submit("stkcode=582114&price=16.800&qty=1000&market=1&secuid=E055667788&bsflag=7&creditid=0"); },
         "cash 171116.00 usable 171116.00 value 91251.00 net 248586.00 debt 13781.00 + 0.00 lines 486219.00 "
         "300000.00\n"
         "900001 融资 600114 1000 18800.00 owes 1000 6065.00\n1004 融资 600114 400 7716.00 owes 400 7716.00\n"
         "600114 3700/2000 18.447 3083.00\n002133 700/500 27.172 -505.40\n580114 4000/4000 0.350 0.00\n",
         "行权",
         "交割单 580114 行权 0.35 1000 350.00 0.00\n"
         "交割单 600114 行权 17.15 1000 17150.00 -16800.00\n"
         "当日委托汇总 582114 行权 1 1000 16800.00 16.800\n"
         "当日成交汇总 580114 行权 1 1000 350.00 0.350\n"
         "当日成交汇总 600114 行权 1 1000 17150.00 17.150\n"
         "历史成交汇总 580114 行权 1 1000 350.00 0.350\n"
         "历史成交汇总 600114 行权 1 1000 17150.00 17.150\n"},
        {"cost reset of 600114 to 18.00: the profit follows the new cost",
         [&] { answer("500", "124", "stkcode=600114&market=1&secuid=E055667788&costprice=18.00"); },
         "cash 171116.00 usable 171116.00 value 91251.00 net 248586.00 debt 13781.00 + 0.00 lines 486219.00 "
         "300000.00\n"
         "900001 融资 600114 1000 18800.00 owes 1000 6065.00\n1004 融资 600114 400 7716.00 owes 400 7716.00\n"
         "600114 3700/2000 18.000 4736.00\n002133 700/500 27.172 -505.40\n580114 4000/4000 0.350 0.00\n"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        // Compared before reconciles(), so a failure shows the step's own figures ahead of any
        // disagreement between pages.
        EXPECT_EQ(snapshot(), step.expected);
        // Only the exercise sets this. Its 1000 shares take over 350 of warrant cost and 16800 of
        // cash, 17150 in all, so the shares' leg shows 17.15 a share although only 16800 was paid.
        // Their average cost is then (51103 + 17150) / 3700 = 18.447.
        if (step.shownOf) {
            EXPECT_EQ(figuresOf(step.shownOf), step.shown);
        }
        reconciles();
    }
}

// A page that shows the credit account's debt first fills the resting
// orders that the market has reached since, as every other query does: a
// sell to repay resting above the book, which a later minute's bids reach,
// has paid the debt on each of them.
TEST_F(MarginDayTest, CreditPagesSettleRestingOrdersFirst) {
    // An afternoon minute and a later one whose best bid is higher (the
    // clock of an afternoon minute is this test's clock moved by minutes).
    const demo::Security& bank = *findSecurity("600114");
    // Reads the best bid from the simulated book itself and not from a page, so looking for
    // suitable minutes settles no order.
    auto bidAt = [&](int minute) { return demo::bookAt(bank, minute, priceDecimals(bank)).bids[0].price; };
    // Zero in later means that no pair was found, which is unambiguous because the search starts
    // at minute 121.
    int start = 0, later = 0;
    for (int first = 121; first < 240 && !later; ++first)
        for (int next = first + 1; next <= 240 && !later; ++next)
            if (bidAt(next) > bidAt(first)) start = first, later = next;
    ASSERT_NE(later, 0) << "the bid rises at some point of the afternoon";
    // Minute 210 is kDayClock, so minute 121 lies 89 minutes before it, at 13:01. The formula
    // holds for the afternoon only, since the midday break separates morning minutes from the
    // clock by a different distance.
    auto clockOf = [](int minute) { return kDayClock + (minute - 210) * 60; };
    const Money limit = bidAt(later);
    // Money counts thousandths, hence 15000 * 1000. A limit of 19.30 would be 19300, and 100
    // shares would leave 15000000 - 1930000 = 13070000, shown as 13070.00.
    const std::string owed = formatMoney(15000 * 1000 - 100 * limit);
    struct Page {
        const char* name;
        // The last member names the column in which that page shows the financing debt. Row 0
        // serves for the contracts page too, because the opening contract is the only one here.
        std::string mfunc, sfunc, pairs, field;
    } pages[] = {
        {"信用资产", "600", "74", "moneytype=0", "findebt"},
        {"现金还款", "600", "275", "moneytype=0", "debt"},
        {"未平仓合约", "500", "72", "creditid=0&moneytype=0&rzrq=1", "needamt"},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.name);
        demo::setFixedTime(clockOf(start));
        // Each page gets its own counter: on a shared one the first page's query would already
        // have filled the order, and the later pages would pass without settling anything. The
        // clock is set back first, so that the order meets the lower bid and rests.
        reset();
        ASSERT_FALSE(order("b", "E055667788", "600114", "S", formatMoney(limit), 100).empty());
        demo::setFixedTime(clockOf(later));
        // This must be the first query after the clock moves. Any other query in between could
        // settle the order and hide a page that does not do so itself.
        EXPECT_EQ(text(answer(page.mfunc, page.sfunc, page.pairs), 0, page.field), owed);
    }
}
