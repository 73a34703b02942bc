// The bond form: each type's words, the checks in them, the fixed price of
// the pledge types and the confirmation.
#include "StockOnFirmsim.h"

#include "firmsim/counter/BondBook.h"
#include "trade/stock/StockBondBSView.h"
#include "trade/stock/StockBondBZQView.h"
#include "trade/stock/StockBondWDQHGView.h"
#include "trade/stock/StockBondZYKMXView.h"
#include "trade/support/FakeTradeNetwork.h"
#include "trade/support/RecordSetBuilder.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

using stocktest::StockOnFirmsim;

// Opens the bond form for one of six types and drives it through its own fields, then judges it by
// the alerts, labels and request fields that result. check() fills the three inputs and reads the
// alert verifyInput raises; order() goes on through the confirmation to the counter's answer.
// Tests that need a particular or late answer put a fake network in place and reply by hand. The
// business test at the end works on one set of books from case to case, so the order of its table
// decides the figures expected after it.
class StockBondBSViewTest : public StockOnFirmsim {
protected:
    std::shared_ptr<StockBondBSView> open(int type) {
        auto form = std::make_shared<StockBondBSView>(pageFrame, type);
        phone.window->addSubview(form);
        phone.window->layoutIfNeeded();
        return form;
    }
    // Clears the alerts first, so the message read belongs to this call and comes back empty if
    // verifyInput raises nothing. The alert is then answered with its first button, so that the
    // next check on the same form starts without it.
    std::string check(StockBondBSView& form, const char* code, const char* price, const char* quantity) {
        form.m_stockCodeField().setText(code);
        form.m_stockPriceField().setText(price);
        form.m_stockVolumnField().setText(quantity);
        modals.clear();
        form.verifyInput();
        const std::string message = modals.last() ? modals.last()->message() : "";
        modals.press(0);
        return message;
    }
    // Types a code, waits for its information and submits the quantity at
    // the price shown: the result's title and text.
    std::string order(StockBondBSView& form, const char* code, const char* quantity) {
        form.setStockCode(code);
        // The maximum comes with the information, so a filled label means the answer is in and the
        // price is set before the quantity is submitted.
        EXPECT_TRUE(waitFor([&] { return !form.m_maxVolumnLabel().text().empty(); })) << code;
        // Read before the submit, because the form empties this label once the order has gone.
        most = form.m_maxVolumnLabel().text();
        form.m_stockVolumnField().setText(quantity);
        modals.clear();
        form.verifyInput();
        // Text returned from here has no title in front, which tells an input the form itself
        // turned down from an answer of the counter, returned below as title and text.
        if (!modals.last() || modals.last()->title() != "委托确认提示")
            return modals.last() ? modals.last()->message() : "";
        modals.press(0);
        // The confirmation still counts after it has been pressed, so the result is the second
        // alert since the clear.
        EXPECT_TRUE(waitFor([&] { return modals.count() >= 2; }));
        const std::string result = modals.last() ? modals.last()->title() + ":" + modals.last()->message() : "";
        modals.press(0);
        return result;
    }
    std::string most; // the maximum the last information showed
    // Holds the list page that rowsOf() leaves on screen, so the test can take its picture and
    // must then remove it from the window itself.
    std::shared_ptr<ui::View> shown;

    // The rows a bond list shows (left on screen when asked to).
    template <class Page>
    int rowsOf(bool keep = false) {
        // Opens the list, asks for it and counts its rows once the request under its key is no
        // longer pending. Waiting for rows instead would not do, since an empty list is a valid
        // answer: the repo list is expected to have 0 rows at first.
        auto page = std::make_shared<Page>(pageFrame);
        phone.window->addSubview(page);
        page->prepareSomething();
        EXPECT_TRUE(waitFor([&] { return !page->requests().isPending(page->queryKey()); }));
        if (keep)
            shown = page;
        else
            page->removeFromSuperview();
        return page->rowCount();
    }
    // Reads the bond account of the first customer in the books, where the standard bonds in use
    // and their balance are kept.
    firmsim::counter::CustomerBonds bonds() {
        return books->with([](firmsim::counter::Counter& c) {
            return firmsim::counter::BondBook::of(c).of(c.customers().front());
        });
    }
    // Gives -1 when the customer has no position in the code, so a 0 means a position that is
    // still listed with nothing left in it.
    std::int64_t held(const char* code) {
        const auto now = customer();
        const auto* p = position(now, code);
        return p ? p->quantity : -1;
    }
};

