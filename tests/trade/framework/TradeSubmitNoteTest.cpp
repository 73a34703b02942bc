/*
 * Checks that TradeSubmitNote::linesOf takes the closing question off a confirmation and trims
 * indents and trailing line breaks, while a question mark inside a labelled line, or a text that
 * is nothing but a question, stays as it is.
 */
#include "trade/framework/TradeRequesterFixture.h"

TEST(TradeSubmitNoteTest, AConfirmationGivesItsLinesWithoutItsQuestion) {
    const std::pair<const char*, const char*> cases[] = {
        {"操作类别:买入委托\n股东账号:A1\n\n是否确认以上买入委托?", "操作类别:买入委托\n股东账号:A1"},
        {"业务类别:银行转证券\n        银行:工商银行（主）\n转账金额:1.00\n确认提交委托?",
         "业务类别:银行转证券\n银行:工商银行（主）\n转账金额:1.00"},
        {"合同编号:9\n终止该笔澄利通业务的续做,是否确认?", "合同编号:9"},
        {"是否续作:是\n终止日期:20240102\n", "是否续作:是\n终止日期:20240102"},
        {"划出账号:1\n确认提交委托吗？", "划出账号:1"},
        {"预留信息:好吗?", "预留信息:好吗?"},
        {"确定要撤销选中所有委托?", "确定要撤销选中所有委托?"}, // a question alone
        {"", ""},
    };
    for (const auto& [confirmation, lines] : cases)
        EXPECT_EQ(TradeSubmitNote::linesOf(confirmation), lines) << confirmation;
}
