/*
 * Lets the customer change one of two passwords through a single form, with a segmented switch
 * choosing which. Construction builds the controls, lays out the trade-password form and asks for
 * the fund accounts; the reply fills `_fundidArray`, and `m_nBankIndex_` is the row of it that
 * both the button title and the fund change read. Submitting checks the entries on the spot, then
 * sends one of two requests. A refusal travels as an alert tag to `alertView`, which empties the
 * fields concerned. Captions and controls are matched by position, so both must keep the same
 * order.
 */
#include "trade/margin/SMPwdView.h"

#include <algorithm>
#include <cmath>

#include "gfx/Image.h"
#include "gfx/Text.h"
#include "trade/framework/RecordKeySet.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/framework/Utility.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/SegmentedControl.h"
#include "ui/TextField.h"

namespace {

constexpr const char* kFundDone = "资金密码修改成功。";

// `checkEntries` puts one of these in a refusal, `canSubmit` copies it to the alert, and
// `alertView` switches on it to pick the fields to empty.
constexpr int kOldPwdTag = 200;
constexpr int kNewPwdTag = 201;
constexpr int kConfirmTag = 202;
constexpr int kAccountSheetTag = 124;

// An absent field reads as empty text, so a record without "fundseq" is not taken for a main
// account.
std::string fieldOf(const SMPwdView::Record& record, const char* name) {
    const auto at = record.find(name);
    return at == record.end() ? std::string() : at->second;
}

} // namespace

SMPwdView::SMPwdView(const gfx::Rect& frame) : SMTradeBaseView(frame) {
    setBackgroundColor(gfx::Color::black());
    // The controls all sit on this inner view, so sliding it moves the whole form for the keyboard
    // while the page's own frame stays put.
    _backgroundView = ui::View::create(bounds());
    _backgroundView->setBackgroundColor(gfx::Color::black());
    addSubview(_backgroundView);

    // The order matters: index 1 is tested elsewhere as the fund password, and any other index is
    // handled as the trade password.
    m_pwdTypeSwitch_ = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{"交易密码", "资金密码"});
    m_pwdTypeSwitch_->setFont(gfx::Font::system(14));
    m_pwdTypeSwitch_->setSelectedSegmentIndex(0);
    m_pwdTypeSwitch_->addTarget(
        this, [this](ui::Control*) { pwdTypeChange(m_pwdTypeSwitch_->selectedSegmentIndex()); },
        ui::ControlEvents::ValueChanged);
    _backgroundView->addSubview(m_pwdTypeSwitch_);

    m_accountBtn_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    m_accountBtn_->setBackgroundImage(gfx::Image::named("checkbox.png"), ui::ControlState::Normal);
    setButtonTitle(*m_accountBtn_, "股东账号", gfx::Color::blue(), gfx::Font::boldSystem(15));
    m_accountBtn_->addTarget(this, &SMPwdView::showZJAccountList, ui::ControlEvents::TouchUpInside);
    _backgroundView->addSubview(m_accountBtn_);

    // The loop goes over the addresses of the members because they are still null here; `fields()`
    // would hand out null pointers until this is done.
    for (auto* field : {&m_oldPwdField_, &m_newPwdField_, &m_confirmPwdField_}) {
        *field = ui::View::create<ui::TextField>();
        setTextField(**field, "输入密码");
        (*field)->setFont(gfx::Font::boldSystem(14));
        (*field)->setSecureTextEntry(true);
        (*field)->setReturnKeyType(ui::ReturnKeyType::Done);
        (*field)->addTarget(this, &SMPwdView::editStarted, ui::ControlEvents::EditingDidBegin);
        (*field)->addTarget(this, &SMPwdView::editReturned, ui::ControlEvents::EditingDidEndOnExit);
        _backgroundView->addSubview(*field);
    }

    auto button = [&](const char* image, const char* title, void (SMPwdView::*action)()) {
        auto made = ui::Button::buttonWithType(ui::ButtonType::Custom);
        made->setBackgroundImage(gfx::Image::named(image), ui::ControlState::Normal);
        setButtonTitle(*made, title, gfx::Color::whiteColor());
        made->addTarget(this, action, ui::ControlEvents::TouchUpInside);
        _backgroundView->addSubview(made);
        return made;
    };
    m_submitBtn_ = button("btn_bs.png", "提交", &SMPwdView::canSubmit);
    m_resetBtn_ = button("btn_back.png", "重置", &SMPwdView::clearData);

    // Has to follow the creation of the account button and the fields, since it hides the one and
    // empties the others.
    setAccountListVisible(false);
    sendFundidQuery();
    showAlertMsg(TradeAlerts::kTipTitle, kRules, std::string(TradeAlerts::kCloseButton));
}

