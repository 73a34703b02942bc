/*
 * Runs a subscription form from the list of new shares to the counter's answer. A loaded list
 * chooses its first entry, which sends an information query; the reply fills in price, funds and
 * maximum, stores the market and picks a matching account. A price typed by hand repeats that
 * query for a new maximum. The submit button checks the inputs and asks for confirmation, and the
 * confirming tap sends the order. The stored market ties these steps together: choosing another
 * entry empties it, a reply sets it, and no order goes out while it is empty.
 */
#include "trade/stock/NewSharesPurchaseView.h"

#include <algorithm>
#include <cmath>

#include "foundation/Date.h"
#include "gfx/Image.h"
#include "gfx/Text.h"
#include "trade/framework/SMTradeFunStockBSView.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/framework/TradeInputFilter.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/framework/TradeValueText.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

constexpr gfx::Color kConfirmRed = gfx::Color::rgb255(157, 7, 18);
// How far the form moves up while the quantity is typed (above the keyboard).
constexpr double kQuantityLift = 160;

// "张" for bonds (class ids 104 to 107), else "股".
std::string unitOf(std::int32_t classid) {
    return classid >= 104 && classid <= 107 ? "张" : "股";
}

// Text that reads as zero counts like an empty field, so actionOK refuses "0.00" just as it
// refuses a blank.
bool isZero(const std::string& text) {
    return text.empty() || trade::doubleValue(text) == 0;
}

} // namespace

NewSharesPurchaseView::NewSharesPurchaseView(const gfx::Rect& frame) : SMTradeBaseView(frame) {
    _backgroundView = ui::View::create(bounds());
    _backgroundView->setBackgroundColor(gfx::Color::black());
    addSubview(_backgroundView);

    for (const char* caption : {"股东代码:", "股票名称:", "申购价格:", "可用资金:", "最大可买:", "申购数量:"}) {
        auto label = ui::View::create<ui::Label>();
        label->setText(caption);
        label->setFont(gfx::Font::boldSystem(15));
        label->setTextColor(gfx::Color::whiteColor());
        label->setBackgroundColor(gfx::Color::clear());
        _backgroundView->addSubview(label);
        _labels.push_back(std::move(label));
    }

    auto choice = [&](const char* title, void (NewSharesPurchaseView::*action)()) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setBackgroundImage(gfx::Image::named("checkbox.png"), ui::ControlState::Normal);
        setButtonTitle(*button, title, gfx::Color::blue(), gfx::Font::boldSystem(15));
        button->addTarget(this, action, ui::ControlEvents::TouchUpInside);
        return button;
    };
    auto input = [&](const char* placeholder) {
        auto field = ui::View::create<ui::TextField>();
        setTextField(*field, placeholder);
        field->setReturnKeyType(ui::ReturnKeyType::Done);
        field->addTarget(this, &NewSharesPurchaseView::textFieldEditStart, ui::ControlEvents::EditingDidBegin);
        field->addTarget(this, &NewSharesPurchaseView::textFieldEditExit, ui::ControlEvents::EditingDidEndOnExit);
        return field;
    };
    auto value = [] {
        auto label = ui::View::create<ui::Label>();
        label->setTextColor(gfx::Color::whiteColor());
        label->setBackgroundColor(gfx::Color::clear());
        return label;
    };
    _accountInfoButton = choice("股东账号", &NewSharesPurchaseView::showAccountList);
    _codeButton = choice("请选择股票", &NewSharesPurchaseView::showCodeList);
    _priceTextField = input("输入价格");
    _fundLabel = value();
    _maxLabel = value();
    _numTextField = input("输入委托数量");
    // Same order as the captions above: layoutSubviews pairs label i with field i, so a row added
    // to one list needs its partner at the same place in the other.
    _fields = {_accountInfoButton, _codeButton, _priceTextField, _fundLabel, _maxLabel, _numTextField};
    for (const auto& field : _fields) _backgroundView->addSubview(field);

    // These two buttons are not in _fields, so the helper adds them to the background itself and
    // layoutSubviews places them separately below the six rows.
    auto action = [&](const char* image, const char* title, void (NewSharesPurchaseView::*handler)()) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setBackgroundImage(gfx::Image::named(image), ui::ControlState::Normal);
        setButtonTitle(*button, title, gfx::Color::whiteColor());
        button->addTarget(this, handler, ui::ControlEvents::TouchUpInside);
        _backgroundView->addSubview(button);
        return button;
    };
    _btnOK = action("btn_bs.png", "申购", &NewSharesPurchaseView::actionOK);
    _btnReset = action("btn_back.png", "重置", &NewSharesPurchaseView::reset);

    // Chooses the first account before any reply arrives; with no accounts this does nothing and
    // the button keeps its "股东账号" title.
    setAccountTypeWithIndex(0);
}

