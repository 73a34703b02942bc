/*
 * Runs the wizard step that opens a fund account: it loads the customer's data, lets the user
 * complete it and submits it. prepareSomething sends the query, and readCustomer fills the labels,
 * the fields and the two choice lists from its reply. okClick checks the form and asks for
 * confirmation, alertView passes the answer to submit, and a successful submission ends the step
 * through processComplete. Each choice is an index into its own record list, with -1 for none, so
 * a list and its index have to change together.
 */
#include "trade/fund/econtract/EContractProcessOpenAccountView.h"

#include <regex>

#include "foundation/Text.h"
#include "gfx/Image.h"
#include "kit/ZELTCRS.h"
#include "trade/framework/MenuListView.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeRequestText.h"
#include "trade/fund/econtract/EContractRequests.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/TextField.h"

namespace {

constexpr double kRowHeight = 30;
// Negative, because the form moves up to make room for the keyboard.
constexpr double kFormLift = -140;

// Every character but ASCII letters and digits and "-._~" as %XX of its
// UTF-8 bytes: "&", "=", "%", "+", "#", blanks and Chinese letters included.
std::string escaped(const std::string& value) { return foundation::text::percentEscape(value); }

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx: a Chinese
// letter of three bytes followed by "a" is 4 bytes and counts as 2.
std::size_t characters(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

// The company code and name are optional; without them the label stays empty and the request
// carries an empty tacode.
EContractProcessOpenAccountView::EContractProcessOpenAccountView(const gfx::Rect& frame,
                                                                 std::optional<std::string> tacode,
                                                                 std::optional<std::string> taname)
    : EContractProcessBaseView(frame), tacode_(std::move(tacode)), taname_(std::move(taname)) {
    scrollView_ = ui::View::create<ui::ScrollView>();
    scrollView_->setBackgroundColor(gfx::Color::clear());
    addSubview(scrollView_);

    ofNameLabel_ = valueLabel();
    ofNameLabel_->setText(taname_.value_or(""));
    idCardLabel_ = valueLabel();
    idCardTypeLabel_ = valueLabel();
    genderLabel_ = valueLabel();
    accountNameLabel_ = valueLabel();
    addressField_ = textField("输入联系地址");
    zipCodeField_ = textField("输入邮政编码");
    faxField_ = textField("输入传真");
    phoneField_ = textField("输入电话号码");
    mailField_ = textField("输入电子邮件");
    billDateButton_ = choiceButton("对帐单寄送时间", &EContractProcessOpenAccountView::showBillDate);
    billModeButton_ = choiceButton("对帐单寄送方式", &EContractProcessOpenAccountView::showBillMode);

    // The order here is the order on screen, since setFrame places each row by its index.
    const std::vector<std::pair<const char*, std::shared_ptr<ui::View>>> rows = {
        {"基金公司:", ofNameLabel_},         {"证件号码:", idCardLabel_},
        {"证件类型:", idCardTypeLabel_},     {"性别:", genderLabel_},
        {"帐户姓名:", accountNameLabel_},    {"联系地址:", addressField_},
        {"邮政编码:", zipCodeField_},        {"传真:", faxField_},
        {"电话号码:", phoneField_},          {"电子邮件:", mailField_},
        {"对帐单寄送时间:", billDateButton_}, {"对帐单寄送方式:", billModeButton_},
    };
    for (const auto& [caption, content] : rows) {
        auto title = ui::View::create<ui::Label>();
        setDefaultLabel(*title, caption, gfx::Color::whiteColor());
        title->setTextAlignment(ui::TextAlignment::Right);
        scrollView_->addSubview(title);
        scrollView_->addSubview(content);
        // Caption and content are kept as a pair so that setFrame can put them on one line.
        rows_.push_back({title, content});
    }

    okButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    okButton_->setBackgroundImage(gfx::Image::named("btn_bs.png"), ui::ControlState::Normal);
    setButtonTitle(*okButton_, "继续", gfx::Color::whiteColor());
    okButton_->addTarget(this, &EContractProcessOpenAccountView::okClick, ui::ControlEvents::TouchUpInside);
    addSubview(okButton_);
    // Called last: setFrame uses the rows and the button, and scrollView_ being set lets it run in
    // full.
    setFrame(frame);
}

// The controls are held by shared pointer and may outlive this step, so their raw pointers back to
// it are removed. Running requests are cancelled by the base destructor.
EContractProcessOpenAccountView::~EContractProcessOpenAccountView() {
    for (auto* button : {okButton_.get(), billDateButton_.get(), billModeButton_.get()}) button->removeTarget(this);
    for (auto* field : {addressField_.get(), zipCodeField_.get(), faxField_.get(), phoneField_.get(), mailField_.get()})
        field->setDelegate(nullptr);
}

std::shared_ptr<ui::Label> EContractProcessOpenAccountView::valueLabel() {
    auto label = ui::View::create<ui::Label>();
    setDefaultLabel(*label, "", gfx::Color::whiteColor());
    return label;
}

std::shared_ptr<ui::TextField> EContractProcessOpenAccountView::textField(const std::string& placeholder) {
    auto field = ui::View::create<ui::TextField>();
    setTextField(*field, placeholder);
    // The Done key arrives in textFieldShouldReturn, which moves on to the next field.
    field->setReturnKeyType(ui::ReturnKeyType::Done);
    return field;
}

// The title is a blue prompt until choose replaces it with the name of the chosen entry in black.
std::shared_ptr<ui::Button> EContractProcessOpenAccountView::choiceButton(
    const std::string& title, void (EContractProcessOpenAccountView::*action)()) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setBackgroundImage(gfx::Image::named("checkbox.png"), ui::ControlState::Normal);
    setButtonTitle(*button, title, gfx::Color::blue(), gfx::Font::boldSystem(15));
    button->addTarget(this, action, ui::ControlEvents::TouchUpInside);
    return button;
}

void EContractProcessOpenAccountView::setFrame(const gfx::Rect& frame) {
    EContractProcessBaseView::setFrame(frame);
    // A frame set before the constructor has made the scroll view has nothing to lay out yet.
    if (!scrollView_) return;
    const double w = frame.width(), h = frame.height();
    // A form lifted for the keyboard keeps its lift.
    scrollView_->setFrame({0, scrollView_->frame().y(), w, std::max(0.0, h - 50)});
    for (std::size_t k = 0; k < rows_.size(); ++k) {
        rows_[k].title->setFrame({10, kRowHeight * double(k), 110, 26});
        rows_[k].content->setFrame({124, kRowHeight * double(k), w - 134, 26});
    }
    // Twelve rows of 30 need 360 points. With h 400 the scroll view is 350 high, so the form
    // scrolls by 10; with a larger h the content just fills the view.
    scrollView_->setContentSize({w, std::max(h - 50, kRowHeight * double(rows_.size()))});
    okButton_->setFrame({(w - 100) / 2, h - 45, 100, 40});
}

// Error sets from the server are swallowed by the empty handler, but a transport failure is still
// reported through tradeRequestFailed.
void EContractProcessOpenAccountView::prepareSomething() {
    TradeRequester::Options options = fullWidthBrackets([](const std::string&) {}); // its error sets stay silent
    options.onTransportFailure = [this](const std::string& message) {
        tradeRequestFailed("OpenAccountRequestQuery", message);
    };
    requests().send("OpenAccountRequestQuery", TradeNetwork::kQueryTries,
                    TradeRequestText().functions(500, 250, true).session(),
                    [this](const ZELTCRS::List& sets) { readCustomer(sets); }, std::move(options));
}

// The first set describes the customer, the second holds the entries of both choice lists. Either
// may be missing: without the first the fields stay as they are.
void EContractProcessOpenAccountView::readCustomer(const ZELTCRS::List& sets) {
    if (!sets.empty() && sets[0]->fetchFirst()) {
        ZELTCRS& person = *sets[0];
        // Writes only if the reply has the field, so an absent one leaves the current text, while
        // one present but empty clears it.
        auto read = [&](const char* name, auto&& write) {
            if (person.fieldDescWithName(name)) write(person.toStringWithFieldName(name));
        };
        read("idno", [&](const std::string& v) { idCardLabel_->setText(v); });
        read("~idtype", [&](const std::string& v) { idCardTypeLabel_->setText(v); });
        read("~sex", [&](const std::string& v) { genderLabel_->setText(v); });
        read("custname", [&](const std::string& v) { accountNameLabel_->setText(v); });
        read("addr", [&](const std::string& v) { addressField_->setText(v); });
        read("postid", [&](const std::string& v) { zipCodeField_->setText(v); });
        read("telno", [&](const std::string& v) { faxField_->setText(v); });
        read("mobileno", [&](const std::string& v) { phoneField_->setText(v); });
        read("email", [&](const std::string& v) { mailField_->setText(v); });
        // The codes are kept apart from the readable "~idtype" and "~sex" shown above, because
        // submitPairs sends the codes.
        read("idtype", [&](const std::string& v) { idCardType_ = v; });
        read("sex", [&](const std::string& v) { gender_ = v; });
    }
    // The list a record belongs to by its "id", read no further than needed
    // to tell the ids apart (a read cut to whole characters is still longer
    // than either): a reply's records may all name one long text.
    Choices choices = TradeRecords::of(sets, 1);
    // Row numbers are collected first, and each list is then cut from the whole in one go; records
    // with another id belong to neither.
    std::vector<std::size_t> times, ways;
    const int id = choices.fieldIndex("id");
    for (std::size_t row = 0; row < choices.size(); ++row) {
        const ZELTCRS* record = choices.at(row);
        const std::string list = record ? record->toStringAtIndex(id, 16) : std::string();
        if (list == "delivertype") times.push_back(row);
        else if (list == "deliverway") ways.push_back(row);
    }
    // Both setters also select the first entry, so the form starts with a choice wherever the
    // reply offers one.
    setBillDateArray(choices.only(times));
    setBillModeArray(choices.only(ways));
}

// ---- Choices -------------------------------------------------------------------------

void EContractProcessOpenAccountView::choose(const Choices& list, int& current, ui::Button& button, int index) {
    // Shared by both lists. An index outside the list, or the one already chosen, changes neither
    // the index nor the title.
    if (index < 0 || std::size_t(index) >= list.size() || index == current) return;
    current = index;
    setButtonTitle(button, list.field(std::size_t(index), "iterm_name"), gfx::Color::black());
}

void EContractProcessOpenAccountView::setBillDateIndex(int index) {
    choose(billDateArray_, billDateIndex_, *billDateButton_, index);
}

void EContractProcessOpenAccountView::setBillModeIndex(int index) {
    choose(billModeArray_, billModeIndex_, *billModeButton_, index);
}

void EContractProcessOpenAccountView::setBillDateArray(Choices list) {
    billDateArray_ = std::move(list);
    // Without this reset, choose would take index 0 of the new list for the current choice and
    // leave the old title on the button. With an empty list the index stays -1, and okClick then
    // asks for a choice.
    billDateIndex_ = -1;
    setBillDateIndex(0);
}

void EContractProcessOpenAccountView::setBillModeArray(Choices list) {
    billModeArray_ = std::move(list);
    // Reset for the same reason as in setBillDateArray.
    billModeIndex_ = -1;
    setBillModeIndex(0);
}

void EContractProcessOpenAccountView::showChoices(int tag, const char* title, const Choices& list) {
    // No sheet opens before the lists have arrived or when the reply had no entries.
    if (list.empty()) return;
    std::vector<std::string> items;
    // The items keep the order of the list, so the index menuSelected receives fits it directly.
    for (std::size_t row = 0; row < list.size(); ++row) items.push_back(list.shortField(row, "iterm_name"));
    auto menu = std::make_shared<MenuListView>(gfx::Rect{0, 0, bounds().width(), bounds().height()}, items, title);
    menu->setM_delegate(this);
    showSheetView(menu);
    // Both lists use the same kind of sheet and the same callback; the tag is what tells them
    // apart.
    if (auto* sheet = alertSheet()) sheet->setTag(tag);
}

void EContractProcessOpenAccountView::showBillDate() { showChoices(kBillDateSheetTag, "对帐单寄送时间", billDateArray_); }

void EContractProcessOpenAccountView::showBillMode() { showChoices(kBillModeSheetTag, "对帐单寄送方式", billModeArray_); }

void EContractProcessOpenAccountView::menuSelected(int index) {
    // The tag is read before dismissSheetView, since the sheet may be gone afterwards.
    const int tag = alertSheet() ? alertSheet()->tag() : -1;
    dismissSheetView();
    // A negative index means nothing was picked: the sheet closes and the choice stays.
    if (index < 0) return;
    if (tag == kBillModeSheetTag) setBillModeIndex(index);
    else if (tag == kBillDateSheetTag) setBillDateIndex(index);
}

// ---- Typing --------------------------------------------------------------------------

bool EContractProcessOpenAccountView::shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange,
                                                                    const std::string& replacement) {
    // An empty replacement is a deletion and is let through, as is a line break below.
    if (replacement.empty()) return true;
    const char last = replacement.back();
    if (last == '\n' || last == '\r') return true;
    // The length is the one before the change: with five characters a sixth digit is accepted,
    // with six the next is refused.
    if (&field == zipCodeField_.get()) return isDigit(last) && characters(field.text()) < 6;
    // A hyphen is taken only once the field has text, so "010-" can be typed but a leading "-"
    // cannot.
    if (&field == faxField_.get() || &field == phoneField_.get())
        return isDigit(last) || (last == '-' && !field.text().empty());
    return true;
}

