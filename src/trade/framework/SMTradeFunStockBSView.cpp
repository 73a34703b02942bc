/*
 * Runs a stock order form whose rows hold the account, code, name, order type, price, money, limit
 * and quantity. A code of six characters resets the figures and starts the queries; replies and
 * list choices then write into the same controls. The account index, the order type index and the
 * last order type code are shared state that the clearing, list and price methods must keep in
 * step. A submit passes through confirmOrder, which keeps it until alertView gets the answer;
 * sendOrder then sends it with a note of the confirmation shown.
 */
#include "trade/framework/SMTradeFunStockBSView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gfx/Image.h"
#include "trade/framework/MenuListView.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/framework/TradeInputFilter.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/framework/TradeValueText.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Slider.h"
#include "ui/TextField.h"

namespace {

const gfx::Color kChoiceBlue = gfx::Color::rgb255(0, 90, 200);
const gfx::Color kBuyRed = gfx::Color::rgb255(157, 7, 18);

// The text cut to its first count characters (UTF-8).
std::string firstCharacters(const std::string& text, std::size_t count) {
    std::size_t i = 0;
    std::size_t seen = 0;
    while (i < text.size() && seen < count) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the character's length: below 0x80 one byte, 110xxxxx two, 1110xxxx
        // three, anything else four. With two Chinese characters of three bytes each and a count
        // of 1, i stops at 3.
        i += c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
        ++seen;
    }
    // A character broken off at the end of the text can carry i past the size, hence the min.
    return text.substr(0, std::min(i, text.size()));
}

// Empty text does not count as digits, so callers need no separate test for it.
bool allDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Rounds to the given number of decimals and pads with zeros: 10.1 with 2 decimals gives 10.10.
// Output longer than the buffer is cut, not overrun.
std::string printed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string accountTitle(const AccountInfo& account) {
    return account.marketName + " " + account.secuid + "  ";
}

} // namespace

// Does not call build, so the controls are not made here; the destructor therefore tests each for
// null.
SMTradeFunStockBSView::SMTradeFunStockBSView(const gfx::Rect& frame) : SMTradeFunBSView(frame) {
    m_cOldOrder = 'Z';
}

SMTradeFunStockBSView::SMTradeFunStockBSView(const gfx::Rect& frame, std::vector<std::string> fields, bool withHQ)
    : SMTradeFunBSView(frame, std::move(fields), withHQ) {
    // Virtual calls made from build run this class's versions, because a subclass is not
    // constructed yet. A subclass that overrides the order types or clearData has to apply its own
    // state in its own constructor.
    build(withHQ);
}

// The controls and the panel are shared objects that may outlive the page, and they hold a plain
// pointer to it. Targets and delegates are taken back here so that no late event reaches a
// destroyed page.
SMTradeFunStockBSView::~SMTradeFunStockBSView() {
    for (auto* control : std::initializer_list<ui::Control*>{accountInfoBtn_.get(), orderTypeBtn_.get(),
                                                             stockCodeField_.get(), stockPriceField_.get(),
                                                             stockVolumnField_.get(), funBtn_.get(), cancelBtn_.get()})
        if (control) control->removeTarget(this);
    // A delegate that was replaced since by another object is left in place.
    for (auto* field : {stockCodeField_.get(), stockPriceField_.get(), stockVolumnField_.get()})
        if (field && field->delegate() == this) field->setDelegate(nullptr);
    if (stockbsOrderView_) stockbsOrderView_->setBsDelegate(nullptr);
}

// ---- Building ------------------------------------------------------------------------