NewSharesPurchaseView::~NewSharesPurchaseView() {
    // The controls are held by shared pointers and may outlive the page, so the links back to it
    // are cut here; a later event would otherwise reach a destroyed object.
    for (auto* button : {_accountInfoButton.get(), _codeButton.get(), _btnOK.get(), _btnReset.get()})
        button->removeTarget(this);
    for (auto* field : {_priceTextField.get(), _numTextField.get()}) {
        field->removeTarget(this);
        field->setDelegate(nullptr);
    }
}

// ---- Layout

void NewSharesPurchaseView::layoutSubviews() {
    const double w = bounds().width(), h = bounds().height();
    // An eighth of the height per row: six for the inputs, the seventh for the buttons. With a
    // height of 480 a row is 60, so the third input starts at 6 + 2 * 60 = 126, is 48 high, and
    // the buttons start at 360.
    const double row = std::floor(h / 8);
    // The current y is kept because the form may stand lifted for the keyboard; a layout pass that
    // put it back to 0 would undo the lift during typing.
    const gfx::Rect moved = _backgroundView->frame();
    _backgroundView->setFrame({0, moved.y(), w, h});
    for (std::size_t i = 0; i < _labels.size(); ++i) {
        auto& label = *_labels[i];
        const double labelWidth =
            std::ceil(gfx::measureText(label.text(), label.font(), w - 20, gfx::LineBreak::WordWrap).width);
        const double y = 6 + double(i) * row;
        label.setFrame({10, y, labelWidth, row - 12});
        // The input takes what its caption leaves, up to a right margin of 10. With a width of 320
        // and a caption of 75 it starts at 85, is 225 wide and ends at 310.
        _fields[i]->setFrame({10 + labelWidth, y, w - labelWidth - 20, row - 12});
    }
    // With a width of 320 each button is 100 wide: one from 50 to 150, the other from 170 to 270,
    // which leaves 50 at both sides and 20 between.
    const double buttonWidth = w / 2 - 60;
    _btnOK->setFrame({50, 6 * row, buttonWidth, row});
    _btnReset->setFrame({w / 2 + 10, 6 * row, buttonWidth, row});
}

// ---- The list

void NewSharesPurchaseView::prepareSomething() {
    TradeRequester::Options quiet;
    // The handler is empty on purpose of this load: a failure changes nothing on the page and the
    // earlier list stays in place.
    quiet.onFailure = [](const std::string&) {};
    requests().send(NewSharesList::kKey, TradeNetwork::kQueryTries, NewSharesList::requestText(),
                    [this](const ZELTCRS::List& sets) {
                        NewSharesList list = NewSharesList::read(sets);
                        setNewShares(list.entries, list.notice);
                    },
                    quiet);
}

void NewSharesPurchaseView::setNewShares(const TradeRecords& shares, const std::optional<std::string>& notice) {
    _newSharesArray = shares;
    // The list must be stored first, since choosing reads the entry from it. With an empty list no
    // entry is found and no query is sent.
    setCodeWithIndex(0);
    NewSharesList::showNoticeOnce(*this, notice);
}

std::optional<NewSharesList::Entry> NewSharesPurchaseView::getNewSharesByIndex(int index) const {
    // An index of -1 means no entry is chosen; it yields nullopt here, so callers of selectedEntry
    // need only test the result.
    if (index < 0 || std::size_t(index) >= _newSharesArray.size()) return std::nullopt;
    return _newSharesArray.record(std::size_t(index));
}