void EContractProcessOpenAccountView::textFieldDidBeginEditing(ui::TextField&) {
    liftForKeyboard(*scrollView_, kFormLift);
}

bool EContractProcessOpenAccountView::textFieldShouldReturn(ui::TextField& field) {
    // The order of the fields on screen, which the Done key follows.
    const std::vector<ui::TextField*> order = {addressField_.get(), zipCodeField_.get(), faxField_.get(),
                                               phoneField_.get(), mailField_.get()};
    for (std::size_t i = 0; i + 1 < order.size(); ++i)
        if (order[i] == &field) {
            order[i + 1]->becomeFirstResponder();
            return true;
        }
    // The mail field is the last one, so the form drops back here only; between fields it stays
    // lifted for the keyboard.
    if (&field == mailField_.get()) {
        field.resignFirstResponder();
        dropFromKeyboard();
    }
    return true;
}

// ---- Checking and sending ------------------------------------------------------------

bool EContractProcessOpenAccountView::isValidateEmail(const std::string& text) {
    // Static, so the pattern is compiled once. regex_match needs the whole text to fit: something
    // before the "@", then a domain ending in a dot and two to four letters, so an ending of ".cn"
    // passes and ".c" does not.
    static const std::regex pattern("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}");
    return std::regex_match(text, pattern);
}