void SMTradeFunStockBSView::build(bool withHQ) {
    const double w = bounds().width();
    const double h = bounds().height();
    const double t = m_funTableView().frame().width();
    const double r = getFieldHeight();
    m_nAccountIndex = 0;
    m_cOldOrder = 'Z';
    setBackgroundColor(gfx::Color::black());
    m_funTableView().setBackgroundColor(gfx::Color::black());
    // With t = 320 and r = 40 the name spans x 10 to 160 and the field x 130 to 307. They overlap
    // by 30, so rowWithWidget adds the widget after the label to keep it on top.
    cellFieldNameRect_ = {10, 0, t / 2 - 10, r};
    cellFieldRect_ = {t / 2 - 30, 3, t / 2 + 17, r - 6};

    auto choiceButton = [this](const std::string& title) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setBackgroundImage(gfx::Image::named("checkbox.png"), ui::ControlState::Normal);
        setButtonTitle(*button, title, kChoiceBlue, gfx::Font::system(12));
        return button;
    };
    accountInfoBtn_ = choiceButton("股东账号");
    accountInfoBtn_->addTarget(this, &SMTradeFunStockBSView::showAccountList, ui::ControlEvents::TouchUpInside);
    orderTypeBtn_ = choiceButton(kLimitOrderTitle);
    orderTypeBtn_->addTarget(this, &SMTradeFunStockBSView::showOrderType, ui::ControlEvents::TouchUpInside);

    stockNameLabel_ = ui::View::create<ui::Label>();
    canUseMoneyLabel_ = ui::View::create<ui::Label>();
    maxVolumnLabel_ = ui::View::create<ui::Label>();
    setDefaultLabel(*stockNameLabel_, "", gfx::Color::whiteColor());
    setDefaultLabel(*canUseMoneyLabel_, "", gfx::Color::whiteColor());
    setDefaultLabel(*maxVolumnLabel_, "", gfx::Color::whiteColor());

    auto field = [this](const std::string& placeholder) {
        auto f = ui::View::create<ui::TextField>();
        f->setReturnKeyType(ui::ReturnKeyType::Done);
        setTextField(*f, placeholder);
        f->addTarget(this, &SMTradeFunStockBSView::showKeyBoard, ui::ControlEvents::EditingDidBegin);
        f->addTarget(this, &SMTradeFunStockBSView::closeKeyBoard, ui::ControlEvents::EditingDidEndOnExit);
        return f;
    };
    stockCodeField_ = field("输入代码");
    // Only the code field reports each change, since a finished code starts the queries; price and
    // quantity matter when editing ends or the order is checked.
    stockCodeField_->addTarget(this, &SMTradeFunStockBSView::stockCodeChanged, ui::ControlEvents::EditingChanged);
    stockPriceField_ = field("输入价格");
    stockVolumnField_ = field("输入数量");

    // At least 1, so that a form without field names does not divide by zero. The buttons take the
    // lowest slot: with h = 400 and n = 10 they start at y = 360 and are 32 high.
    const int n = std::max(1, getFieldCount());
    const double slot = std::floor(h / n);
    auto actionButton = [this](const char* image, const std::string& title) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setBackgroundImage(gfx::Image::named(image), ui::ControlState::Normal);
        setButtonTitle(*button, title, gfx::Color::whiteColor());
        addSubview(button);
        return button;
    };
    funBtn_ = actionButton("btn_bs.png", "买入下单");
    // The two buttons lie evenly about the middle: for w = 320 this one spans x 70 to 150 and the
    // reset button 170 to 250.
    funBtn_->setFrame({w / 4 - 10, h - slot, w / 4, slot - 8});
    funBtn_->addTarget(this, &SMTradeFunStockBSView::verifyInput, ui::ControlEvents::TouchUpInside);
    cancelBtn_ = actionButton("btn_back.png", "重置");
    cancelBtn_->setFrame({w / 2 + 10, h - slot, w / 4, slot - 8});
    cancelBtn_->addTarget(this, &SMTradeFunStockBSView::clearData, ui::ControlEvents::TouchUpInside);

    if (withHQ) {
        // The panel starts 7 below the top and ends 8 above the button slot: 7 + (h - slot - 15) =
        // h - slot - 8.
        stockbsOrderView_ = std::make_shared<KTUIStockbsOrderView>(gfx::Rect{t - 3, 7, w - t, h - slot - 15}, true, true);
        stockbsOrderView_->setBsDelegate(this);
        addSubview(stockbsOrderView_);
    }
    // Must stay last: it writes into the labels, fields, choice buttons and panel made above.
    clearData();
}

// Shares the form's height evenly among the rows; without rows the base height is used, which also
// avoids dividing by zero.
double SMTradeFunStockBSView::getFieldHeight() {
    const int n = getFieldCount();
    return n > 0 ? bounds().height() / n : SMTradeFunBSView::getFieldHeight();
}