void NewSharesPurchaseView::showCodeList() {
    // The field positions are looked up once for the whole list instead of once per row; a
    // negative one means the field is absent and its part of the text is left out.
    const int name = _newSharesArray.fieldIndex("ZQMC");
    const int code = _newSharesArray.fieldIndex("ZQDM");
    // The row function holds its own TradeRecords object, so it does not depend on the page's
    // array, which another reply may replace while the sheet is open.
    RowTexts items(_newSharesArray.size(), [shares = std::make_shared<const TradeRecords>(_newSharesArray), name,
                                            code](std::size_t row) {
        std::string item;
        const ZELTCRS* entry = shares->at(row);
        if (!entry) return item;
        if (name >= 0) item = TradeRecords::shortText(*entry, name);
        item += ' ';
        if (code >= 0) entry->appendStringAtIndex(code, item, TradeRecords::kShortTextBytes);
        return item;
    });
    showListSheet(kCodeSheetTag, "请选择股票", std::move(items), [this](int row) {
        if (row >= 0) setCodeWithIndex(row);
    }, _selectedCodeIndex);
}

void NewSharesPurchaseView::setCodeWithIndex(int index) {
    const auto entry = getNewSharesByIndex(index);
    // Choosing the current entry again stops here, which keeps a quantity already typed and avoids
    // a second query.
    if (!entry || index == _selectedCodeIndex) return;
    m_nDeciLen = 0;
    // Set before sendStockInfo, which finds the entry to ask about through this index.
    _selectedCodeIndex = index;
    setButtonTitle(*_codeButton,
                   NewSharesList::field(*entry, "ZQMC") + " " + NewSharesList::field(*entry, "ZQDM") + "  ",
                   gfx::Color::black(), gfx::Font::boldSystem(15));
    _numTextField->setText("");
    // The old market belongs to the previous entry. Emptying it makes actionOK refuse until a
    // reply for the new choice arrives, so an order cannot carry the wrong market.
    market_.clear();
    sendStockInfo();
}

// ---- Accounts

void NewSharesPurchaseView::showAccountList() {
    std::vector<std::string> items;
    for (const auto& account : TradeDataBase::sharedInstance().account())
        items.push_back(account.marketName + " " + account.secuid + "  ");
    showListSheet(kAccountSheetTag, "选择股东账户", items, [this](int row) {
        if (row >= 0) setAccountTypeWithIndex(row);
    }, _accountIndex);
}

void NewSharesPurchaseView::setAccountTypeWithIndex(int index) {
    const auto& accounts = TradeDataBase::sharedInstance().account();
    if (index < 0 || std::size_t(index) >= accounts.size()) return;
    _accountIndex = index;
    const AccountInfo& account = accounts[std::size_t(index)];
    setButtonTitle(*_accountInfoButton, account.marketName + " " + account.secuid + "  ", gfx::Color::black(),
                   gfx::Font::boldSystem(15));
}

// With accounts of markets 1, 0 and 1 and the third one chosen, market 1 keeps the third, market 0
// moves to the second, and market 2 falls back to the first.
void NewSharesPurchaseView::setAccountTypeWithMarket(std::int32_t market) {
    const auto& accounts = TradeDataBase::sharedInstance().account();
    // The cast is sound because _accountIndex starts at 0 and setAccountTypeWithIndex, its only
    // writer, rejects negative values.
    if (std::size_t(_accountIndex) < accounts.size() && accounts[std::size_t(_accountIndex)].marketCode == market)
        return;
    for (std::size_t i = 0; i < accounts.size(); ++i)
        if (accounts[i].marketCode == market) return setAccountTypeWithIndex(int(i));
    setAccountTypeWithIndex(0);
}

std::string NewSharesPurchaseView::getSelectedAccountName() const {
    const auto& accounts = TradeDataBase::sharedInstance().account();
    // The index is 0 even when there are no accounts, so the bound check is what turns an empty
    // list into an empty name.
    if (_accountIndex < 0 || std::size_t(_accountIndex) >= accounts.size()) return {};
    return accounts[std::size_t(_accountIndex)].secuid;
}

