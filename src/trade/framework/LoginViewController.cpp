/*
 * Builds the ordinary trade login form as table cells, checks what was typed and lays the trade
 * menu over the form in intoTrade. loadView makes the cells once, and rows() picks the ones on
 * show, so the row count, the cell lookup and the taps agree on one order. Picker choices come
 * back as delegate calls that write labels, and sendLoginMsg reads those labels and the fields as
 * its input. m_bHideBranchTitle decides whether the branch row is present, and m_bLogin decides
 * whether a quick trade goes to the menu or is stored.
 */
#include "trade/framework/LoginViewController.h"

#include <cstdio>

#include "foundation/Text.h"
#include "gfx/Context.h"
#include "gfx/Image.h"
#include "gfx/Surface.h"
#include "gfx/Text.h"
#include "shell/kpMCSegmentControl.h"
#include "shell/kpTabBarController.h"
#include "trade/framework/AccountType.h"
#include "trade/framework/ConfigInfo.h"
#include "trade/framework/SMLoginViewController.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeInputFilter.h"
#include "trade/framework/TradeViewManagerController.h"
#include "trade/framework/Utility.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Animation.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Switch.h"
#include "ui/TableViewCell.h"

namespace {

// The controller whose loadView ran last, not owned; null until a view has been loaded and again
// once that controller is destroyed.
LoginViewController* instance = nullptr;

constexpr double kSwitchHeight = 35;
// Space reckoned for one row; cells and heightForRowAtIndexPath both use two points less, so a row
// is 44 high.
constexpr double kRowHeight = 46;
// The dark rows of the trade login.
const gfx::Color kCellColor = gfx::Color::rgb255(34, 34, 38);

std::shared_ptr<ui::Label> whiteLabel(const gfx::Rect& frame) {
    auto label = ui::View::create<ui::Label>(frame);
    label->setTextColor(gfx::Color::whiteColor());
    label->setBackgroundColor(gfx::Color::clear());
    return label;
}

std::shared_ptr<ui::TableViewCell> row(const std::string& caption) {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "");
    cell->setFrame({0, 0, 320, kRowHeight - 2});
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(kCellColor);
    cell->contentView().setBackgroundColor(kCellColor);
    if (!caption.empty()) {
        auto label = whiteLabel(gfx::Rect{10, 0, 80, kRowHeight - 2});
        label->setText(caption);
        cell->contentView().addSubview(label);
    }
    return cell;
}

// Captions end at x 90, so fields start at 95; a height of 30 at y 7 centres them in the 44-point
// cell.
std::shared_ptr<ui::TextField> field(ui::TableViewCell& cell, double width) {
    auto made = ui::View::create<ui::TextField>(gfx::Rect{95, 7, width, 30});
    made->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    made->setKeyboardType(ui::KeyboardType::NumberPad);
    cell.contentView().addSubview(made);
    return made;
}

// Empty text counts as digits. The input filter relies on this: a one-character account leaves an
// empty rest to test.
bool allDigits(const std::string& text) {
    return text.find_first_not_of("0123456789") == std::string::npos;
}

} // namespace

// The lambda gives the indicator null before the view is loaded instead of asking view() for one.
LoginViewController::LoginViewController()
    : indicator_([this]() -> ui::View* { return isViewLoaded() ? view() : nullptr; }, false) {}

LoginViewController::~LoginViewController() {
    // A newer controller may have taken the slot in its own loadView, so it is cleared only when
    // it still points here.
    if (instance == this) instance = nullptr;
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
    // The widgets are shared and may outlive the controller, so their raw pointers back to it are
    // removed. They are null if the view was never loaded, hence the checks.
    for (const auto& f : {m_userNameField, m_passwordField, m_verifyField})
        if (f) {
            f->setDelegate(nullptr);
            f->removeTarget(this);
        }
    if (m_saveSwitch) m_saveSwitch->removeTarget(this);
    if (m_tradeTypeSegmented) m_tradeTypeSegmented->removeTarget(this);
}

LoginViewController* LoginViewController::getInstance() {
    return instance;
}

// ---- Screen -------------------------------------------------------------------------