// The controls are held by shared pointers and may outlive the page, so each one that was given
// `this` is unhooked before the page goes.
SMPwdView::~SMPwdView() {
    m_pwdTypeSwitch_->removeTarget(this);
    m_accountBtn_->removeTarget(this);
    m_submitBtn_->removeTarget(this);
    m_resetBtn_->removeTarget(this);
    for (auto* field : fields()) {
        field->removeTarget(this);
        field->setDelegate(nullptr);
    }
}

std::vector<ui::TextField*> SMPwdView::fields() const {
    return {m_oldPwdField_.get(), m_newPwdField_.get(), m_confirmPwdField_.get()};
}

// ---- Layout

void SMPwdView::setAccountListVisible(bool visible) {
    // The old captions leave the background view before the vector forgets them; afterwards
    // nothing here could reach them to take them off.
    for (auto& label : m_fieldNameLabels) label->removeFromSuperview();
    m_fieldNameLabels.clear();
    std::vector<std::string> captions{"密码类型:"};
    // Second place, the same one the account button takes in `layoutSubviews`; this gives five
    // captions for the fund password and four for the trade password.
    if (visible) captions.push_back("资金账号:");
    for (const char* caption : {"旧密码:", "新密码:", "确认密码:"}) captions.push_back(caption);
    for (const auto& caption : captions) {
        auto label = ui::View::create<ui::Label>();
        label->setText(caption);
        label->setFont(gfx::Font::boldSystem(15));
        label->setTextColor(gfx::Color::whiteColor());
        label->setBackgroundColor(gfx::Color::clear());
        label->setTextAlignment(ui::TextAlignment::Right);
        _backgroundView->addSubview(label);
        m_fieldNameLabels.push_back(std::move(label));
    }
    m_accountBtn_->setHidden(!visible);
    // Emptied on each change of kind, so that a password typed for one kind is not submitted as
    // the other.
    for (auto* field : fields()) field->setText("");
    setNeedsLayout();
}

void SMPwdView::layoutSubviews() {
    // Six equal rows: at most five for the entries and the last for the buttons. With h = 480 a
    // row is 80, a control 60 high, and the buttons start at 5 * 80 + 10 = 410.
    const double w = bounds().width(), h = bounds().height();
    const double row = std::floor(h / 6), controlHeight = row - 20;
    // Keeps the current y, so a layout pass while the form is raised for typing does not put it
    // back down.
    _backgroundView->setFrame({0, _backgroundView->frame().y(), w, h});
    double labelWidth = 0;
    for (const auto& label : m_fieldNameLabels)
        labelWidth = std::max(labelWidth, gfx::measureText(label->text(), label->font(), w, gfx::LineBreak::WordWrap).width);
    labelWidth = std::ceil(labelWidth);
    for (std::size_t i = 0; i < m_fieldNameLabels.size(); ++i)
        m_fieldNameLabels[i]->setFrame({20, double(i) * row + 10, labelWidth, controlHeight});
    // The widest caption sets the column for all rows. With w = 320 and a caption width of 75 the
    // controls start at 95 and are 205 wide, which leaves 20 at the right edge.
    const double x = 20 + labelWidth, width = w - x - 20;
    // Must list the controls in the order of the captions, since row i pairs caption i with
    // control i. A hidden account button is left out, so the fields move up one row.
    std::vector<ui::View*> controls{m_pwdTypeSwitch_.get()};
    if (!m_accountBtn_->isHidden()) controls.push_back(m_accountBtn_.get());
    for (auto* field : fields()) controls.push_back(field);
    for (std::size_t i = 0; i < controls.size(); ++i)
        controls[i]->setFrame({x, double(i) * row + 10, width, controlHeight});
    const double buttonY = 5 * row + 10;
    m_submitBtn_->setFrame({60, buttonY, w / 2 - 80, controlHeight});
    m_resetBtn_->setFrame({w / 2 + 20, buttonY, w / 2 - 80, controlHeight});
}

