// The share-transfer market against the demo counter: the menu and the
// title bar's stepping through the seven pages, the order form's six types
// with their requests and effects, its input rules and checks, and the
// quote list answering a quote with a prefilled deal-confirm form.
#include "StockOnFirmsim.h"
#include "gfx/Text.h"
#include "trade/framework/KTRichTitleBar.h"
#include "trade/framework/KTUIStockbsOrderView.h"
#include "trade/framework/TradePageRegistry.h"
#include "trade/framework/UICustomPicker.h"
#include "trade/stock/StockTransferBSView.h"
#include "trade/stock/StockTransferHomeView.h"
#include "trade/stock/StockTradePages.h"
#include "trade/stock/StockTransferRecordUIView.h"
#include "trade/support/FakeTradeNetwork.h"
#include "trade/support/RecordSetBuilder.h"
#include "ui/ActionSheet.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

// The account that transfer orders go out on. A form opens on "0011223344" and changes to this one
// when the information of a transfer stock arrives.
constexpr const char* kTransferAccount = "0611223344";

// The fixture puts the market's menu in the window, and the pages open as subviews of it. The
// helpers look up the current page each time, because stepping, switching or answering a quote
// destroys the page before it; a reference from openForm() or openList() is good only until then.
class ShareTransferTest : public stocktest::StockOnFirmsim {
protected:
    std::shared_ptr<StockTransferHomeView> home;

    void SetUp() override {
        StockOnFirmsim::SetUp();
        home = ui::View::create<StockTransferHomeView>(pageFrame, 0);
        phone.window->addSubview(home);
        phone.window->layoutIfNeeded();
    }
    // The page on top of the menu (the menu's own list aside).
    StockTransferBaseView* page() {
        // Later subviews lie on top, so the search runs from the back. The result is null while
        // only the menu's own list is there.
        for (auto it = home->subviews().rbegin(); it != home->subviews().rend(); ++it)
            if (auto* found = dynamic_cast<StockTransferBaseView*>(it->get())) return found;
        return nullptr;
    }
    // Types 0 to 5 open an order form. The check is an EXPECT because gtest's ASSERT macros need a
    // function returning void, and this one returns a reference.
    StockTransferBSView& openForm(int type) {
        home->menuSelected(type);
        phone.window->layoutIfNeeded();
        auto* form = dynamic_cast<StockTransferBSView*>(page());
        EXPECT_NE(form, nullptr);
        return *form;
    }
    // Opens a new list view and returns once rows have arrived, so callers can read records at
    // once. A list opened earlier does not stand in for it.
    StockTransferRecordUIView& openList() {
        home->menuSelected(StockTransferBaseView::kQuotePage);
        phone.window->layoutIfNeeded();
        auto* list = dynamic_cast<StockTransferRecordUIView*>(page());
        EXPECT_NE(list, nullptr);
        EXPECT_TRUE(waitFor([&] { return list->rowCount() > 0; }));
        return *list;
    }
    ui::Button* barButton(int tag) { return dynamic_cast<ui::Button*>(page()->titleBar().viewWithTag(tag)); }
    // Types through the driver into the focused field, so the field's input rules and lookups run.
    // Tests that only need a value in place use setText() instead.
    void type(ui::TextField& field, const std::string& text) {
        field.becomeFirstResponder();
        ASSERT_TRUE(phone.driver->type(text));
    }
    // Fills a form for a stock and waits for its information.
    void fill(StockTransferBSView& form, const std::string& code, const std::string& price, const std::string& qty) {
        type(form.scodeTextField(), code);
        // The stock's name is empty until the information has come, which makes it the sign that
        // the reply was drawn.
        ASSERT_TRUE(waitFor([&] { return !form.snameResult().text().empty(); })) << code;
        // The reply can bring a price of its own, such as 8.35 for 430518, so the test's price
        // goes in after it.
        form.priceField().setText(price);
        form.volumeField().setText(qty);
    }
    // Submits through the confirmation; the result alert's title and text.
    std::pair<std::string, std::string> submit(StockTransferBSView& form) {
        // Without this, an older alert could be taken for the confirmation or for the result.
        modals.clear();
        form.actionOK();
        // An input check that fails raises an alert with another tag. The marker returned then
        // shows up in the caller's comparison as a missing confirmation.
        if (!modals.top() || modals.top()->tag() != StockTransferBSView::kConfirmTag) return {"<no confirmation>", ""};
        modals.press("确定");
        // The confirmation may still be on top when the order goes out, so the result is
        // recognised as an alert with a different tag.
        if (!waitFor([&] { return modals.top() && modals.top()->tag() != StockTransferBSView::kConfirmTag; }))
            return {"<no result>", ""};
        // Title and text are copied before the press, which closes the alert they come from.
        auto result = std::make_pair(modals.top()->title(), modals.top()->message());
        modals.press(0);
        return result;
    }
    // Reads the first fund account under key "0". Amounts are in thousandths: 8400 yuan is
    // 8400000. Any name other than "available" returns the frozen amount.
    firmsim::counter::Money cash(const char* field) {
        const auto c = customer();
        const auto& yuan = c.fundAccounts[0].cash.at("0");
        return std::string(field) == "available" ? yuan.available : yuan.frozen;
    }
    // A stock without a position counts as 0. The pointer leads into the local copy of the
    // customer, so only the quantity leaves the function.
    std::int64_t held(const std::string& code) {
        const auto c = customer();
        const auto* p = position(c, code);
        return p ? p->quantity : 0;
    }
};