void LoginViewController::loadView() {
    TradeBaseController::loadView();
    instance = this;
    ui::View& root = *view();
    m_tradeTypeSegmented = std::make_shared<kpMCSegmentControl>(std::vector<std::string>{"普通交易", "融资融券"});
    m_tradeTypeSegmented->setFrame({2, 2, 316, kSwitchHeight - 4});
    m_tradeTypeSegmented->setUnselectedBackgroundColor(gfx::Color::rgb255(111, 111, 111));
    m_tradeTypeSegmented->setUnselectedGradientBottomColor(gfx::Color::rgb255(11, 11, 11));
    m_tradeTypeSegmented->setSelectedBackgroundColor(gfx::Color::rgb255(48, 102, 209));
    m_tradeTypeSegmented->setSelectedGradientBottomColor(gfx::Color::rgb255(0, 51, 93));
    m_tradeTypeSegmented->setFont(gfx::Font::system(15));
    m_tradeTypeSegmented->setSegmentedControlStyle(ui::SegmentedControlStyle::Bordered);
    Utility::setLayer(*m_tradeTypeSegmented, gfx::Color::black(), 6, 2);
    // Chosen before the target is added, so this first selection cannot reach tradeChange.
    m_tradeTypeSegmented->setSelectedSegmentIndex(0);
    m_tradeTypeSegmented->addTarget(this, &LoginViewController::tradeChange, ui::ControlEvents::ValueChanged);
    root.addSubview(m_tradeTypeSegmented);
    auto sword = std::make_shared<ui::ImageView>(gfx::Image::named("swordRight.png"));
    sword->setFrame({10, 5, 20, 20});
    root.addSubview(sword);

    m_tableView = ui::View::create<ui::TableView>(gfx::Rect{0, kSwitchHeight, 320, 400});
    m_tableView->setRowHeight(kRowHeight);
    // The content fits without scrolling: a header of 40 and seven rows of 44 make 348 of the 400
    // points.
    m_tableView->setScrollEnabled(false);
    m_tableView->setBackgroundColor(gfx::Color::black());
    auto header = ui::View::create(gfx::Rect{0, 0, 320, 40});
    header->setBackgroundColor(gfx::Color::black());
    m_loginTitleLabel = whiteLabel(gfx::Rect{0, 0, 220, 40});
    m_loginTitleLabel->setText("在线交易登录");
    m_loginTitleLabel->setFont(gfx::Font::boldSystem(18));
    m_loginTitleLabel->setTextAlignment(ui::TextAlignment::Center);
    header->addSubview(m_loginTitleLabel);
    m_clientVersionLabel = whiteLabel(gfx::Rect{220, 0, 100, 40});
    header->addSubview(m_clientVersionLabel);
    m_tableView->setTableHeaderView(header);

    m_loginTypeCell = row("账户类型");
    m_loginTypeLabel = whiteLabel(gfx::Rect{95, 0, 200, kRowHeight - 2});
    m_loginTypeLabel->setText(AccountType::getContentByType('Z'));
    m_loginTypeCell->contentView().addSubview(m_loginTypeLabel);
    m_branchCell = row("营业部");
    m_branchLabel = whiteLabel(gfx::Rect{95, 0, 200, kRowHeight - 2});
    m_branchCell->contentView().addSubview(m_branchLabel);
    // No fixed caption here: this row's caption is the account kind, and loginTypePickerSelected
    // rewrites it, so it needs a label that is kept.
    m_userNameCell = row("");
    m_accountTypeLabel = whiteLabel(gfx::Rect{10, 0, 80, kRowHeight - 2});
    m_accountTypeLabel->setText(AccountType::getContentByType('Z'));
    m_userNameCell->contentView().addSubview(m_accountTypeLabel);
    m_userNameField = field(*m_userNameCell, 200);
    m_passwordCell = row("交易密码");
    m_passwordField = field(*m_passwordCell, 200);
    m_passwordField->setSecureTextEntry(true);
    m_verifyCell = row("验证码");
    m_verifyField = field(*m_verifyCell, 100);
    m_verifyImgView = std::make_shared<ui::ImageView>(gfx::Rect{205, 7, 90, 30});
    m_verifyCell->contentView().addSubview(m_verifyImgView);
    m_saveCell = row("记住账号");
    m_saveSwitch = ui::View::create<ui::Switch>(gfx::Rect{95, 8, 94, 27});
    m_saveCell->contentView().addSubview(m_saveSwitch);
    m_loginBtnCell = row("");
    auto login = ui::Button::buttonWithType(ui::ButtonType::RoundedRect);
    login->setFrame({40, 4, 240, kRowHeight - 10});
    login->setBackgroundImage(gfx::Image::named("btn_bs.png"), ui::ControlState::Normal);
    login->setTitle(std::string("登  录"), ui::ControlState::Normal);
    login->setTitleColor(gfx::Color::whiteColor(), ui::ControlState::Normal);
    // The button takes no touches itself; a tap falls through to the row, and
    // didSelectRowAtIndexPath starts the login.
    login->setUserInteractionEnabled(false);
    m_loginBtnCell->contentView().addSubview(login);
    for (const auto& f : {m_userNameField, m_passwordField, m_verifyField}) f->setDelegate(this);
    m_userNameField->addTarget(this, &LoginViewController::textChanged, ui::ControlEvents::EditingChanged);
    // Connected after the cells exist, because the table's questions are answered from rows(),
    // which hands those cells out.
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    root.addSubview(m_tableView);

    m_hideView = ui::View::create(root.bounds());
    m_hideView->setHidden(true);
    root.addSubview(m_hideView);
    m_waitView = std::make_shared<ui::ActivityIndicatorView>();
    m_waitView->setCenter({300, kSwitchHeight + 20});
    root.addSubview(m_waitView);
}