void SMPwdView::pwdTypeChange(int index) {
    // A call from the switch itself arrives with the index already selected; only a call from
    // elsewhere has to move the switch.
    if (m_pwdTypeSwitch_->selectedSegmentIndex() != index) m_pwdTypeSwitch_->setSelectedSegmentIndex(index);
    setAccountListVisible(index == 1);
}

// ---- Fund accounts

void SMPwdView::sendFundidQuery() {
    requests().send(kFundidKey, TradeNetwork::kQueryTries, TradeRequestText().functions(500, 122, true).session(),
                    [this](const ZELTCRS::List& sets) { readFundids(sets); },
                    TradeRequester::Options::fullWidth());
}

void SMPwdView::readFundids(const ZELTCRS::List& sets) {
    // A reply without a first set leaves the earlier accounts and the selection as they were.
    if (!trade::setAt(sets, 0)) return;
    // Each fund account once (its first record), the main accounts first.
    const TradeRecords records = TradeRecords::of(sets, 0);
    const int fundid = records.fieldIndex("fundid"), fundseq = records.fieldIndex("fundseq");
    RecordKeySet seen([&records, fundid](std::uint32_t r, std::string& out) {
        if (ZELTCRS* set = records.at(r); set && fundid >= 0)
            set->appendStringAtIndex(fundid, out, TradeRecords::kShortTextBytes);
    });
    // Two lists keep the reply's order within each group. For records A/1, B/0, B/1, C/1
    // (fundid/fundseq) the second B is dropped, `mains` gets B, `others` gets A and C, and the
    // result is B, A, C.
    std::vector<std::size_t> mains, others;
    seen.insertAll(0, std::uint32_t(records.size()), [&](std::uint32_t r) {
        ZELTCRS* set = records.at(r);
        (fundseq >= 0 && TradeRecords::shortText(*set, fundseq) == "0" ? mains : others).push_back(r);
    });
    mains.insert(mains.end(), others.begin(), others.end());
    _fundidArray = records.only(mains);
    // An index into the previous list means nothing in the new one, so the selection returns to
    // the first account before the title is read.
    m_nBankIndex_ = 0;
    resetFundidButtonData();
}

std::string SMPwdView::accountTitle(const Record& account) {
    return fieldOf(account, "fundid") + (fieldOf(account, "fundseq") == "0" ? "(主)" : "");
}

// The same rule read straight from a row of the records: fundid 1001 with fundseq 0 gives
// "1001(主)", any other fundseq gives "1001".
std::string SMPwdView::accountTitle(const TradeRecords& accounts, std::size_t row) {
    return accounts.field(row, "fundid") + (accounts.field(row, "fundseq") == "0" ? "(主)" : "");
}

void SMPwdView::resetFundidButtonData() {
    // With no accounts the button keeps the title it was built with.
    if (_fundidArray.empty()) return;
    setButtonTitle(*m_accountBtn_, accountTitle(_fundidArray, std::size_t(m_nBankIndex_)), gfx::Color::black(),
                   gfx::Font::boldSystem(15));
}

void SMPwdView::showZJAccountList() {
    // This also rebuilds the captions and empties the three password fields, so opening the list
    // discards what was typed.
    setAccountListVisible(m_pwdTypeSwitch_->selectedSegmentIndex() == 1);
    if (_fundidArray.empty()) return;
    // The titles work from their own copy of the records, so a reply that replaces `_fundidArray`
    // while the sheet is open cannot pull the rows from under them.
    RowTexts titles(_fundidArray.size(), [accounts = std::make_shared<const TradeRecords>(_fundidArray)](
                                             std::size_t row) { return accountTitle(*accounts, row); });
    showListSheet(kAccountSheetTag, "选择资金账号", std::move(titles), [this](int row) {
        // Checked against the present list, which may be shorter than the one the sheet was opened
        // with.
        if (row < 0 || std::size_t(row) >= _fundidArray.size()) return;
        m_nBankIndex_ = row;
        resetFundidButtonData();
    }, m_nBankIndex_);
}