// A row outside the field names gets an empty name, and a null widget leaves the name alone in the
// row.
std::shared_ptr<ui::View> SMTradeFunStockBSView::rowWithWidget(int row, const std::shared_ptr<ui::View>& widget) {
    const double t = m_funTableView().frame().width();
    auto view = ui::View::create<ui::View>(gfx::Rect{0, 0, t, getFieldHeight()});
    view->setBackgroundColor(gfx::Color::black());
    auto label = ui::View::create<ui::Label>(cellFieldNameRect_);
    label->setText(row >= 0 && row < int(fieldNames_.size()) ? fieldNames_[std::size_t(row)] : std::string());
    label->setFont(gfx::Font::boldSystem(15));
    label->setTextColor(gfx::Color::whiteColor());
    label->setBackgroundColor(gfx::Color::black());
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumFontSize(11);
    view->addSubview(label);
    if (widget) {
        const gfx::Rect& v = cellFieldRect_;
        // Labels fill the whole field rectangle; other widgets are inset by 3 more above and
        // below. With a row height of 40 a label is 34 high and a button or text field 28.
        if (dynamic_cast<ui::Label*>(widget.get())) widget->setFrame(v);
        else widget->setFrame({v.x(), v.y() + 3, v.width(), v.height() - 6});
        view->addSubview(widget);
    }
    return view;
}

// The row number is the position in the list; a row beyond its end gets no widget.
std::shared_ptr<ui::View> SMTradeFunStockBSView::rowOf(int row,
                                                       std::initializer_list<std::shared_ptr<ui::View>> widgets) {
    const bool inside = row >= 0 && std::size_t(row) < widgets.size();
    return rowWithWidget(row, inside ? widgets.begin()[row] : nullptr);
}

// The order of this list must match the order of the field names given to the constructor, as both
// are looked up by the same row number.
std::shared_ptr<ui::View> SMTradeFunStockBSView::getCellAtIndexPath(int row) {
    return rowOf(row, {accountInfoBtn_, stockCodeField_, stockNameLabel_, orderTypeBtn_, stockPriceField_,
                       canUseMoneyLabel_, maxVolumnLabel_, stockVolumnField_});
}

void SMTradeFunStockBSView::setFunButtonTitle(const std::string& title) {
    setButtonTitle(*funBtn_, title, gfx::Color::whiteColor());
}

// ---- Clearing ------------------------------------------------------------------------

void SMTradeFunStockBSView::emptyOutputs() {
    // Price and quantity go too, as they were entered for the stock being dropped. The code,
    // account and order type stay.
    maxVolumnLabel_->setText("");
    stockNameLabel_->setText("");
    stockVolumnField_->setText("");
    stockPriceField_->setText("");
    canUseMoneyLabel_->setText("");
    // The panel shows the same stock as the rows: its figures go with them.
    if (stockbsOrderView_) stockbsOrderView_->clearData();
}

// Unlike clearData, this keeps the chosen account and order type.
void SMTradeFunStockBSView::emptyStock() {
    stockCodeField_->setText("");
    emptyOutputs();
}

// Wrap the handler when the request is sent, because the reply is compared with the code the field
// held when asked.
TradeRequester::ReplyHandler SMTradeFunStockBSView::forCurrentCode(TradeRequester::ReplyHandler onReply) {
    return whileFieldHolds(*stockCodeField_, std::move(onReply));
}

void SMTradeFunStockBSView::makeEditable(bool editable) {
    stockPriceField_->setEnabled(editable);
}

// Starts a new stock while keeping its code and the account. The order type returns to entry 0,
// which setPrice and showKeyBoard treat as the one with an editable price.
void SMTradeFunStockBSView::resetData() {
    emptyOutputs();
    setButtonTitle(*orderTypeBtn_, kLimitOrderTitle, gfx::Color::black());
    m_nOrderIndex = 0;
    m_cOldOrder = getSelectedFirstOrderTypeIndex();
    makeEditable(true);
}