void LoginViewController::viewDidLoad() {
    TradeBaseController::viewDidLoad();
    view()->setBackgroundColor(gfx::Color::black());
    const std::string& version = ConfigInfo::getInstance().m_strClientSoftVersion;
    // Gives empty text past the end, where substr would throw for a start beyond the size, so a
    // short version still makes a label.
    auto part = [&](std::size_t from, std::size_t count) {
        return from < version.size() ? version.substr(from, count) : std::string();
    };
    // One digit, one digit, then two: "2105" shows as "(V2.1.05)", and "21" as "(V2.1.)".
    m_clientVersionLabel->setText("(V" + part(0, 1) + "." + part(1, 1) + "." + part(2, 2) + ")");
    m_saveSwitch->addTarget(this, &LoginViewController::saveOnOffChanged, ui::ControlEvents::ValueChanged);
}

void LoginViewController::viewWillAppear(bool animated) {
    TradeBaseController::viewWillAppear(animated);
    if (m_bHideBranchTitle) {
        // The flag changes before the row is inserted, so that the count the table gets from
        // rows() already includes the new row; a mismatch would break the table update.
        m_bHideBranchTitle = false;
        m_tableView->insertRowsAtIndexPaths({ui::IndexPath{0, 1}}, ui::TableViewRowAnimation::None);
    }
    // Password and check code are emptied at each appearance; the account stays unless there are
    // no stored records.
    m_passwordField->setText("");
    m_verifyField->setText("");
    setVerifyDate(ConfigInfo::getInstance().m_nRandCode);
    if (ConfigInfo::getInstance().getRecordCount() == 0) m_userNameField->setText("");
}

void LoginViewController::viewDidDisappear(bool animated) {
    TradeBaseController::viewDidDisappear(animated);
    indicator_.stop();
}

// Can be called before the view is loaded, as callQuickTradeByStockName may do, so the title label
// is checked first.
void LoginViewController::setSMLogin(bool margin) {
    m_bSMTrade = margin;
    if (m_loginTitleLabel) m_loginTitleLabel->setText(margin ? "融资融券交易登录" : "在线交易登录");
}

void LoginViewController::tradeChange() {
    // Segment 0 is this form itself and needs no action; segment 1 hands over to the tab bar's
    // change of login view.
    if (m_tradeTypeSegmented->selectedSegmentIndex() == 1)
        if (auto* tabs = kpTabBarController::tab()) tabs->viewChangeLoginView();
}

// ---- Check code ---------------------------------------------------------------------

std::string LoginViewController::verifyText(std::int32_t code) {
    // Keeps the last four digits and pads them with zeros: 120057 gives "0057". Four digits, a
    // possible sign and the end mark fit easily in the 16 bytes.
    char text[16];
    std::snprintf(text, sizeof text, "%04d", int(code % 10000));
    return text;
}

gfx::ImagePtr LoginViewController::getBitmapfromText(const std::string& text, gfx::Size size) {
    // A side under one point leaves nothing to draw on, so there is no image. Otherwise the text
    // gets a one-point margin: a 90 by 30 view leaves 88 by 28.
    if (size.width < 1 || size.height < 1) return nullptr;
    gfx::Surface surface(size, 1, gfx::PixelFormat::Grey8);
    surface.clear(gfx::Color::black());
    gfx::Context context(surface);
    gfx::drawTextInRect(context, text, {1, 1, size.width - 2, size.height - 2}, gfx::Font::system(20),
                        gfx::Color::whiteColor(), gfx::TextAlignment::Center, gfx::LineBreak::CharWrap);
    return surface.image();
}

