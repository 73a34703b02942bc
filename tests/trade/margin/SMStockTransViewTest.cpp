// Collateral transfer against the demo margin account: shares moved into
// the credit account and back, the accounts each request names, the
// direction list and the checks.
#include "MarginOnFirmsim.h"

#include "trade/framework/MenuListView.h"
#include "trade/margin/SMStockTransView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

using margintest::MarginOnFirmsim;

// Moves shares between the customer's ordinary and credit accounts and checks both holdings at the
// counter. One form is built for each test and shared by the helpers, so the direction chosen and
// the accounts selected carry over from one transfer to the next within a test. The form works out
// its maximum from the account the shares leave, but its orders name the credit account in both
// directions.
class SMStockTransViewTest : public MarginOnFirmsim {
protected:
    std::shared_ptr<SMStockTransView> form;
    void SetUp() override {
        MarginOnFirmsim::SetUp();
        form = std::make_shared<SMStockTransView>(pageFrame, 0);
        phone.window->addSubview(form);
        phone.window->layoutIfNeeded();
    }
    // The form leaves the window and is released before the base class tears down what it was
    // attached to. The null check covers a set-up that stopped before the form was made.
    void TearDown() override {
        if (form) form->removeFromSuperview();
        form.reset();
        MarginOnFirmsim::TearDown();
    }
    void typeCode(const std::string& code) {
        form->m_stockCodeField().becomeFirstResponder();
        ASSERT_TRUE(phone.driver->type(code));
        ASSERT_TRUE(waitFor([&] { return !form->m_stockNameLabel().text().empty(); }));
    }
    // A button without a title reads as an empty string.
    static std::string title(ui::Button& button) { return button.titleForState(ui::ControlState::Normal).value_or(""); }
    // Matches account and code together, since both accounts can hold the same stock. No such
    // position counts as 0, so a holding that was moved out entirely reads as 0 whether or not its
    // row remains.
    std::int64_t held(const std::string& secuid, const std::string& code) {
        const auto c = marginCustomer();
        for (const auto& p : c.positions)
            if (p.secuid == secuid && p.stkcode == code) return p.quantity;
        return 0;
    }
    // Carries a transfer through to the counter's acceptance, so callers can read the holdings
    // straight after it. The code and direction must already be set.
    void transfer(const std::string& quantity) {
        form->m_stockVolumnField().setText(quantity);
        modals.clear();
        form->verifyInput();
        ASSERT_TRUE(modals.press("股份划转"));
        ASSERT_TRUE(waitForAlert("委托已提交,委托序号为"));
    }
};

TEST_F(SMStockTransViewTest, MovesSharesIntoTheCreditAccountAndBack) {
    EXPECT_EQ(form->getFieldCount(), 8);
    EXPECT_EQ(title(form->m_transDirBtn()), "划入信用账户");
    EXPECT_EQ(title(form->m_funBtn()), "划转下单");
    // The picker button exists but is not placed in any view, so this form does not show it.
    EXPECT_EQ(form->ccButton()->superview(), nullptr);
    typeCode("600100");
    // Side and creditflag change with the direction: "0s" and "0" move shares in, "0t" and "1"
    // move them out.
    EXPECT_EQ(sent("500", "4", "bsflag"), "0s");
    EXPECT_EQ(sent("500", "4", "creditflag"), "0");
    // The accounts follow the stock's market; the maximum is what the
    // ordinary account holds, without a space before the unit.
    EXPECT_EQ(form->getSelectedAccountNameByType(1), "E055667788");
    EXPECT_EQ(form->getSelectedAccountNameByType(0), "A066778899");
    EXPECT_EQ(form->m_maxVolumnLabel().text(), "300股");
    form->m_stockVolumnField().setText("100");
    shot("margin-collateral-transfer-form");
    modals.clear();
    form->verifyInput();
    ASSERT_NE(modals.last(), nullptr);
    EXPECT_EQ(modals.last()->title(), "股份划转交易确认");
    EXPECT_EQ(modals.last()->message(), "操作类别:股份划转\n划转方向:划入信用账户\n信用股东:E055667788"
                                        "\n普通股东:A066778899\n证券代码:600100\n证券名称:华辰科技\n委托数量:100"
                                        "\n\n是否确认以上股份划转委托?");
    shot("margin-collateral-transfer");
    ASSERT_TRUE(modals.press("股份划转"));
    ASSERT_TRUE(waitForAlert("委托已提交,委托序号为"));
    EXPECT_EQ(sent("500", "6", "bsflag"), "0s");
    EXPECT_EQ(sent("500", "6", "creditflag"), "0");
    // The order names the credit account although the shares come from the ordinary one.
    EXPECT_EQ(sent("500", "6", "secuid"), "E055667788");
    // 300 less 100 leaves 200 in the ordinary account, and the credit account goes from 0 to 100.
    EXPECT_EQ(held("A066778899", "600100"), 200);
    EXPECT_EQ(held("E055667788", "600100"), 100);
    // Cleared: first accounts again, the direction kept.
    EXPECT_TRUE(form->stockCode().empty());
    EXPECT_TRUE(form->m_maxVolumnLabel().text().empty());
    EXPECT_EQ(form->getSelectedAccountNameByType(1), "0055667788");
    EXPECT_EQ(form->getSelectedAccountNameByType(0), "0066778899");

    // Out again: the maximum asks the credit account, the order still names it.
    typeCode("600100");
    // With a complete code in the field, a change of direction asks the counter for the maximum
    // again.
    form->chooseDirection(1);
    // Waits for the exact text, because the label may still show the ordinary account's figure
    // until the reply arrives.
    ASSERT_TRUE(waitFor([&] { return form->m_maxVolumnLabel().text() == "100股"; }));
    EXPECT_EQ(sent("500", "181", "secuid"), "E055667788");
    EXPECT_EQ(sent("500", "181", "market"), "1");
    EXPECT_EQ(sent("500", "181", "bsflag"), "0t");
    transfer("100");
    EXPECT_EQ(sent("500", "6", "bsflag"), "0t");
    EXPECT_EQ(sent("500", "6", "creditflag"), "1");
    EXPECT_EQ(sent("500", "6", "secuid"), "E055667788");
    // The 100 shares are back: 200 plus 100 in the ordinary account, none in the credit account.
    EXPECT_EQ(held("A066778899", "600100"), 300);
    EXPECT_EQ(held("E055667788", "600100"), 0);
    EXPECT_EQ(form->transferOut(), 1);
}