TEST_F(ShareTransferTest, MenuTitleBarAndStepping) {
    // The trade menu's entry builds the market's menu.
    RegisterStockTradePages();
    // The pages have to be registered before the registry can make one by name. The type of the
    // result is checked, since the registry hands back a general view.
    const auto entry = TradePageRegistry::make(SubViewMethod("StockTransferHomeView", "initWithFrame:bsView:", {0}),
                                               pageFrame);
    EXPECT_NE(dynamic_cast<StockTransferHomeView*>(entry.get()), nullptr);

    // The order of the items is the numbering of the pages: menuSelected() takes the index, from 0
    // for the first entry to 6 for the quote list.
    EXPECT_EQ(home->tableView().items(),
              (std::vector<std::string>{"意向买入", "意向卖出", "定价买入", "定价卖出", "成交确认买入", "成交确认卖出",
                                        "意向行情查询"}));
    shot("share-transfer-menu");
    home->menuSelected(-1);
    EXPECT_EQ(page(), nullptr);

    // Each arrow opens the next page in the ring, in the same place; the
    // page it leaves is gone.
    struct Step {
        int from;
        int button;
        int to;
    };
    // The seven pages form a ring, so the ends matter most: back from 0 leads to 6 and forward
    // from 6 leads to 0. The step from 5 to 6 also crosses from an order form to the quote list.
    const Step steps[] = {
        {0, StockTransferBaseView::kPrevTag, 6},
        {6, StockTransferBaseView::kNextTag, 0},
        {5, StockTransferBaseView::kNextTag, 6},
        {3, StockTransferBaseView::kPrevTag, 2},
        {1, StockTransferBaseView::kNextTag, 2},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.from);
        home->menuSelected(s.from);
        phone.window->layoutIfNeeded();
        // A weak pointer watches the page without keeping it alive. If anything still owned the
        // page after the tap, the expiry check would fail.
        std::weak_ptr<ui::View> left = page()->sharedFromThis();
        ASSERT_TRUE(phone.driver->tap(barButton(s.button)));
        phone.window->layoutIfNeeded();
        EXPECT_TRUE(left.expired());
        ASSERT_NE(page(), nullptr);
        EXPECT_EQ(page()->bsView(), s.to);
        EXPECT_EQ(page()->frame(), (gfx::Rect{0, 0, 320, 370}));
        EXPECT_EQ(s.to == 6, dynamic_cast<StockTransferRecordUIView*>(page()) != nullptr);
        auto* title = dynamic_cast<ui::Label*>(page()->titleBar().viewWithTag(StockTransferBaseView::kTitleLabelTag));
        EXPECT_EQ(title->text(), StockTransferBaseView::titleOf(s.to));
        // The arrows stand beside the title's text.
        EXPECT_LT(barButton(StockTransferBaseView::kPrevTag)->frame().maxX(), 160);
        // 160 is the middle of the 320 wide page: the back arrow ends before it and the forward
        // arrow starts after it.
        EXPECT_GT(barButton(StockTransferBaseView::kNextTag)->frame().x(), 160);
        // Clears every page off the menu, since page() finds the next one until none is left. The
        // following step then starts from the bare menu.
        for (auto* p = page(); p; p = page()) p->removeFromSuperview();
    }

    // "切换" puts a fresh menu in the page's place, nothing chosen on it.
    auto& form = openForm(4);
    // The tap below destroys the form, so the reference to it must not be used afterwards; only
    // this weak pointer may be asked.
    std::weak_ptr<ui::View> left = form.sharedFromThis();
    ASSERT_TRUE(phone.driver->tap(barButton(StockTransferBaseView::kSwitchTag)));
    EXPECT_TRUE(left.expired());
    auto* menu = dynamic_cast<StockTransferHomeView*>(home->subviews().back().get());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->frame(), (gfx::Rect{0, 0, 320, 370}));
    // A row still selected from the earlier choice would show that the old menu was reused.
    EXPECT_FALSE(menu->tableView().tableView().indexPathForSelectedRow().has_value());
}