// ---- Information and maximum

std::optional<TradeRequestText> NewSharesPurchaseView::infoText(const std::string& price) const {
    // Both queries share this text and differ only in price: the entry's SGJG field for the first,
    // the typed price for the maximum.
    const auto entry = selectedEntry();
    if (!entry) return std::nullopt;
    return TradeRequestText()
        .session()
        .functions(500, 4)
        .pair("bsflag", "0B")
        .pair("fundid", "")
        .pair("stkcode", NewSharesList::field(*entry, "ZQDM"))
        .pair("price", price);
}

void NewSharesPurchaseView::sendStockInfo() {
    const auto entry = selectedEntry();
    if (!entry) return;
    const auto text = infoText(NewSharesList::field(*entry, "SGJG"));
    TradeRequester::Options quiet;
    quiet.onFailure = [](const std::string&) {};
    // Dereferencing is fine here: infoText gives nullopt only when no entry is chosen, and that
    // case has already returned.
    requests().send(kStockInfoKey, TradeNetwork::kQueryTries, *text,
                    [this](const ZELTCRS::List& sets) { showStockInfo(sets, true); }, quiet);
}

void NewSharesPurchaseView::sendMax() {
    const auto text = infoText(_priceTextField->text());
    if (!text) return;
    TradeRequester::Options quiet;
    quiet.onFailure = [](const std::string&) {};
    requests().send(kMaxKey, TradeNetwork::kQueryTries, *text,
                    [this](const ZELTCRS::List& sets) { showStockInfo(sets, false); }, quiet);
}

void NewSharesPurchaseView::showStockInfo(const ZELTCRS::List& sets, bool withPrice) {
    ZELTCRS* set = trade::setAt(sets, 0);
    // A reply without a record leaves market_ untouched, so after a new choice it stays empty and
    // the order remains blocked.
    if (!set || !set->fetchFirst()) return;
    market_ = set->toStringWithFieldName("market");
    // Only the information query may write the price. The maximum query was sent because the
    // customer typed one, and its reply must not overwrite it.
    if (withPrice) {
        m_nDeciLen = set->toIntWithFieldName("precision");
        _priceTextField->setText(set->toStringWithFieldName("price"));
    }
    _fundLabel->setText(set->toStringWithFieldName("fundavl"));
    // A num of 1000 with classid 105 reads "1000 张"; with a classid outside 104 to 107 it reads
    // "1000 股".
    _maxLabel->setText(set->toStringWithFieldName("num") + " " + unitOf(set->toIntWithFieldName("classid")));
    setAccountTypeWithMarket(set->toIntWithFieldName("market"));
}

// ---- Typing

void NewSharesPurchaseView::textFieldEditStart(ui::TextField* field) {
    // Starting to edit drops the old price. If nothing is typed afterwards, no maximum is asked
    // for and actionOK refuses the empty field.
    if (field == _priceTextField.get()) _priceTextField->setText("");
    if (field == _numTextField.get()) liftForKeyboard(*_backgroundView, -kQuantityLift);
}

void NewSharesPurchaseView::textFieldEditExit(ui::TextField* field) {
    // The maximum depends on the price, not on the quantity, so only the return key in the price
    // field asks again, and only for a price above zero.
    if (field == _priceTextField.get() && trade::doubleValue(_priceTextField->text()) > 0) sendMax();
    _priceTextField->resignFirstResponder();
    _numTextField->resignFirstResponder();
    dropFromKeyboard();
}

bool NewSharesPurchaseView::shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                                          const std::string& replacement) {
    if (&field == _numTextField.get()) return trade::acceptsChange(field, range, replacement, trade::InputRule::Digits);
    if (&field != _priceTextField.get()) return false;
    if (replacement == "." && field.text().empty()) {
        // A point typed first reads 0 followed by the point.
        field.setText("0.");
        // The text has been set already; returning false keeps the field from inserting the typed
        // point a second time.
        return false;
    }
    // A precision of 0, which holds from choosing an entry until its information arrives, is
    // passed on as 3; a precision of 2 is passed as 2.
    return trade::acceptsChange(field, range, replacement, trade::InputRule::Price, 0,
                                m_nDeciLen > 0 ? m_nDeciLen : 3);
}