void LoginViewController::setVerifyDate(std::int32_t code) {
    // Zero stands for no code: the number and picture already held stay in force.
    if (code == 0) return;
    m_uVerifyCode = code;
    m_verifyImg = getBitmapfromText(verifyText(code), m_verifyImgView->bounds().size);
    m_verifyImgView->setImage(m_verifyImg);
}

// ---- Login --------------------------------------------------------------------------

void LoginViewController::sendLoginMsg() {
    const std::string account = m_userNameField->text();
    const std::string password = m_passwordField->text();
    // The checks run in order, and the first that fails shows its alert and ends the attempt.
    // Accounts of 1 to 12 characters and passwords of 1 to 10 get through.
    if (account.empty()) return showAlertMsg(TradeAlerts::kTipTitle, "请输入账户代码", 1);
    if (account.size() >= 13) return showAlertMsg(TradeAlerts::kTipTitle, "输入账户有误", 1);
    if (password.empty()) return showAlertMsg(TradeAlerts::kTipTitle, "请输入密码", 1);
    if (password.size() >= 11) return showAlertMsg(TradeAlerts::kTipTitle, "输入密码有误", 1);
    const int typed = foundation::text::intValue(m_verifyField->text());
    // Compared as numbers against the four digits drawn by verifyText, so leading zeros make no
    // difference: for 120057 the value wanted is 57.
    if (typed != m_uVerifyCode % 10000) {
        // Draws the code already held again; no new one is made here.
        setVerifyDate(m_uVerifyCode);
        return showAlertWithButton(TradeAlerts::kTipTitle, typed == 0 ? "请输入验证码" : "输入验证码有误",
                                   kAlertTypeClose);
    }
    // The label is the store of the chosen kind, so its text must be exactly one of the
    // AccountType names for this lookup to work.
    const int kind = AccountType::getTypeByName(m_loginTypeLabel->text());
    // Kind 'Z' needs either a chosen branch or a full account number: 8 digits without a branch
    // are refused, 12 digits pass, and with a branch the length no longer matters here.
    if (kind == 'Z' && m_branchLabel->text().empty() && account.size() != 12)
        return showAlertWithButton(TradeAlerts::kTipTitle, "请选择营业部或填写完整12位的资金账号", kAlertTypeClose);
    // A lower-case first letter is raised in the field, "a123" becoming "A123"; kind 'C' stays as
    // typed.
    if (kind != 'C' && account[0] >= 'a' && account[0] <= 'z') {
        std::string raised = account;
        raised[0] = char(raised[0] - 'a' + 'A');
        m_userNameField->setText(raised);
    }
    // While the flag stands, further taps stop here, after the checks. netError clears it.
    if (m_bSendLoginMsg) return;
    m_bSendLoginMsg = true;
    if (m_waitView) m_waitView->startAnimating();
}

void LoginViewController::netError(const std::string& message) {
    showAlertWithButton(TradeAlerts::kTipTitle, message, kAlertTypeClose);
    // Without this reset sendLoginMsg would turn away each later attempt.
    m_bSendLoginMsg = false;
    if (m_waitView) m_waitView->stopAnimating();
}

void LoginViewController::intoTrade() {
    // Kept as a member because the view alone is handed to the form; the quick trade call and the
    // exit button need the controller too.
    menu_ = std::make_shared<TradeViewManagerController>();
    view()->addSubview(menu_->viewShared());
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame({0, 0, 60, 30});
    button->setBackgroundImage(gfx::Image::named("btn_left.png"), ui::ControlState::Normal);
    for (auto state : {ui::ControlState::Normal, ui::ControlState::Highlighted})
        button->setTitle(std::string("退出交易"), state);
    button->titleLabel().setFont(gfx::Font::boldSystem(12));
    // The button's callback holds the menu weakly: the navigation item must not keep a replaced
    // menu alive, and a tap after the menu is gone does nothing.
    std::weak_ptr<TradeViewManagerController> weak = menu_;
    button->addTarget(
        this,
        [weak](ui::Control*) {
            if (auto menu = weak.lock()) menu->logoutTrade();
        },
        ui::ControlEvents::TouchUpInside);
    navigationItem().setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(button));
    // Set last, so that by the time quick trades stop being stored, menu_ is there to take them.
    m_bLogin = true;
}

