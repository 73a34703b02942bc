// The bond form: each type's words, the checks in them, the fixed price of
// the pledge types and the confirmation.
#include "StockOnFirmsim.h"

#include "trade/stock/StockBondBSView.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

using stocktest::StockOnFirmsim;

class StockBondBSViewTest : public StockOnFirmsim {
protected:
    std::shared_ptr<StockBondBSView> open(int type) {
        auto form = std::make_shared<StockBondBSView>(pageFrame, type);
        phone.window->addSubview(form);
        phone.window->layoutIfNeeded();
        return form;
    }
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
};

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
        EXPECT_EQ(form->getFieldCount(), int(c.rows)) << c.type;
        EXPECT_EQ(form->m_fieldNames()[1], std::string(c.codeWord) + ":");
        EXPECT_EQ(check(*form, "", "", ""), std::string("请输入") + c.codeWord);
        EXPECT_EQ(check(*form, "12345", "1", "1"), std::string("输入的") + c.codeWord + "有误");
        EXPECT_EQ(check(*form, "123456", "0", "1"), std::string("请输入") + c.priceWord);
        EXPECT_EQ(check(*form, "123456", "1.5", ""), std::string("请输入") + c.quantityWord);
        // A quantity of 0 passes to the confirmation.
        EXPECT_EQ(check(*form, "123456", "1.5", "0"),
                  std::string("操作类别:") + c.title + "\n股东账号:" + form->getSelectedAccountName() + "\n" +
                      c.codeWord + ":123456\n" + form->hints().name + ":\n" + c.priceWord + ":1.5\n" +
                      c.quantityWord + ":0\n\n是否确认以上" + c.title + "委托?");
        form->removeFromSuperview();
    }
    EXPECT_EQ(StockBondBSView::hintsFor(6), nullptr);
}

TEST_F(StockBondBSViewTest, APledgeTakesTheFixedPriceFromTheInformation) {
    auto form = open(2);
    form->setStockCode("600100");
    ASSERT_TRUE(waitFor([&] { return !form->m_stockNameLabel().text().empty(); }));
    EXPECT_EQ(form->priceText(), "1.00");
    EXPECT_EQ(sent("500", "4", "bsflag"), "0n");
    EXPECT_EQ(sent("500", "4", "jmlx"), "2");
    shot("stock-bond-form");
}

} // namespace