void SMTradeFunStockBSView::clearData() {
    emptyOutputs();
    stockCodeField_->setText("");
    setButtonTitle(*orderTypeBtn_, kLimitOrderTitle, gfx::Color::black());
    // Selecting account 0 resets the order type only when the market changes, and not at all when
    // there are no accounts. The lines below therefore set the order type state themselves.
    setAccountTypeWithIndex(0);
    m_nOrderIndex = 0;
    m_cOldOrder = getSelectedFirstOrderTypeIndex();
    makeEditable(true);
}

// ---- The cycle -----------------------------------------------------------------------

void SMTradeFunStockBSView::stockCodeChanged(ui::TextField* field) {
    // The reset comes before the query, so the former stock's figures are gone and order type
    // entry 0 is in force when the new query is made.
    if (stockCodeField_->text().size() == 6) {
        resetData();
        sendQueryTradeInfo();
        closeKeyBoard(stockCodeField_.get());
        return;
    }
    // An incomplete code has no stock, so nothing of the former one may stay beside it.
    emptyOutputs();
    m_nOrderIndex = 0;
}

void SMTradeFunStockBSView::setPrice(const std::string& price) {
    // Under another order type the field shows the market price text, which a price from a quote
    // must not overwrite.
    if (m_nOrderIndex == 0) stockPriceField_->setText(price);
}

void SMTradeFunStockBSView::showKeyBoard(ui::TextField* field) {
    if (!field) return;
    m_bQuickTrade = false;
    // Returns before the field is emptied, so the market price text stays visible; the field is
    // disabled again instead.
    if (field == stockPriceField_.get() && m_nOrderIndex != 0) {
        makeEditable(false);
        return;
    }
    // Editing starts from an empty field, so the former entry is replaced and not extended.
    field->setText("");
    // An emptied code is a code edit: what was shown of the last stock goes.
    if (field == stockCodeField_.get()) stockCodeChanged(field);
    // The table's top moves to the negative raise, that is upwards. The code field has a raise of
    // 0 and leaves the table where it is.
    if (const double raise = keyboardRaise(*field); raise != 0) liftForKeyboard(m_funTableView(), -raise);
    curTextField_ = field;
}

double SMTradeFunStockBSView::keyboardRaise(const ui::TextField& field) const {
    if (&field == stockPriceField_.get()) return kPriceRaise;
    if (&field == stockVolumnField_.get()) return kQuantityRaise;
    return 0;
}

void SMTradeFunStockBSView::closeKeyBoard(ui::TextField* field) {
    // The largest quantity depends on the price, so it is asked for when price editing ends, and
    // only with a code of six characters and a price above zero.
    if (field == stockPriceField_.get() && stockCodeField_->text().size() == 6 &&
        trade::doubleValue(stockPriceField_->text()) > 0)
        SendQueryMaxVolumn(stockPriceField_->text());
    // Whichever field has the focus gives it up, not just the one passed in.
    for (auto* f : {stockCodeField_.get(), stockPriceField_.get(), stockVolumnField_.get()})
        if (f->isFirstResponder()) f->resignFirstResponder();
    dropFromKeyboard();
}

// Keys count only after a field has been edited. OK closes the keyboard for any field, while the
// code field also closes by itself once it holds six characters.
void SMTradeFunStockBSView::onKeyPressed(const std::string& key) {
    if (!curTextField_) return;
    if (key == "OK" || (curTextField_ == stockCodeField_.get() && stockCodeField_->text().size() == 6))
        closeKeyBoard(curTextField_);
}

bool SMTradeFunStockBSView::shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                                          const std::string& text) {
    if (&field == stockCodeField_.get() || &field == stockVolumnField_.get())
        return trade::acceptsChange(field, range, text, trade::InputRule::Digits);
    if (&field == stockPriceField_.get()) {
        if (text == "." && field.text().empty()) {
            // A point typed first reads 0 followed by the point.
            field.setText("0.");
            // The text is already in place; accepting the change as well would add the typed point
            // a second time.
            return false;
        }
        return trade::acceptsChange(field, range, text, trade::InputRule::Price);
    }
    // A field other than these three takes no typed text.
    return false;
}

