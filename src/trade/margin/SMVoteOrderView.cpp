/*
 * Sends one online vote from the stock order form, reusing its code, price and account rows and
 * adding two list buttons. Typing passes through the shared vote filters, while a picked list row
 * sets both a button's title and the number to be sent. verifyInput() checks the fields and asks
 * for confirmation; submit() is handed over as the callback and reads the fields afresh.
 * voteTeller() words the reply, both for the alert and for the note given to the requester.
 */
#include "trade/margin/SMVoteOrderView.h"

#include <vector>

#include "gfx/Image.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/framework/TradeValueText.h"
#include "trade/margin/VoteInput.h"
#include "ui/Button.h"
#include "ui/TextField.h"

namespace {

// The order is part of the request: choose() turns the row into the number sent, so moving or
// inserting an entry changes what a vote means.
const std::vector<std::string> kOpinions = {"同意", "反对", "弃权"};
const std::vector<std::string> kRelations = {"存在关系", "不存在关系"};
const gfx::Color kConfirmRed = gfx::Color::rgb255(157, 7, 18);
constexpr const char* kOperation = "网上投票";

} // namespace

SMVoteOrderView::SMVoteOrderView(const gfx::Rect& frame, int)
    : SMTradeFunStockBSView(frame,
                            {"        投票代码:", "        议案代码:", "        股东代码:", "        表决意见:",
                             "        存在关系:", " "},
                            /*withHQ*/ false) {
    m_stockCodeField().setPlaceholder("输入投票代码");
    m_stockPriceField().setPlaceholder("输入投票议案");
    // The code asks no stock information: at 6 characters only the keyboard closes.
    stockCodeField_->removeTarget(static_cast<SMTradeFunStockBSView*>(this), ui::ControlEvents::EditingChanged);
    stockCodeField_->addTarget(this, &SMVoteOrderView::voteCodeChanged, ui::ControlEvents::EditingChanged);
    setFunButtonTitle("投票");
    // Both buttons share one handler; the tag tells showListWithBtn() which list to open.
    auto choice = [this](int tag, const std::string& title) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setTag(tag);
        button->setBackgroundImage(gfx::Image::named("checkbox.png"), ui::ControlState::Normal);
        setButtonTitle(*button, title, gfx::Color::black(), gfx::Font::system(12));
        button->addTarget(this, &SMVoteOrderView::showListWithBtn, ui::ControlEvents::TouchUpInside);
        return button;
    };
    // The first titles stand for the value 1 that m_nBJType and m_nGXType start with, so title and
    // number agree before anything is picked.
    bjBtn_ = choice(1, kOpinions[0]);
    gxBtn_ = choice(2, kRelations[0]);
    clearData();
}

SMVoteOrderView::~SMVoteOrderView() {
    // These controls are held by shared pointers and could outlive the form, so their callbacks
    // into it are removed here.
    for (auto* control : std::initializer_list<ui::Control*>{stockCodeField_.get(), bjBtn_.get(), gxBtn_.get()})
        control->removeTarget(this);
}

std::shared_ptr<ui::View> SMVoteOrderView::getCellAtIndexPath(int row) {
    std::shared_ptr<ui::View> widget;
    // Row 5, the one with the blank caption, has no case and reaches rowWithWidget() with a null
    // widget.
    switch (row) {
    case 0: widget = stockCodeField_; break;
    case 1: widget = stockPriceField_; break;
    case 2: widget = accountInfoBtn_; break;
    case 3: widget = bjBtn_; break;
    case 4: widget = gxBtn_; break;
    default: break;
    }
    return rowWithWidget(row, widget);
}

bool SMVoteOrderView::shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                                    const std::string& text) {
    // Fields are told apart by address; an edit in any other field is refused.
    if (&field == stockCodeField_.get()) return margin::acceptsVoteCode(field, range, text);
    if (&field == stockPriceField_.get()) return margin::acceptsProposal(field, range, text);
    return false;
}

void SMVoteOrderView::voteCodeChanged(ui::TextField*) {
    if (stockCode().size() == 6) closeKeyBoard(stockCodeField_.get());
}

void SMVoteOrderView::showListWithBtn(ui::Button* button) {
    if (!button) return;
    if (button->tag() == 1)
        showListSheet(kOpinionListTag, "选择表决意见", kOpinions,
                      [this](int row) { choose(*bjBtn_, m_nBJType, kOpinions.at(std::size_t(row)), row); });
    else
        showListSheet(kRelationListTag, "选择存在关系", kRelations,
                      [this](int row) { choose(*gxBtn_, m_nGXType, kRelations.at(std::size_t(row)), row); });
}

// Title and number must change together: verifyInput() shows the title, while submit() sends the
// number. Row 2, 弃权, is stored as 3.
void SMVoteOrderView::choose(ui::Button& button, int& type, const std::string& title, int row) {
    setButtonTitle(button, title, gfx::Color::black(), gfx::Font::system(12));
    type = row + 1;
}

void SMVoteOrderView::verifyInput() {
    const std::string& code = stockCode();
    // The first failing check picks the message: "12345" is refused for its length before the
    // proposal is looked at, and a proposal of "0.00" counts as not entered.
    const char* refusal = code.empty()                            ? "请输入投票代码"
                          : code.size() != 6                      ? "输入的投票代码有误"
                          : trade::doubleValue(priceText()) == 0 ? "请输入议案代码"
                                                                  : nullptr;
    if (refusal) return showAlertMsg(TradeAlerts::kTipTitle, refusal, TradeAlerts::kCloseButton);
    const std::string opinion = bjBtn_->titleForState(ui::ControlState::Normal).value_or("");
    const std::string message = std::string("操作类别:") + kOperation + "\n投票代码:" + code + "\n议案代码:" +
                                priceText() + "\n投票议案:选举型\n表决意见:" + opinion + "\n\n是否确认以上" +
                                kOperation + "委托?";
    confirmOrder(std::string(kOperation) + "交易确认", message, kOperation, kConfirmRed, [this] { submit(); });
}

void SMVoteOrderView::submit() {
    const AccountInfo* account = selectedAccount();
    TradeRequester::Options options;
    options.fullWidthBrackets = true;
    // The vote travels in order fields: orderprice carries the proposal code and orderqty the
    // opinion number, so 反对 on proposal 1.01 goes out as orderprice 1.01 and orderqty 2.
    requests().submit(
        kSubmitKey, confirmedNote("投票查询", voteTeller()),
        TradeRequestText()
            .functions(500, 213, true)
            .session()
            .pair("market", account ? account->marketCode : 0)
            .pair("secuid", account ? account->secuid : std::string())
            .pair("stkcode", stockCode())
            .pair("orderprice", priceText())
            .pair("orderqty", m_nBJType)
            .pair("haverelation", m_nGXType),
        [this](const ZELTCRS::List& sets) { readReply(sets); }, options);
}

void SMVoteOrderView::readReply(const ZELTCRS::List& sets) {
    const TradeSubmitAnswer answer = voteTeller()(sets);
    showAlertMsg(answer.title, answer.message, TradeAlerts::kCloseButton);
}

TradeSubmitTeller SMVoteOrderView::voteTeller() {
    return [](const ZELTCRS::List& sets) -> TradeSubmitAnswer {
        std::string message = "网上投票委托已提交。";
        if (ZELTCRS* set = trade::setAt(sets, 0); set && set->fetchFirst())
            message += "委托序号为" + set->toStringWithFieldName("ordersno");
        return {TradeAlerts::kTipTitle, message, true};
    };
}