bool LoginViewController::callQuickTradeByStockName(const std::string& stockName, const std::string& stockCode,
                                                    const std::string& price, int bsFlag) {
    // A quick trade belongs to ordinary trading, so the form leaves margin mode first.
    setSMLogin(false);
    // Before login the trade is put aside in the members, a later one overwriting it, and false
    // tells the caller so. With a menu up it goes straight there, an empty price being passed as
    // no price rather than as empty text.
    if (!m_bLogin) {
        m_strStockName = stockName;
        m_strStockCode = stockCode;
        m_strStockPrice = price;
        m_bTradeFlag = bsFlag != 0;
        m_bQuickTrade = true;
        return false;
    }
    // The hosted menu takes the trade, as the trade tab's menu does.
    if (menu_)
        menu_->callQuickTradeByStockName(stockName, stockCode,
                                         price.empty() ? std::nullopt : std::optional<std::string>(price), bsFlag);
    return true;
}

// ---- Pickers and switches -------------------------------------------------------------

void LoginViewController::showLoginTypeList() {
    m_loginTypePicker = std::make_shared<LoginTypePicker>();
    // initData puts the wheel on row 1, so it has to run before the current kind is selected.
    m_loginTypePicker->initData(this);
    const int kind = AccountType::getTypeByName(m_loginTypeLabel->text());
    // A negative kind means the label's name was not recognised; the wheel then starts on 'Z', the
    // kind the form opens with.
    m_loginTypePicker->setSelectedIndex(AccountType::getIndexByType(kind < 0 ? 'Z' : char(kind)));
    showSheetView(m_loginTypePicker);
}

void LoginViewController::branchPickerSelected(const std::string& title, int index) {
    // sendLoginMsg tests this label for emptiness to learn whether a branch was chosen.
    m_branchLabel->setText(title);
    (void)ConfigInfo::getInstance().getRecordByIndex(index, false);
}

void LoginViewController::loginTypePickerSelected(const std::string& name, int) {
    m_loginTypeLabel->setText(name);
    m_accountTypeLabel->setText(name);
    // Kind 'C' is used without a branch, so the row goes, taking the table from seven rows to six.
    // The flag is tested in both cases so that choosing a similar kind twice does not delete or
    // insert the row twice, and it changes before the table is told, since rows() supplies the new
    // count.
    const bool customerCode = AccountType::getTypeByName(name) == 'C';
    if (customerCode && !m_bHideBranchTitle) {
        m_bHideBranchTitle = true;
        m_tableView->deleteRowsAtIndexPaths({ui::IndexPath{0, 1}}, ui::TableViewRowAnimation::Fade);
    } else if (!customerCode && m_bHideBranchTitle) {
        m_bHideBranchTitle = false;
        m_tableView->insertRowsAtIndexPaths({ui::IndexPath{0, 1}}, ui::TableViewRowAnimation::Fade);
    }
}

void LoginViewController::saveOnOffChanged() {
    // Switching off calls delstoreFile at once; switching on writes nothing by itself.
    if (!m_saveSwitch->isOn()) ConfigInfo::getInstance().delstoreFile(false);
}

void LoginViewController::saveLoginInfo() {
    auto& config = ConfigInfo::getInstance();
    // Saves a record that the configuration already finds for this branch code and account; with
    // no match nothing is written. The save switch is not consulted here.
    if (auto record = config.getRecordByBranchCode(m_nBranchCode, m_userNameField->text(), false))
        config.saveRecord(std::move(*record), false);
}

// ---- Editing --------------------------------------------------------------------------

void LoginViewController::slideTable(double y) {
    ui::Animation::beginAnimations("ResizeForKeyboard");
    ui::Animation::setAnimationDuration(0.2);
    // Just the top edge moves; the frame is set between begin and commit so that the change is
    // animated.
    const gfx::Rect f = m_tableView->frame();
    m_tableView->setFrame({f.x(), y, f.width(), f.height()});
    ui::Animation::commitAnimations();
}

void LoginViewController::intoInput(ui::TextField* field) {
    if (!field) return;
    // Remembered because onKeyPressed brings a key but no field, and "OK" has to know which field
    // it ends.
    m_curField = field;
    // From its resting place at y 35 the table rises 95 points, which keeps the lower fields clear
    // of the keypad.
    slideTable(-60);
    m_hideView->setHidden(false);
    field->setKeyboardType(ui::KeyboardType::NumberPad);
}