void SMTradeFunStockBSView::showQuoteLevels(const ZELTCRS& info, const ZELTCRS::List& sets, int precision) {
    // The price levels are in the second record set. A missing or empty set, or a form without the
    // panel, leaves everything as it was.
    ZELTCRS* levels = trade::setAt(sets, 1);
    if (!levels || !levels->fetchFirst() || !stockbsOrderView_) return;
    stockbsOrderView_->fillWithRecordSets(info, *levels, precision);
    stockbsOrderView_->setCodeAndExchid(levels->toStringWithFieldName("code"), levels->toIntWithFieldName("exchid"));
}

// ---- Accounts ------------------------------------------------------------------------

const AccountInfo* SMTradeFunStockBSView::selectedAccount() const {
    // The result points into the shared account list, so use it before that list changes. It is
    // null when the index lies outside the list, as with no accounts.
    const auto& accounts = TradeDataBase::sharedInstance().account();
    if (m_nAccountIndex < 0 || m_nAccountIndex >= int(accounts.size())) return nullptr;
    return &accounts[std::size_t(m_nAccountIndex)];
}

std::int32_t SMTradeFunStockBSView::getSelectedAccountMarket() const {
    const AccountInfo* account = selectedAccount();
    return account ? account->marketCode : 0;
}

std::int32_t SMTradeFunStockBSView::getFirstAccountMarket() const {
    const auto& accounts = TradeDataBase::sharedInstance().account();
    return accounts.empty() ? 0 : accounts.front().marketCode;
}

std::string SMTradeFunStockBSView::getSelectedAccountName() const {
    const AccountInfo* account = selectedAccount();
    return account ? account->secuid : std::string();
}

void SMTradeFunStockBSView::showAccountList() {
    std::vector<std::string> items;
    // Rows follow the account list, so menuSelected can use the chosen row directly as the account
    // index.
    for (const auto& account : TradeDataBase::sharedInstance().account()) items.push_back(accountTitle(account));
    auto list = std::make_shared<MenuListView>(gfx::Rect{0, 0, bounds().width(), bounds().height()}, items,
                                               "选择股东账户");
    list->setM_delegate(this);
    showSheetView(list);
    // The tag can be set only once the sheet exists; menuSelected needs it to tell this list from
    // the others.
    if (auto* sheet = alertSheet()) sheet->setTag(kAccountListTag);
}

void SMTradeFunStockBSView::setAccountTypeWithIndex(int position) {
    const auto& accounts = TradeDataBase::sharedInstance().account();
    if (position < 0 || position >= int(accounts.size())) return;
    // Read before the index moves, or the old and new market would always be equal.
    const AccountInfo* previous = selectedAccount();
    // With no account selected before, -1 stands in for its market, so an account with any other
    // market code resets the order type.
    const std::int32_t previousMarket = previous ? previous->marketCode : -1;
    m_nAccountIndex = position;
    const AccountInfo& account = accounts[std::size_t(position)];
    // Runs after the index has moved, so the order types are asked for with the new account
    // selected.
    if (account.marketCode != previousMarket) setOrderTypeWithIndex(0);
    setButtonTitle(*accountInfoBtn_, accountTitle(account), gfx::Color::black());
}

void SMTradeFunStockBSView::setAccountTypeWithMarket(std::int32_t market) {
    const auto& accounts = TradeDataBase::sharedInstance().account();
    // An account already in the market is kept. With markets 1, 2, 1 and index 2 selected, asking
    // for 1 keeps index 2, while asking for 2 selects index 1. A market without an account falls
    // back to index 0.
    if (const AccountInfo* current = selectedAccount(); current && current->marketCode == market) return;
    for (std::size_t i = 0; i < accounts.size(); ++i)
        if (accounts[i].marketCode == market) return setAccountTypeWithIndex(int(i));
    setAccountTypeWithIndex(0);
}

void SMTradeFunStockBSView::setAccountTypeWithMarketAndSecuid(std::int32_t market, const std::string& secuid) {
    const auto& accounts = TradeDataBase::sharedInstance().account();
    // Market and account number must both match; otherwise the first account is chosen.
    for (std::size_t i = 0; i < accounts.size(); ++i)
        if (accounts[i].marketCode == market && accounts[i].secuid == secuid) return setAccountTypeWithIndex(int(i));
    setAccountTypeWithIndex(0);
}