TEST_F(ShareTransferTest, TheTitleArrowsKeepOneFingerSizedPlaceOnEveryPage) {
    // The first page sets the measure, and every later page has to put its arrows in exactly the
    // same frames, whatever the length of its title.
    std::optional<gfx::Rect> firstPrev, firstNext;
    for (int bsView = 0; bsView < StockTransferBaseView::kPageCount; ++bsView) {
        SCOPED_TRACE(bsView);
        home->menuSelected(bsView);
        phone.window->layoutIfNeeded();
        const gfx::Rect prev = barButton(StockTransferBaseView::kPrevTag)->frame();
        const gfx::Rect next = barButton(StockTransferBaseView::kNextTag)->frame();
        for (const auto& arrow : {prev, next}) {
            EXPECT_GE(arrow.width(), 30);
            EXPECT_GE(arrow.height(), 30);
        }
        if (!firstPrev) {
            firstPrev = prev;
            firstNext = next;
        }
        EXPECT_EQ(prev, *firstPrev) << "a tap where the arrow was still hits it";
        EXPECT_EQ(next, *firstNext);
        // Neither covers the title's text.
        auto* title = dynamic_cast<ui::Label*>(page()->titleBar().viewWithTag(StockTransferBaseView::kTitleLabelTag));
        // The label can be wider than its text, so the text's own edges are worked out from the
        // measured width. A text 100 wide around a centre of 160 would reach from 110 to 210, and
        // the arrows must stay outside that.
        const double text = gfx::measureText(title->text(), title->font()).width;
        const double center = title->frame().x() + title->frame().width() / 2;
        EXPECT_LE(prev.maxX(), center - text / 2);
        EXPECT_GE(next.x(), center + text / 2);
        if (bsView == 0 || bsView == 4) shot("share-transfer-arrows-" + std::to_string(bsView));
        for (auto* p = page(); p; p = page()) p->removeFromSuperview();
    }
}

TEST_F(ShareTransferTest, TheAgreementNumberFieldStaysInsideTheForm) {
    // Only the two deal-confirm types have an agreement number field. It shares its row with the
    // seat field, so it has to start to the right of that, keep a width of 90 and end 4 short of
    // the form's edge.
    for (int type : {4, 5}) {
        auto& form = openForm(type);
        ASSERT_NE(form.orderTextField(), nullptr);
        const gfx::Rect field = form.orderTextField()->frame();
        EXPECT_LE(field.maxX(), form.bounds().width() - 4) << type;
        EXPECT_GE(field.width(), 90) << type;
        EXPECT_GE(field.x(), form.seatTextField()->frame().maxX()) << type;
        form.removeFromSuperview();
    }
}