// Finishing a field leads to the next: account, then password, then check code. The table stays
// raised for the first two steps. After the check code, or for null, editing is over and the table
// slides back.
void LoginViewController::exitInput(ui::TextField* field) {
    for (const auto& f : {m_userNameField, m_passwordField, m_verifyField}) f->resignFirstResponder();
    m_hideView->setHidden(true);
    if (field == m_userNameField.get()) {
        m_passwordField->becomeFirstResponder();
    } else if (field == m_passwordField.get()) {
        m_verifyField->becomeFirstResponder();
    } else {
        // The segments end at y 33, so this gives 35, the same place loadView put the table.
        slideTable(m_tradeTypeSegmented->frame().maxY() + 2);
        m_hideView->setHidden(true);
    }
}

bool LoginViewController::textFieldShouldReturn(ui::TextField& field) {
    exitInput(&field);
    // The return key has been dealt with by moving the focus, so the field's own handling is
    // declined.
    return false;
}

void LoginViewController::onKeyPressed(const std::string& key) {
    // Other keys need nothing here; "OK" acts like the return key.
    if (key == "OK") exitInput(m_curField);
}

void LoginViewController::textChanged() {
    const std::string text = m_userNameField->text();
    // Runs after an edit and looks at the last character alone. A single lower-case letter is
    // raised, "a" becoming "A"; one at the end of longer text is dropped, "A12b" becoming "A12".
    if (text.empty() || text.back() < 'a' || text.back() > 'z') return;
    m_userNameField->setText(text.size() == 1 ? std::string(1, char(text[0] - 'a' + 'A'))
                                              : text.substr(0, text.size() - 1));
}

bool LoginViewController::shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                                        const std::string& replacement) {
    // Deletions and the return key pass untested, so a field can always be emptied and left.
    if (replacement.empty() || replacement.back() == '\n' || replacement.back() == '\0') return true;
    // Judged on the whole text as it would become, so that characters inserted in the middle or
    // pasted over a selection obey the same rule as typed ones.
    const std::string after = trade::textAfterChange(field.text(), range, replacement);
    // The first character has its own test and the rest must be digits: "12a" is refused because
    // "2a" is not all digits.
    if (&field == m_userNameField.get())
        return after.empty() || (Utility::checkInput(char32_t(after[0])) && allDigits(after.substr(1)));
    if (&field == m_passwordField.get()) return trade::keepsRule(after, trade::InputRule::LettersAndDigits);
    if (&field == m_verifyField.get()) return allDigits(after);
    // A field that is none of the three accepts no new characters.
    return false;
}

// ---- Table ------------------------------------------------------------------------------

std::vector<std::shared_ptr<ui::TableViewCell>> LoginViewController::rows() const {
    // The order here is the order on screen. The branch cell must stay second, because the inserts
    // and deletes name row 1.
    std::vector<std::shared_ptr<ui::TableViewCell>> out = {m_loginTypeCell};
    if (!m_bHideBranchTitle) out.push_back(m_branchCell);
    for (const auto& cell : {m_userNameCell, m_passwordCell, m_verifyCell, m_saveCell, m_loginBtnCell})
        out.push_back(cell);
    return out;
}

int LoginViewController::numberOfRowsInSection(ui::TableView&, int) {
    return int(rows().size());
}

std::shared_ptr<ui::TableViewCell> LoginViewController::cellForRowAtIndexPath(ui::TableView&,
                                                                              ui::IndexPath indexPath) {
    const auto all = rows();
    if (indexPath.row >= 0 && std::size_t(indexPath.row) < all.size()) return all[std::size_t(indexPath.row)];
    // An index outside the list gets a blank cell, so the table does not receive null.
    return std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "");
}

std::optional<double> LoginViewController::heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath) {
    return tableView.rowHeight() - 2;
}

void LoginViewController::didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, false);
    const auto all = rows();
    if (indexPath.row < 0 || std::size_t(indexPath.row) >= all.size()) return;
    const auto& cell = all[std::size_t(indexPath.row)];
    // Compared by cell, not by number, because hiding the branch row shifts those below it: the
    // login row is 6 with it and 5 without. Taps on the field rows do nothing.
    if (cell == m_loginTypeCell)
        showLoginTypeList();
    else if (cell == m_branchCell)
        appendBranchClick();
    else if (cell == m_loginBtnCell)
        sendLoginMsg();
}