void EContractProcessOpenAccountView::okClick() {
    const std::string& zip = zipCodeField_->text();
    // The order matters, because the first failed check supplies the message. An empty postcode
    // also fails the length check, but its own line comes first and asks for input.
    const std::vector<std::pair<bool, const char*>> checks = {
        {addressField_->text().empty(), "请输入联系地址"},
        {zip.empty(), "请输入邮政编码"},
        {characters(zip) < 6, "请输入正确邮政编码"},
        {faxField_->text().empty(), "请输入传真"},
        {phoneField_->text().empty(), "请输入电话号码"},
        {mailField_->text().empty(), "请输入电子邮件"},
        {!isValidateEmail(mailField_->text()), "请输入正确电子邮件"},
        {billDateIndex_ < 0 || std::size_t(billDateIndex_) >= billDateArray_.size(), "请选择对账单寄送时间"},
        {billModeIndex_ < 0 || std::size_t(billModeIndex_) >= billModeArray_.size(), "请选择对账单寄送方式"},
    };
    // Returning here also protects the lines below, which use both choice indexes without testing
    // them again.
    for (const auto& [failed, text] : checks)
        if (failed) return showAlertMsg("温馨提示", text, std::string());
    const std::string message = "账户姓名:" + accountNameLabel_->text() + "\n电话号码:" + phoneField_->text() +
                                "\n传真号码:" + faxField_->text() + "\n电子邮件:" + mailField_->text() +
                                "\n联系地址:" + addressField_->text() + "\n邮政编码:" + zip +
                                "\n对账单寄送时间:" + billDateArray_.field(std::size_t(billDateIndex_), "iterm_name") +
                                "\n对账单寄送方式:" + billModeArray_.field(std::size_t(billModeIndex_), "iterm_name") + "\n";
    showConfirmAlert("委托确认提示", message, "确认", gfx::Color::red());
    // The tag lets alertView tell this confirmation from other alerts, such as the warnings above.
    if (auto* alert = m_baseAlert()) alert->setTag(kConfirmTag);
}