// ---- Typing

void SMPwdView::slideBackground(double by) {
    // `by` is the distance upwards, hence the minus sign; zero brings the form back down.
    if (by > 0)
        liftForKeyboard(*_backgroundView, -by);
    else
        dropFromKeyboard();
}

void SMPwdView::editStarted(ui::TextField* field) {
    if (!field) return;
    // Editing starts from an empty field each time, so returning to a field means typing that
    // password again.
    field->setText("");
    const bool fund = m_pwdTypeSwitch_->selectedSegmentIndex() == 1;
    const auto all = fields();
    // A field that is not one of the three gives 3, which the bound below turns into no slide at
    // all.
    const auto at = std::size_t(std::find(all.begin(), all.end(), field) - all.begin());
    // The distance grows with the field's row, and the fund form needs more because the account
    // row pushes its fields down: the confirmation rises 80 for the trade password and 150 for the
    // fund password.
    static constexpr double kTrade[] = {0, 40, 80}, kFund[] = {50, 110, 150};
    if (at < 3) slideBackground(fund ? kFund[at] : kTrade[at]);
}

// The return key walks from old to new to confirmation; each focus change begins editing there,
// and `editStarted` then sets the slide for that field. After the last one the keyboard goes and
// the form comes down.
void SMPwdView::editReturned(ui::TextField* field) {
    if (field == m_oldPwdField_.get()) {
        m_newPwdField_->becomeFirstResponder();
    } else if (field == m_newPwdField_.get()) {
        m_confirmPwdField_->becomeFirstResponder();
    } else if (field) {
        field->resignFirstResponder();
        slideBackground(0);
    }
}

// ---- Submit

std::optional<SMPwdView::Refusal> SMPwdView::checkEntries(const std::string& oldPwd, const std::string& newPwd,
                                                          const std::string& confirm) {
    // The first rule broken decides the message and the tag, so the old password is settled before
    // the new one is looked at.
    if (oldPwd.empty()) return Refusal{"请输入旧密码", kOldPwdTag};
    // The old password goes into the request like any password: the same
    // characters only (a stray "&" or "=" would change what it says).
    if (!Utility::checkInput(oldPwd)) return Refusal{"只允许输入数字和字母，您输入的字符无效！", kOldPwdTag};
    if (!Utility::checkInput(newPwd)) return Refusal{"只允许输入数字和字母，您输入的字符无效！", kNewPwdTag};
    // `size()` counts bytes, which equals the number of characters for digits and letters, so the
    // character check comes first. Lengths 6, 7 and 8 pass; 5 and 9 are refused.
    if (newPwd.size() < 6) return Refusal{"新密码少于6位，请重新输入！", kNewPwdTag};
    if (newPwd.size() > 8) return Refusal{"新密码大于8位，请重新输入！", kNewPwdTag};
    // The confirmation needs no checks of its own: once equal to the new password it has passed
    // the same ones.
    if (confirm != newPwd) return Refusal{"两次密码输入不相符，请重新输入", kConfirmTag};
    return std::nullopt;
}

void SMPwdView::canSubmit() {
    const std::string oldPwd = m_oldPwdField_->text(), newPwd = m_newPwdField_->text();
    if (auto refusal = checkEntries(oldPwd, newPwd, m_confirmPwdField_->text())) {
        const bool close = refusal->tag == kConfirmTag;
        showAlertMsg(TradeAlerts::kTipTitle, refusal->message, std::string(close ? "关闭" : "确定"));
        // The tag is set after the alert is shown because the alert exists only from then on.
        // Alerts without one of the three tags fall to the default branch of `alertView` and
        // change no field.
        if (auto* alert = m_baseAlert()) alert->setTag(refusal->tag);
        return;
    }
    if (m_pwdTypeSwitch_->selectedSegmentIndex() == 1)
        sendFundChange(oldPwd, newPwd);
    else
        sendTradeChange(oldPwd, newPwd);
}