// ---- Subscribing

void NewSharesPurchaseView::actionOK() {
    _priceTextField->resignFirstResponder();
    _numTextField->resignFirstResponder();
    auto tell = [this](const char* message) {
        showAlertMsg(TradeAlerts::kTipTitle, message, std::string(TradeAlerts::kCloseButton));
    };
    if (_selectedCodeIndex == -1) return tell("请选择股票");
    const std::string price = _priceTextField->text(), quantity = _numTextField->text();
    if (isZero(price)) return tell("请输入申购价格");
    if (isZero(quantity)) return tell("请输入申购数量");
    const auto entry = selectedEntry();
    if (!entry) return;
    if (market_.empty()) {
        // The subscription goes to the new share's market: without its
        // information nothing could be sent after the confirmation.
        tell("尚未取得该新股的申购信息,请稍后再试");
        // The information query fails silently, so pressing the button sends a lost one again; one
        // still under way is left to finish instead of being doubled.
        if (!requests().isPending(kStockInfoKey)) sendStockInfo();
        return;
    }
    const std::string message = "操作类别:新股申购委托\n股东账号:" + getSelectedAccountName() +
                                "\n证券代码:" + NewSharesList::field(*entry, "ZQDM") +
                                "\n证券名称:" + NewSharesList::field(*entry, "ZQMC") + "\n申购价格:" + price +
                                "\n申购数量:" + quantity + "\n\n是否确认以上新股申购委托?";
    showConfirmAlert("委托确认提示", message, "确认", kConfirmRed);
    // alertView tells the alerts apart by this tag; without it the confirming tap would send
    // nothing.
    if (auto* alert = m_baseAlert()) alert->setTag(kConfirmTag);
}

void NewSharesPurchaseView::alertView(ui::AlertView& alert, int buttonIndex) {
    // Both tagged alerts act on button 0 alone; another button leaves the inputs as they are.
    if (buttonIndex != 0) return;
    if (alert.tag() == kConfirmTag) sendSubmit();
    else if (alert.tag() == kResultTag) updateData();
}

void NewSharesPurchaseView::sendSubmit() {
    const auto entry = selectedEntry();
    // Checked again because the page can change between the question and the answer: updateData or
    // a new choice empties market_, and then nothing is sent.
    if (!entry || market_.empty()) return;
    // The flag is "B" here but "0B" in the queries, so the two texts cannot stand in for each
    // other. The order time is in whole seconds since 1970; the cast cuts off the fraction.
    requests().submit(
        kSubmitKey, confirmedNote(SMTradeFunStockBSView::kOrderCheckIn, SMTradeFunStockBSView::orderTeller()),
        TradeRequestText()
            .session()
            .functions(500, 6)
            .pair("stkcode", NewSharesList::field(*entry, "ZQDM"))
            .pair("price", _priceTextField->text())
            .pair("qty", _numTextField->text())
            .pair("market", market_)
            .pair("secuid", getSelectedAccountName())
            .pair("bsflag", "B")
            .pair("ordertime", std::int64_t(foundation::Date::now().timeIntervalSince1970())),
        [this](const ZELTCRS::List& sets) { showResult(sets); });
}

void NewSharesPurchaseView::showResult(const ZELTCRS::List& sets) {
    // Without the counter's answer the inputs stay for the check.
    if (!tellAnswer(kSubmitKey, SMTradeFunStockBSView::orderTeller(), sets).known) return;
    // Reached only for a known answer. The tag makes closing the alert call updateData, so the
    // inputs are emptied after the customer has seen the result.
    if (auto* alert = m_baseAlert()) alert->setTag(kResultTag);
}

void NewSharesPurchaseView::updateData() {
    _priceTextField->setText("");
    _fundLabel->setText("");
    _maxLabel->setText("");
    _numTextField->setText("");
    market_.clear();
    // Back to no choice, which also lets the same entry be picked again: setCodeWithIndex ignores
    // the index already held. The account and the loaded list are kept, so a new subscription can
    // start from the code sheet.
    _selectedCodeIndex = -1;
}