// ---- Order types ---------------------------------------------------------------------

char SMTradeFunStockBSView::getSelectedFirstOrderTypeIndex() {
    const auto types = getOrderTypeArray();
    return types.empty() ? '1' : types.front().index;
}

char SMTradeFunStockBSView::getSelectedOrderTypeIndex(int position) {
    const auto types = getOrderTypeArray();
    // A position outside the list yields '1', the same fallback as for an empty list.
    if (position < 0 || position >= int(types.size())) return '1';
    return types[std::size_t(position)].index;
}

std::optional<TradeOrderType> SMTradeFunStockBSView::selectedOrderType() {
    const auto types = getOrderTypeArray();
    if (m_nOrderIndex < 0 || m_nOrderIndex >= int(types.size())) return std::nullopt;
    return types[std::size_t(m_nOrderIndex)];
}

bool SMTradeFunStockBSView::isLimitOrderSelected() {
    const auto type = selectedOrderType();
    // With no type selected the order counts as a limit order, so checkPrice still demands a
    // price.
    return !type || type->isLimit();
}

void SMTradeFunStockBSView::showOrderType() {
    std::vector<std::string> items;
    for (const auto& type : getOrderTypeArray()) items.push_back(type.name);
    auto list = std::make_shared<MenuListView>(gfx::Rect{0, 0, bounds().width(), bounds().height()}, items,
                                               "选择报价方式");
    list->setM_delegate(this);
    showSheetView(list);
    if (auto* sheet = alertSheet()) sheet->setTag(kOrderTypeListTag);
}

void SMTradeFunStockBSView::setOrderTypeWithIndex(int position) {
    const auto types = getOrderTypeArray();
    if (position < 0 || position >= int(types.size())) return;
    const TradeOrderType& type = types[std::size_t(position)];
    // Must come before setPrice below, which writes only while the index is 0. Going from entry 2
    // back to entry 0 with the old index in place would leave the market price text in the field.
    m_nOrderIndex = position;
    setButtonTitle(*orderTypeBtn_, firstCharacters(type.name, 9), gfx::Color::black());
    // Kept so that menuSelected can tell whether the next choice really changes the type.
    m_cOldOrder = getSelectedOrderTypeIndex(position);
    if (type.isLimit()) {
        setPrice();
        makeEditable(true);
    } else {
        stockPriceField_->setText(kMarketPriceText);
        makeEditable(false);
    }
}

void SMTradeFunStockBSView::menuSelected(int row) {
    // Read before the sheet is dismissed, because the page forgets the sheet then and the tag with
    // it.
    const int tag = alertSheet() ? alertSheet()->tag() : -1;
    if (tag != kAccountListTag && tag != kOrderTypeListTag) {
        // A list of the page's own (showListSheet).
        SMTradeBaseView::menuSelected(row);
        return;
    }
    dismissSheetView();
    // A negative row closes the list and changes nothing.
    if (row < 0) return;
    if (tag == kAccountListTag) {
        const int old = m_nAccountIndex;
        setAccountTypeWithIndex(row);
        // The buy limit is asked for again even when the same account is picked; the sell limit
        // only when the row differs.
        SendQueryMaxBuyVolumn();
        if (row != old) SendQueryMaxSellVolumn();
    } else if (tag == kOrderTypeListTag) {
        // Taken before setOrderTypeWithIndex, which overwrites it. The codes are compared, not the
        // rows, so two entries with one code cause no new query.
        const char old = m_cOldOrder;
        const char chosen = getSelectedOrderTypeIndex(row);
        setOrderTypeWithIndex(row);
        if (chosen != old) SendQueryMaxBuyVolumn();
    }
}

// ---- Checks, confirmation and submit ---------------------------------------------------

const std::string& SMTradeFunStockBSView::stockCode() const {
    // Refers to the field's own text; copy it if it must outlast further editing.
    return stockCodeField_->text();
}

const std::string& SMTradeFunStockBSView::priceText() const {
    return stockPriceField_->text();
}

const std::string& SMTradeFunStockBSView::quantityText() const {
    return stockVolumnField_->text();
}