TEST_F(SMStockTransViewTest, DirectionListAndChecks) {
    form->showTransDirList();
    ASSERT_NE(modals.last(), nullptr);
    EXPECT_EQ(modals.last()->tag(), SMStockTransView::kDirectionSheetTag);
    ASSERT_NE(modals.last()->content<MenuListView>(), nullptr);
    shot("margin-collateral-direction");
    // Calls the list's handler directly in place of a tap; row 1 is the way out of the credit
    // account.
    form->menuSelected(1);
    EXPECT_EQ(form->transferOut(), 1);
    EXPECT_EQ(title(form->m_transDirBtn()), "划出信用账户");
    // The direction shown, an unknown one, or a short code: nothing is asked.
    const int asked = answered("500", "181");
    form->chooseDirection(1);
    form->chooseDirection(5);
    EXPECT_EQ(form->transferOut(), 1);
    form->m_stockCodeField().setText("60010");
    // The direction still changes with a five-digit code; it is only the query that is held back.
    form->chooseDirection(0);
    EXPECT_EQ(title(form->m_transDirBtn()), "划入信用账户");
    EXPECT_EQ(answered("500", "181"), asked);
    struct Case {
        const char* code;
        const char* quantity;
        const char* message;
    };
    // There is no price row, as a transfer has no price. The second row has a valid quantity, so
    // its message can come from the code alone; "0" and an empty quantity are treated alike.
    for (const Case& c : {Case{"", "", "请输入证券代码"}, Case{"60010", "100", "输入的证券代码有误"},
                          Case{"600100", "0", "请输入委托数量"}, Case{"600100", "", "请输入委托数量"}}) {
        form->m_stockCodeField().setText(c.code);
        form->m_stockVolumnField().setText(c.quantity);
        modals.clear();
        form->verifyInput();
        ASSERT_NE(modals.last(), nullptr) << c.message;
        EXPECT_EQ(modals.last()->title(), "温馨提示");
        EXPECT_EQ(modals.last()->message(), c.message);
        modals.press(0);
    }
}

// More than the source holds is refused by the counter; nothing moves.
TEST_F(SMStockTransViewTest, MovingMoreThanHeldIsRefused) {
    typeCode("600100");
    // 400 is more than the 300 held in the ordinary account. The form still offers the
    // confirmation and leaves the refusal to the counter.
    form->m_stockVolumnField().setText("400");
    form->verifyInput();
    ASSERT_TRUE(modals.press("股份划转"));
    ASSERT_TRUE(waitFor([&] { return modals.last() && modals.last()->title() == "错误提示"; }));
    EXPECT_EQ(modals.last()->message(), "可划转数量不足");
    EXPECT_EQ(held("A066778899", "600100"), 300);
    // A refused order keeps the code in the form, where an accepted one clears it.
    EXPECT_EQ(form->stockCode(), "600100");
}

} // namespace