// The inputs are checked in the order code, price, quantity. Each call makes the earlier ones
// valid, so the message can only be about the next one.
TEST_F(StockBondBSViewTest, EachTypeChecksInItsOwnWords) {
    struct Case {
        int type;
        const char* title;
        const char* codeWord;
        const char* priceWord;
        const char* quantityWord;
        std::size_t rows;
    } cases[] = {
        {0, "融资回购", "证券代码", "融资价格", "融资数量", 7}, {1, "融券回购", "证券代码", "融券价格", "融券数量", 8},
        {2, "质押券入库", "证券代码", "入库价格", "入库数量", 7}, {3, "质押券出库", "证券代码", "出库价格", "出库数量", 7},
        {4, "可转债转股", "转股代码", "转股价格", "转股数量", 7}, {5, "可转债回售", "回售代码", "回售价格", "回售数量", 7},
    };
    for (const auto& c : cases) {
        auto form = open(c.type);
        // Lending has 8 rows where the other five types have 7.
        EXPECT_EQ(form->getFieldCount(), int(c.rows)) << c.type;
        EXPECT_EQ(form->m_fieldNames()[1], std::string(c.codeWord) + ":");
        EXPECT_EQ(check(*form, "", "", ""), std::string("请输入") + c.codeWord);
        // Five digits are refused as a wrong code, while the six of 123456 pass on to the price
        // check.
        EXPECT_EQ(check(*form, "12345", "1", "1"), std::string("输入的") + c.codeWord + "有误");
        // A price of 0 gets the same words as a missing one.
        EXPECT_EQ(check(*form, "123456", "0", "1"), std::string("请输入") + c.priceWord);
        EXPECT_EQ(check(*form, "123456", "1.5", ""), std::string("请输入") + c.quantityWord);
        // A quantity of 0 passes to the confirmation.
        EXPECT_EQ(check(*form, "123456", "1.5", "0"),
                  std::string("操作类别:") + c.title + "\n股东账号:" + form->getSelectedAccountName() + "\n" +
                      c.codeWord + ":123456\n" + form->hints().name + ":\n" + c.priceWord + ":1.5\n" +
                      c.quantityWord + ":0\n\n是否确认以上" + c.title + "委托?");
        form->removeFromSuperview();
    }
    // The types run from 0 to 5; past them there are no hints, and a caller that may hold another
    // number has to check for null.
    EXPECT_EQ(StockBondBSView::hintsFor(6), nullptr);
}

TEST_F(StockBondBSViewTest, APledgeTakesTheFixedPriceFromTheInformation) {
    auto form = open(2);
    form->setStockCode("019666");
    // The name is filled from the information, so the price and the maximum are looked at only
    // after it has appeared.
    ASSERT_TRUE(waitFor([&] { return !form->m_stockNameLabel().text().empty(); }));
    EXPECT_EQ(form->m_stockNameLabel().text(), "22国债06");
    EXPECT_EQ(form->priceText(), "1.00");
    EXPECT_EQ(form->m_maxVolumnLabel().text(), "300 张");
    EXPECT_EQ(sent("500", "4", "bsflag"), "0n");
    EXPECT_EQ(sent("500", "4", "jmlx"), "2");
    shot("stock-bond-form");
}