void SMPwdView::alertView(ui::AlertView& alert, int) {
    switch (alert.tag()) {
    case kOldPwdTag:
        m_oldPwdField_->setText("");
        m_oldPwdField_->becomeFirstResponder();
        break;
    case kNewPwdTag:
        // Both entries go, since a confirmation of the refused password is of no use; the old
        // password stays.
        m_newPwdField_->setText("");
        m_confirmPwdField_->setText("");
        m_newPwdField_->becomeFirstResponder();
        break;
    case kConfirmTag:
        m_confirmPwdField_->setText("");
        m_confirmPwdField_->becomeFirstResponder();
        break;
    default:
        break;
    }
}

void SMPwdView::sendTradeChange(const std::string& oldPwd, const std::string& newPwd) {
    auto& store = TradeDataBase::sharedInstance();
    TradeRequestText text;
    text.functions(500, 12, true);
    // The session text is built with the old password as typed here; without a session string the
    // request goes out with no session part.
    if (store.erString()) text.session(store.getErStringReplaceNewPwd(oldPwd));
    text.pair("oldpwd", oldPwd).pair("newpwd", newPwd);
    // Nothing on the menu shows whether it took: the customer checks by
    // the password that works. A password change is named by its function
    // alone.
    const TradeSubmitTeller tell = [](const ZELTCRS::List&) -> TradeSubmitAnswer {
        return {TradeAlerts::kTipTitle, "交易密码修改成功。", true};
    };
    // `tell` serves both the note and the page's own handler below, so the outcome is worded the
    // same in either place.
    TradeSubmitNote note{"操作类别:修改交易密码", "", tell};
    // The session that sent it takes the new password as the answer comes,
    // whether the page is still there or not; a later login keeps its own.
    note.apply = [newPwd](const ZELTCRS::List&) {
        // Works from its own copy of the new password and does not touch the page, so it needs
        // neither the fields nor `this`.
        TradeDataBase::sharedInstance().erStringReplaceNewPwd(newPwd);
    };
    requests().submit(
        kTradeUpKey, std::move(note), text,
        [this, tell](const ZELTCRS::List& sets) {
            const TradeSubmitAnswer answer = tell(sets);
            showAlertMsg(answer.title, answer.message, std::string(TradeAlerts::kCloseButton));
            resetInputField();
        },
        TradeRequester::Options::fullWidth());
}

void SMPwdView::sendFundChange(const std::string& oldPwd, const std::string& newPwd) {
    // With no account loaded there is no fundid to send the change for, so nothing goes out; the
    // bound also guards the row read next.
    if (_fundidArray.empty() || std::size_t(m_nBankIndex_) >= _fundidArray.size()) return;
    const std::string fundid = _fundidArray.field(std::size_t(m_nBankIndex_), "fundid");
    // The chosen account appears in the note's text and selects the session string. No `apply`
    // step is given, so the stored session is not rewritten as it is for the trade password.
    requests().submit(
        kFundidUpKey, {"操作类别:修改资金密码\n资金账号:" + fundid, "", trade::fixedAnswer(kFundDone)},
        TradeRequestText()
            .functions(500, 13, true)
            .session(TradeDataBase::sharedInstance().getNewErStringByFundid(fundid))
            .pair("oldfundpwd", oldPwd)
            .pair("newfundpwd", newPwd),
        [this](const ZELTCRS::List&) {
            showAlertMsg(TradeAlerts::kTipTitle, kFundDone, std::string(TradeAlerts::kCloseButton));
            resetInputField();
        },
        TradeRequester::Options::fullWidth());
}

// Used after an answer: beyond emptying the fields it ends editing and lowers the form, whereas
// `clearData` leaves the keyboard and the slide alone.
void SMPwdView::resetInputField() {
    for (auto* field : fields()) {
        field->setText("");
        field->resignFirstResponder();
    }
    slideBackground(0);
}

void SMPwdView::clearData() {
    for (auto* field : fields()) field->setText("");
}