// No value means the check passed; otherwise the result is the message to show. Empty text gets
// the first message, 60001 and 60001a the second.
std::optional<std::string> SMTradeFunStockBSView::checkStockCode() const {
    const std::string& code = stockCode();
    if (code.empty()) return std::string("请输入股票代码");
    if (code.size() != 6 || !allDigits(code)) return std::string("输入的股票代码有误");
    return std::nullopt;
}

std::optional<std::string> SMTradeFunStockBSView::checkPrice(const std::string& side) {
    // Other order types show a fixed text in the price field, which would fail the number test
    // below.
    if (!isLimitOrderSelected()) return std::nullopt;
    const std::string& price = priceText();
    if (!trade::keepsRule(price, trade::InputRule::Price) || trade::doubleValue(price) <= 0)
        return "请输入" + side + "价格";
    return std::nullopt;
}

std::optional<std::string> SMTradeFunStockBSView::checkQuantity(const std::string& side) const {
    const std::string& quantity = quantityText();
    // Whole numbers of at most 12 digits pass: 1000 is accepted, while 10.5 fails on the point and
    // 000 on the test for a value above zero.
    const bool whole = allDigits(quantity) && quantity.size() <= 12;
    if (!whole || trade::doubleValue(quantity) <= 0) return "请输入" + side + "数量";
    return std::nullopt;
}

// With a precision of 2 or 3 the price is padded, so 10.1 at 3 gives 10.100 and a market order
// 0.00 at 2. Any other precision passes on the text as typed, or empty text for a market order.
std::string SMTradeFunStockBSView::orderPriceText(int precision) {
    const bool limit = isLimitOrderSelected();
    const double price = limit ? trade::doubleValue(priceText()) : 0.0;
    if (precision == 2 || precision == 3) return printed(price, precision);
    return limit ? priceText() : std::string();
}

void SMTradeFunStockBSView::confirmOrder(const std::string& title, const std::string& message,
                                         const std::string& confirm, gfx::Color confirmColor,
                                         std::function<void()> submit) {
    // A new confirmation replaces a submit still waiting, so at most one is held.
    pendingSubmit_ = std::move(submit);
    showConfirmAlert(title, message, confirm, confirmColor);
    // alertView runs the submit only for an alert with this tag, so answers to the page's other
    // alerts cannot send the order.
    if (auto* alert = m_baseAlert()) alert->setTag(kConfirmTag);
}

void SMTradeFunStockBSView::alertView(ui::AlertView& alert, int buttonIndex) {
    if (alert.tag() != kConfirmTag || !pendingSubmit_) return;
    // One answer per confirmation: the order goes out at most once.
    auto submit = std::move(pendingSubmit_);
    // A moved-from function has no defined content, so it is emptied explicitly. This happens
    // before the submit runs, which lets the submit open a further confirmation without losing it.
    pendingSubmit_ = nullptr;
    // Button 0 confirms; another button drops the submit for good.
    if (buttonIndex == 0) submit();
}

bool SMTradeFunStockBSView::sendOrder(const TradeRequestText& text, TradeSubmitTeller tell,
                                      TradeRequester::ReplyHandler onReply) {
    // The note takes the lines of the last confirmation shown, so call this from the confirmed
    // submit, before another confirmation replaces them.
    return requests().submit(kOrderKey, confirmedNote(orderCheckIn(), std::move(tell)), text,
                             std::move(onReply));
}

TradeSubmitTeller SMTradeFunStockBSView::orderTeller(std::string prefix) {
    return trade::numberedAnswer(std::move(prefix), "ordersno", kUnknownResult);
}

bool SMTradeFunStockBSView::tellOrder(const TradeSubmitTeller& tell, const ZELTCRS::List& sets) {
    // False means the reply does not say what became of the order, so the caller must not treat it
    // as refused.
    return tellAnswer(kOrderKey, tell, sets).known;
}

void SMTradeFunStockBSView::verifyInput() {
    const std::string message = "股东账号:01000010\n证券代码:600010\n证券名称:中国银行\n买入价格:10.10\n"
                                "买入数量:1000\n预估金额:10000.00元\n\n是否确认以上买入委托?";
    showConfirmAlert("委托提示", message, "买入", kBuyRed);
}