// Only button 0 of the tagged alert submits; any other alert or button does nothing here.
void EContractProcessOpenAccountView::alertView(ui::AlertView& alert, int buttonIndex) {
    if (alert.tag() == kConfirmTag && buttonIndex == 0) submit();
}

// Builds the form's part of the request as name=value pairs joined by "&". The choices send their
// "iterm" code, not the "iterm_name" shown on the buttons, and an index of -1 gives an empty
// value.
std::string EContractProcessOpenAccountView::submitPairs() const {
    const std::vector<std::pair<const char*, std::string>> pairs = {
        {"tacode", tacode_.value_or("")},
        {"acctype", "1"},
        {"idtype", idCardType_},
        {"idno", idCardLabel_->text()},
        {"sex", gender_},
        {"addr", addressField_->text()},
        {"postid", zipCodeField_->text()},
        {"telno", phoneField_->text()},
        {"fax", faxField_->text()},
        {"email", mailField_->text()},
        {"name", accountNameLabel_->text()},
        {"delivertype", billDateIndex_ >= 0 ? billDateArray_.field(std::size_t(billDateIndex_), "iterm") : std::string()},
        {"deliverway", billModeIndex_ >= 0 ? billModeArray_.field(std::size_t(billModeIndex_), "iterm") : std::string()},
    };
    std::string text;
    // Values are escaped so that their own "&" or "=" cannot split a pair: an address "A&B" goes
    // out as "A%26B". The names are plain constants and need no escaping.
    for (const auto& [name, value] : pairs) text += std::string(text.empty() ? "" : "&") + name + "=" + escaped(value);
    return text;
}

// The pairs go through raw() because submitPairs has already joined and escaped them. The callback
// may hold this, as the base destructor cancels requests still running.
void EContractProcessOpenAccountView::submit() {
    requests().submit(
        "OpenAccountRequestSubmit", confirmedNote("基金账户查询"),
        TradeRequestText().functions(500, 251, true).session().raw(submitPairs()),
        [this](const ZELTCRS::List&) { processComplete(); }, fullWidthBrackets());
}