// No code is typed here: the price of 1.00 and its locked field are there from the opening, before
// any answer.
TEST_F(StockBondBSViewTest, ThePledgeTypesOpenWithTheLockedParPrice) {
    for (int type = 0; type < 6; ++type) {
        auto form = open(type);
        const bool pledge = type == 2 || type == 3;
        EXPECT_EQ(form->priceText(), pledge ? "1.00" : "") << type;
        EXPECT_EQ(form->m_stockPriceField().isEnabled(), !pledge) << type;
        if (type == 2) shot("stock-bond-pledge-opened");
        form->removeFromSuperview();
    }
}

TEST_F(StockBondBSViewTest, AnInformationErrorMarkedOneIsShownTheOthersStaySilent) {
    tradetest::FakeTradeNetwork net;
    struct Case {
        const char* errcode;
        bool shown;
    } cases[] = {{"1", true}, {"0", false}, {"2", false}};
    for (const auto& c : cases) {
        auto form = open(0);
        form->setStockCode("204001");
        // Cleared after the code is set, so that whatever is counted below was raised by the
        // reply.
        modals.clear();
        ASSERT_TRUE(net.reply(SMTradeFunStockBSView::kStockInfoKey,
                              {tradetest::recordSet({"ER_String", "errcode:int"}, {{"该证券暂停回购", c.errcode}},
                                                    "error")}));
        if (c.shown) {
            ASSERT_NE(modals.last(), nullptr) << c.errcode;
            EXPECT_EQ(modals.last()->title(), "错误提示");
            EXPECT_EQ(modals.last()->message(), "该证券暂停回购");
            modals.press(0);
        } else {
            EXPECT_EQ(modals.count(), 0u) << c.errcode;
        }
        EXPECT_EQ(form->m_stockNameLabel().text(), "");
        form->removeFromSuperview();
    }
    // Without an errcode the set stays silent too.
    auto form = open(0);
    // The same error text as above but without the errcode field, to show that the text alone
    // raises no alert.
    form->setStockCode("204001");
    modals.clear();
    ASSERT_TRUE(net.reply(SMTradeFunStockBSView::kStockInfoKey, {tradetest::errorSet("该证券暂停回购")}));
    EXPECT_EQ(modals.count(), 0u);
}

// An answer asked for a code the customer has since emptied draws nothing:
// neither the information nor the maximum.
TEST_F(StockBondBSViewTest, AnAnswerForACodeThatWentIsNotDrawn) {
    tradetest::FakeTradeNetwork net;
    auto form = open(0);
    // Leaving the code field and entering it again empties the code, as the check inside confirms.
    // A failed check there leaves only the lambda, not the test.
    auto emptyCode = [&] {
        form->m_stockCodeField().resignFirstResponder();
        form->m_stockCodeField().becomeFirstResponder();
        ASSERT_EQ(form->stockCode(), "");
    };
    // Setting the code asks for its information; the code is emptied before the reply is handed
    // over, which makes the answer a late one.
    form->setStockCode("019666");
    emptyCode();
    ASSERT_TRUE(net.reply(SMTradeFunStockBSView::kStockInfoKey,
                          {tradetest::recordSet({"market:int", "classid:int", "stkname", "price", "num", "precision:int"},
                                                {{"1", "105", "国债1966", "100.000", "500", "3"}})}));
    EXPECT_EQ(form->m_stockNameLabel().text(), "");
    EXPECT_EQ(form->m_maxVolumnLabel().text(), "");

    form->m_stockCodeField().setText("019666");
    // The second half asks for the maximum directly, so its answer can be made late on its own,
    // without an information answer before it.
    form->SendQueryMaxSellVolumn();
    emptyCode();
    ASSERT_TRUE(net.reply(SMTradeFunStockBSView::kMaxSellKey, {tradetest::recordSet({"maxstkqty"}, {{"300"}})}));
    EXPECT_EQ(form->m_maxVolumnLabel().text(), "");
}

} // namespace