TEST_F(ShareTransferTest, RowsOfEachOrderType) {
    struct Case {
        int type;
        int rows;
        bool funds, picker, seat;
        const char* priceLabel;
        const char* maxLabel;
    };
    // Even types buy and show the funds row; odd types sell and have the position picker instead.
    // That gives 7 rows against 6, and the deal-confirm types 4 and 5 add one more for seat and
    // agreement number, 8 against 7.
    const Case cases[] = {
        {0, 7, true, false, false, "买入价格:", "最大可买:"},  {1, 6, false, true, false, "卖出价格:", "最大可卖:"},
        {2, 7, true, false, false, "买入价格:", "最大可买:"},  {3, 6, false, true, false, "卖出价格:", "最大可卖:"},
        {4, 8, true, false, true, "买入价格:", "最大可买:"},   {5, 7, false, true, true, "卖出价格:", "最大可卖:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto& form = openForm(c.type);
        EXPECT_EQ(form.rowCount(), c.rows);
        // The flag counts up from the letter E: type 0 gives "1E" and type 5 gives "1J".
        EXPECT_EQ(form.GetOrderType(), std::string("1") + char('E' + c.type));
        // The fund label exists on every form, so its place in the view tree decides. The picker
        // button and the seat field are null where they are not used.
        EXPECT_EQ(form.fundLabel().superview() != nullptr, c.funds);
        EXPECT_EQ(form.ccButton() != nullptr, c.picker);
        EXPECT_EQ(form.seatTextField() != nullptr, c.seat);
        EXPECT_EQ(form.rowLabel(3).text(), c.priceLabel);
        // The funds row of a buy form stands above the maximum and moves it from row 4 to row 5.
        EXPECT_EQ(form.rowLabel(c.funds ? 5 : 4).text(), c.maxLabel);
        EXPECT_EQ(form.okButton().currentTitle(), StockTransferBaseView::titleOf(c.type));
        EXPECT_EQ(form.accountBox().currentTitle(), "深A 0011223344  ");
        if (c.type >= 4) shot("share-transfer-confirm-" + std::to_string(c.type));
        form.removeFromSuperview();
    }
}

// The six types in a customer's order: a deal confirmation buys shares from
// a quote, which the sells then use.
TEST_F(ShareTransferTest, EachOrderTypeSendsItsRequestAndChangesTheBooks) {
    struct Case {
        int type;
        const char* code;
        const char* price;
        const char* qty;
        const char* seat;
        const char* promiseno;
        std::function<void()> check;
    };
    // Shares bought before today can be sold.
    books->with([](firmsim::counter::Counter& c) {
        // Gives the customer 1000 shares to begin with, so the sells do not depend on what is
        // bought during the test.
        c.customers().front().positions.push_back(
            {kTransferAccount, firmsim::counter::kMarketTransferA, "430518", "星河数据", 1000, 1000, 8000});
    });
    const auto before = cash("available");
    // The cases run against the same books, so their order counts. The holding goes from 1000 to
    // 2000 with the first buy, stays there through the intention quotes, and falls to 1700 and
    // then 1500 with the sells. The first buy costs 8.4 × 1000 = 8400 yuan, which is 8400000 in
    // the books.
    const Case cases[] = {
        {4, "430518", "8.4", "1000", "000128", "100001",
         [&] {
             EXPECT_EQ(held("430518"), 2000);
             EXPECT_EQ(cash("available"), before - 8400000);
         }},
        {0, "831206", "11.5", "500", "", "", [&] { EXPECT_EQ(cash("available"), before - 8400000); }},
        {1, "430518", "8.6", "100", "", "", [&] { EXPECT_EQ(held("430518"), 2000); }},
        // A fixed-price buy under every sell quote waits, holding its cash.
        {2, "430518", "8", "200", "", "", [&] { EXPECT_EQ(cash("frozen"), 1600000); }},
        // A fixed-price sell meets the 8.30 buy quote.
        {3, "430518", "8.3", "300", "", "", [&] { EXPECT_EQ(held("430518"), 1700); }},
        {5, "430518", "8.3", "200", "000219", "100002", [&] { EXPECT_EQ(held("430518"), 1500); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto& form = openForm(c.type);
        fill(form, c.code, c.price, c.qty);
        // The seat and agreement number fields are null on types 0 to 3, so they are filled only
        // where they exist.
        if (form.seatTextField()) {
            form.seatTextField()->setText(c.seat);
            form.orderTextField()->setText(c.promiseno);
        }
        EXPECT_EQ(form.getSelectedAccountName(), kTransferAccount);
        form.actionOK();
        ASSERT_NE(modals.top(), nullptr);
        EXPECT_EQ(modals.top()->title(), "委托提示");
        const std::string title = StockTransferBaseView::titleOf(c.type);
        // The price is expected in the counter's money format, not as typed. The text is put
        // together before the order goes out, because success empties the form and the stock's
        // name with it.
        std::string confirm = "操作类别:" + title + "\n股票代码:" + c.code + "\n股票名称:" +
                              form.snameResult().text() + "\n委托价格:" + firmsim::counter::formatMoney(
                                  *firmsim::counter::parseMoney(c.price)) +
                              "\n委托数量:" + c.qty + "\n";
        if (c.type >= 4) confirm += std::string("对方席位:") + c.seat + "\n约定号:" + c.promiseno + "\n";
        EXPECT_EQ(modals.top()->message(), confirm);
        // Cancelling keeps the inputs, so submit() can raise the same confirmation again from the
        // same form.
        modals.press("取消");
        const auto [resultTitle, result] = submit(form);
        EXPECT_EQ(resultTitle, "温馨提示");
        EXPECT_TRUE(result.starts_with("委托已提交,委托序号为")) << result;
        // The emptied code field is the mark of a successful order; a refusal keeps what was
        // typed.
        EXPECT_EQ(form.scodeTextField().text(), "");
        EXPECT_EQ(sent("500", "111", "bsflag"), form.GetOrderType());
        EXPECT_EQ(sent("500", "111", "secuid"), kTransferAccount);
        EXPECT_EQ(sent("500", "111", "market"), "6");
        EXPECT_EQ(sent("500", "111", "qty"), c.qty);
        // On the other types the field must be missing from the request altogether; an empty value
        // would not match "<absent>".
        EXPECT_EQ(sent("500", "111", "promiseno"), c.type >= 4 ? c.promiseno : "<absent>");
        EXPECT_EQ(sent("500", "111", "targetseat"), c.type >= 4 ? c.seat : "<absent>");
        EXPECT_NE(sent("500", "111", "ordertime"), "<absent>");
        c.check();
        form.removeFromSuperview();
    }
    // Prices go out with the stock's two decimals.
    EXPECT_EQ(readable("500", "111")[0].envelope.value("price"), "8.40");
    // The intention quotes joined the list under the firm's seat.
    auto& list = openList();
    // The four quotes the list starts with and the two intention quotes of types 0 and 1. The
    // fixed-price buy that waits at 8 does not appear here.
    ASSERT_EQ(list.rowCount(), 6);
    EXPECT_EQ(list.record(1).at("orderqty"), "2500");
    EXPECT_EQ(list.record(4).at("bsflag"), "1E");
    EXPECT_EQ(list.record(4).at("seat"), "000699");
    EXPECT_EQ(list.record(5).at("orderprice"), "8.60");
}

TEST_F(ShareTransferTest, ChecksRefusalsAndTheCountersNo) {
    auto& form = openForm(5);
    struct Case {
        const char* code;
        const char* qty;
        const char* price;
        const char* seat;
        const char* promiseno;
        const char* message;
    };
    // Each case has exactly one bad input, so the message can only come from that one. "000" is
    // refused as a wrong quantity and not as a missing one, while a price of "0" gets the text for
    // a missing price. The quantity and price messages carry the page's title.
    const Case cases[] = {
        {"", "100", "8.3", "1", "1", "请输入股票代码"},
        {"43051", "100", "8.3", "1", "1", "股票代码有误"},
        {"430518", "", "8.3", "1", "1", "请输入成交确认卖出数量"},
        {"430518", "000", "8.3", "1", "1", "成交确认卖出数量有误"},
        {"430518", "100", "0", "1", "1", "请输入成交确认卖出价格"},
        {"430518", "100", "8.3", "", "1", "请输入对方席位"},
        {"430518", "100", "8.3", "1", "", "请输入约定号"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        modals.clear();
        form.scodeTextField().setText(c.code);
        form.volumeField().setText(c.qty);
        form.priceField().setText(c.price);
        form.seatTextField()->setText(c.seat);
        form.orderTextField()->setText(c.promiseno);
        form.actionOK();
        ASSERT_NE(modals.top(), nullptr);
        EXPECT_EQ(modals.top()->title(), "温馨提示");
        EXPECT_EQ(modals.top()->message(), c.message);
        EXPECT_EQ(modals.top()->buttons(), std::vector<std::string>{"关闭"});
        modals.press(0);
    }
    // All seven refusals happen on the phone; no order reached the counter.
    EXPECT_EQ(answered("500", "111"), 0);

    // The counter's refusal shows under "错误提示" and keeps every input.
    form.setStockCode("430518");
    ASSERT_TRUE(waitFor([&] { return !form.snameResult().text().empty(); }));
    // These go in once the stock's information is there, so the inputs are complete and valid on
    // the phone. Only the agreement number 999999 is unknown to the counter, and the refusal must
    // come from there.
    form.volumeField().setText("100");
    form.priceField().setText("8.30");
    form.seatTextField()->setText("000219");
    form.orderTextField()->setText("999999");
    const auto [title, message] = submit(form);
    EXPECT_EQ(title, "错误提示");
    EXPECT_EQ(message, "约定号不存在");
    EXPECT_EQ(form.orderTextField()->text(), "999999");
    EXPECT_EQ(form.volumeField().text(), "100");
}

TEST_F(ShareTransferTest, CodeEntryInputRulesAndMaximum) {
    auto& form = openForm(4);
    // Filled first, so that the emptying by the tap below can be seen.
    form.seatTextField()->setText("000128");
    form.orderTextField()->setText("100001");
    // Tapping the code field empties the whole form.
    ASSERT_TRUE(phone.driver->tap(&form.scodeTextField()));
    EXPECT_EQ(form.seatTextField()->text(), "");
    EXPECT_EQ(form.orderTextField()->text(), "");
    ASSERT_TRUE(phone.driver->type("43051"));
    // Five digits ask for nothing; the sixth sends the request.
    EXPECT_EQ(answered("500", "4"), 0);
    ASSERT_TRUE(phone.driver->type("8"));
    ASSERT_TRUE(waitFor([&] { return form.snameResult().text() == "星河数据"; }));
    EXPECT_EQ(sent("500", "4", "bsflag"), "0B");
    EXPECT_EQ(form.priceField().text(), "8.35");
    // 100000.00 at 8.35 would pay for 11976 shares, and the maximum shown is that cut down to
    // whole hundreds.
    EXPECT_EQ(form.maxLabel().text(), "11900 股");
    EXPECT_EQ(form.fundLabel().text(), "100000.00");
    EXPECT_EQ(form.getSelectedAccountName(), kTransferAccount);
    EXPECT_EQ(form.orderPanel().levelPrice(4), "8.40"); // the best ask: the fixed-price sell quote
    // The complete code gives up the keyboard without a press of the Done key.
    EXPECT_FALSE(form.scodeTextField().isFirstResponder());
    shot("share-transfer-form");
    // Deleting a digit clears what the code brought.
    form.scodeTextField().becomeFirstResponder();
    // Puts six digits into the focused field, so that one backspace leaves five. An incomplete
    // code must not keep the name, price and maximum of the stock it stood for.
    form.scodeTextField().setText("430518");
    ASSERT_TRUE(phone.driver->backspace());
    EXPECT_EQ(form.snameResult().text(), "");
    EXPECT_EQ(form.priceField().text(), "");
    EXPECT_EQ(form.maxLabel().text(), "");

    // Price typing: whole-text rules, decimals from the reply (3 before it).
    struct Case {
        int decimals;
        const char* typed;
        const char* shown;
    };
    // With 0 decimals the limit is 3, so "1.2345" stops at "1.234"; with 2, "1.234" stops at
    // "1.23". A leading point gets a zero before it. In "1.2.3" the second point is refused but
    // the 3 after it still goes in.
    const Case cases[] = {{0, ".", "0."}, {0, "1.2345", "1.234"}, {2, "1.234", "1.23"}, {2, "1.2.3", "1.23"},
                          {2, "a5", "5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Set by hand in place of a reply, so both limits can be tried on one form.
        form.m_nDeciLen = c.decimals;
        form.priceField().setText("");
        type(form.priceField(), c.typed);
        EXPECT_EQ(form.priceField().text(), c.shown);
    }
    form.volumeField().setText("");
    type(form.volumeField(), "1a2");
    EXPECT_EQ(form.volumeField().text(), "12");

    // The Done key on a buy price asks for the maximum at it, once per price.
    form.setStockCode("430518");
    ASSERT_TRUE(waitFor([&] { return !form.snameResult().text().empty(); }));
    form.priceField().setText("");
    type(form.priceField(), "10");
    EXPECT_EQ(form.frame().y(), -60); // raised above the keyboard
    ASSERT_TRUE(phone.driver->pressReturn());
    EXPECT_EQ(form.frame().y(), 0);
    // 100000.00 at the typed price of 10 pays for 10000 shares, in place of the maximum that came
    // with the stock's own price.
    ASSERT_TRUE(waitFor([&] { return form.maxLabel().text() == "10000 股"; }));
    EXPECT_EQ(sent("500", "181", "price"), "10.00");
    EXPECT_EQ(sent("500", "181", "market"), "6");
    form.priceField().becomeFirstResponder();
    ASSERT_TRUE(phone.driver->pressReturn());
    // Waits until nothing is left to run, so a second request would already be in the count below.
    // The price is unchanged, and the count stays at 1.
    ASSERT_TRUE(testsupport::waitForIdle());
    EXPECT_EQ(answered("500", "181"), 1);
}

// An answer asked for a code the customer has since emptied (a tap on the
// code field empties the form) draws nothing: neither the stock's
// information nor a maximum.
TEST_F(ShareTransferTest, AnAnswerForACodeThatWentIsNotDrawn) {
    auto& form = openForm(0);
    // Holds each request until the test replies to it, which lets the code be emptied between the
    // request and its answer, an order that cannot be relied on with a real server.
    tradetest::FakeTradeNetwork net;
    auto emptyCode = [&] {
        ASSERT_TRUE(phone.driver->tap(&form.scodeTextField()));
        ASSERT_EQ(form.scodeTextField().text(), "");
    };
    form.setStockCode("430518");
    ASSERT_TRUE(net.isPending(StockTransferBSView::kStockInfoKey));
    emptyCode();
    // The reply is complete and would fill the name, price and maximum if it were drawn, so empty
    // fields show that it was dropped.
    ASSERT_TRUE(net.reply(StockTransferBSView::kStockInfoKey,
                          {tradetest::recordSet({"market:int", "stkname", "price", "num", "fundavl", "precision:int"},
                                                {{"6", "星河数据", "8.35", "11900", "100000.00", "2"}})}));
    EXPECT_EQ(form.snameResult().text(), "");
    EXPECT_EQ(form.priceField().text(), "");
    EXPECT_EQ(form.maxLabel().text(), "");

    form.scodeTextField().setText("430518");
    form.priceField().setText("10");
    // The Done key acts on the focused field, and the price is what makes it ask for the maximum.
    form.priceField().becomeFirstResponder();
    ASSERT_TRUE(phone.driver->pressReturn());
    ASSERT_TRUE(net.isPending(StockTransferBSView::kMaxBuyKey));
    emptyCode();
    ASSERT_TRUE(net.reply(StockTransferBSView::kMaxBuyKey, {tradetest::recordSet({"maxstkqty"}, {{"10000"}})}));
    EXPECT_EQ(form.maxLabel().text(), "");
}

TEST_F(ShareTransferTest, SellFormFromThePositionPicker) {
    auto& form = openForm(1);
    ASSERT_TRUE(phone.driver->tap(form.ccButton()));
    // The picker opens only when the positions have arrived, as an alert whose content is a view.
    ASSERT_TRUE(waitFor([&] { return modals.top() && modals.top()->template content<ui::View>(); }));
    auto* picker = phone.driver->find<UICustomPicker>();
    ASSERT_NE(picker, nullptr);
    ASSERT_FALSE(form.ccInfo.empty());
    shot("share-transfer-picker");
    // The first position: 600100 on the Shanghai account, 1000 held.
    form.ccPickerOK();
    ASSERT_TRUE(waitFor([&] { return form.snameResult().text() == "华辰科技"; }));
    // A sell form asks with function "5" and flag "0S", where a buy form uses "4" and "0B".
    EXPECT_EQ(sent("500", "5", "bsflag"), "0S");
    // The account follows the position that was picked, not the one the form opened on.
    EXPECT_EQ(form.getSelectedAccountName(), "A112233445");
    EXPECT_EQ(form.maxLabel().text(), "1000 股");
    // Another account asks for its own maximum.
    form.valueChange(0);
    ASSERT_TRUE(waitForAnswer([&] { return answered("500", "182") == 1; }));
    // Account 0 does not hold this stock, so the maximum falls from 1000 to 0 when its own answer
    // arrives.
    ASSERT_TRUE(waitFor([&] { return form.maxLabel().text() == "0 股"; }));
    EXPECT_EQ(sent("500", "182", "secuid"), "0011223344");
}

TEST_F(ShareTransferTest, QuoteListAnswersAQuoteWithAPrefilledForm) {
    auto& list = openList();
    ASSERT_EQ(list.rowCount(), 4);
    EXPECT_EQ(sent("500", "130", "qryrec"), "9999");
    const auto& titles = list.table().titleBar().titles();
    EXPECT_EQ(titles, (std::vector<std::string>{"报价类别", "报价价格", "报价数量", "席位号", "约定号", "股东代码",
                                                "可用数量"}));
    // The stock's name stands in the locked column, which has a title bar of its own and is
    // therefore missing from the titles above.
    EXPECT_EQ(list.table().lockTitleBar()->titles(), (std::vector<std::string>{"证券名称"}));
    shot("share-transfer-quotes");

    // Which answer each quote offers; "取消" leaves the list as it was.
    struct Case {
        int row;
        const char* bsflag;
        const char* offer;
    };
    const Case cases[] = {{0, "1H", "成交确认买入"}, {1, "1G", "成交确认卖出"}, {2, "1F", "成交确认卖出"},
                          {3, "1E", "成交确认买入"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(list.record(c.row).at("bsflag"), c.bsflag);
        list.rowSelected(c.row);
        ASSERT_NE(modals.top(), nullptr);
        EXPECT_EQ(modals.top()->buttons(), (std::vector<std::string>{c.offer, "取消"}));
        modals.press("取消");
        // Comparing addresses shows that the very same list is still there and was not replaced by
        // an equal one.
        EXPECT_EQ(page(), &list);
    }
    EXPECT_TRUE(StockTransferRecordUIView::answeredByBuy("1E"));
    for (const char* flag : {"1F", "1G", "1I", "1J"}) EXPECT_FALSE(StockTransferRecordUIView::answeredByBuy(flag));

    // Answering the fixed-price sell quote opens the deal-confirm buy form.
    std::weak_ptr<ui::View> left = list.sharedFromThis();
    list.rowSelected(0);
    ASSERT_TRUE(modals.press("成交确认买入"));
    // The list goes away as the form opens, so its reference is dead from here on; that is why a
    // new list is opened further down.
    EXPECT_TRUE(left.expired());
    auto* form = dynamic_cast<StockTransferBSView*>(page());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->bsView(), 4);
    // Price, seat and agreement number come from the quote and are there before the stock's
    // information has been waited for.
    EXPECT_EQ(form->priceField().text(), "8.40");
    EXPECT_EQ(form->seatTextField()->text(), "000128");
    EXPECT_EQ(form->orderTextField()->text(), "100001");
    ASSERT_TRUE(waitFor([&] { return form->snameResult().text() == "星河数据"; }));
    // The information has arrived by now, and its own price must not replace the quote's: the form
    // keeps 8.40 and not 8.35.
    EXPECT_EQ(form->priceField().text(), "8.40");
    form->volumeField().setText("100");
    phone.window->layoutIfNeeded();
    shot("share-transfer-answer");
    const auto [title, message] = submit(*form);
    EXPECT_EQ(title, "温馨提示");
    EXPECT_EQ(sent("500", "111", "promiseno"), "100001");
    EXPECT_EQ(sent("500", "111", "targetseat"), "000128");
    // This test adds no shares beforehand, so the holding is exactly the 100 just bought.
    EXPECT_EQ(held("430518"), 100);

    // A list made again shows the quote with what is left of it.
    form->removeFromSuperview();
    auto& again = openList();
    EXPECT_EQ(again.record(0).at("orderqty"), "4900");
}

} // namespace