TEST_F(StockBondBSViewTest, EachBusinessChangesTheDemoBooks) {
    using firmsim::counter::Money;
    // Money is counted in thousandths of a yuan: the 5015000 added below is 50 × 100.300 =
    // 5015.000 yuan.
    const Money cashBefore = customer().mainFund().cash.at("0").available;
    EXPECT_EQ(rowsOf<StockBondZYKMXView>(), 1) << "the pledge the customer starts with";
    EXPECT_EQ(rowsOf<StockBondBZQView>(), 1);
    EXPECT_EQ(rowsOf<StockBondWDQHGView>(), 0);

    // The cases share one set of books, so a changed quantity or order moves the totals below. The
    // 10000 lent and the 10000 borrowed cancel out in the cash, which leaves the put-back alone.
    struct Case {
        int type;
        const char* code;
        const char* quantity;
        const char* most; // the maximum the information shows
    } cases[] = {
        {1, "204001", "100", "1000 张"}, // lend 10000 yuan of the 100000
        {0, "204001", "100", "190 张"},  // borrow against 196 standard bonds
        {2, "019666", "100", "300 张"},  // pledge 100 of the 300 held
        {4, "113050", "100", "100 张"},  // 10000 of face value at 10.00 a share
        {5, "127021", "50", "50 张"},    // put back at 100.300
    };
    for (const auto& c : cases) {
        auto form = open(c.type);
        const std::string result = order(*form, c.code, c.quantity);
        EXPECT_EQ(form->m_maxVolumnLabel().text(), "") << "emptied after the submit";
        EXPECT_TRUE(result.starts_with(std::string("温馨提示:") + StockBondBSView::hintsFor(c.type)->title + "委托已提交"))
            << c.type << ": " << result;
        // The borrowing shows 190 although 196 standard bonds stand behind it: the figure is a
        // whole multiple of ten.
        EXPECT_EQ(most, c.most) << c.type;
        form->removeFromSuperview();
    }
    // Lent 10000, borrowed 10000, paid 50 × 100.300 for the put-back.
    EXPECT_EQ(customer().mainFund().cash.at("0").available, cashBefore + 5015000);
    EXPECT_EQ(bonds().standardUsed("A112233445"), 100);
    // The 196 there at the start plus 98 for the 100 bonds newly pledged; 100 of the 294 are in
    // use by the borrowing.
    EXPECT_EQ(bonds().standardBalance("A112233445"), 294);
    EXPECT_EQ(held("019666"), 200);
    EXPECT_EQ(held("113050"), 0);
    // The conversion gives 10000 / 10.00 = 1000 shares, which come on top of the 1000 held before
    // it.
    EXPECT_EQ(held("600100"), 2000);
    EXPECT_EQ(held("127021"), 0);
    EXPECT_EQ(rowsOf<StockBondZYKMXView>(), 1);
    // One lent and one borrowed, where the list was empty before the cases ran.
    EXPECT_EQ(rowsOf<StockBondWDQHGView>(true), 2);
    shot("stock-bond-repo-list");
    shown->removeFromSuperview();

    // What the books do not allow is refused in the counter's words.
    struct Refusal {
        // These rest on the books the cases above left behind. Borrowing 200 fails because 294 -
        // 100 = 194 standard bonds are free, and taking out 250 fails because the bonds are needed
        // behind the 100 in use.
        int type;
        const char* code;
        const char* quantity;
        const char* message;
    } refusals[] = {
        {0, "204001", "200", "错误提示:标准券可用数量不足"},
        {1, "131810", "15", "错误提示:回购数量必须是10的整数倍"},
        {2, "113050", "10", "错误提示:该债券不能质押入库"},
        {3, "019666", "310", "错误提示:质押库数量不足"},
        {3, "019666", "250", "错误提示:标准券已被回购占用"},
    };
    for (const auto& r : refusals) {
        auto form = open(r.type);
        // The title in front of the message shows that the order passed the form's checks and its
        // confirmation, and that the refusal is the answer to the submit.
        EXPECT_EQ(order(*form, r.code, r.quantity), r.message) << r.type << " " << r.code;
        form->removeFromSuperview();
    }
}
