/*
 * Runs the trade login screen from the form to the trade menu and back. The mode segment and the
 * stored account record fill the form and a captcha is fetched; sendLoginMsg checks and sends the
 * input, and readLoginReply fills TradeDataBase before intoTrade lays the menu over the form.
 * logoutTrade undoes this. m_bSMTrade picks ordinary or margin trading throughout,
 * m_bHideBranchTitle must agree with the rows the table shows, and m_bLogin decides whether
 * appearing asks for a captcha or refreshes the menu.
 */
#include "trade/framework/SMLoginViewController.h"

#include <cmath>

#include "device/DeviceInfo.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "quote/ZELManager.h"
#include "shell/MyColor.h"
#include "shell/QuorvelAppDelegate.h"
#include "shell/kpMCSegmentControl.h"
#include "shell/kpTabBarController.h"
#include "trade/framework/AccountType.h"
#include "trade/framework/BusinessDepartmentInfo.h"
#include "trade/framework/TradeAccount.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/framework/TradeInputFilter.h"
#include "trade/framework/TradeLoginReply.h"
#include "trade/framework/TradeLoginText.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/framework/TradeViewManagerController.h"
#include "trade/framework/Utility.h"
#include "ui/Animation.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/KeyboardNotifications.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TableViewCell.h"

namespace {

// The controller constructed last. This pointer doesn't own it, and it is null when that
// controller is gone.
SMLoginViewController* instance = nullptr;
// Stays set for the rest of the run, so the landscape notice is made once however many controllers
// come and go.
bool landscapeNoticeMade = false;

std::function<std::shared_ptr<TradeViewManagerController>()>& marginMenuMaker() {
    // Made on first use, so setMarginMenuMaker works even while other globals are still being
    // constructed.
    static std::function<std::shared_ptr<TradeViewManagerController>()> maker;
    return maker;
}

// The table's y while a field is edited. The C kinds are 40 lower because the branch row, 40 high,
// is missing. With it the dynamic row starts at 34 + 6 * 40 = 274 and lands at 274 - 140 = 134;
// without it, at 234 - 100 = 134 again.
constexpr double kSlideAccount = -60, kSlideAccountC = -20, kSlideDynamic = -140, kSlideDynamicC = -100;

bool isAsciiLetterOrDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool allDigits(const std::string& text) {
    // True for an empty text, which lets keepsAccountRule accept a single letter.
    return text.find_first_not_of("0123456789") == std::string::npos;
}

// The account field: a letter or digit first, digits after it.
bool keepsAccountRule(const std::string& text) {
    // "A600" and "600" pass, "6A" doesn't. Empty text passes before text[0] is read.
    return text.empty() || (isAsciiLetterOrDigit(text[0]) && allDigits(text.substr(1)));
}

} // namespace

// Both texts are ignored. The indicator asks for its view through the callback, which answers null
// until the view is loaded, so that asking doesn't load it.
SMLoginViewController::SMLoginViewController(std::string, std::string)
    : indicator_([this]() -> ui::View* { return isViewLoaded() ? view() : nullptr; }, true) {
    setTitle("在线交易");
    instance = this;
}

SMLoginViewController::~SMLoginViewController() {
    // A newer controller may have taken the place already; its pointer must stay.
    if (instance == this) instance = nullptr;
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
    if (form_) {
        // The form's views are shared and may outlive this controller, so they are told to stop
        // calling it.
        form_->m_tableView->setDataSource(nullptr);
        form_->m_tableView->setDelegate(nullptr);
        for (ui::TextField* field : form_->fields()) {
            field->setDelegate(nullptr);
            field->removeTarget(this);
        }
        for (const auto& button : {form_->m_saveButton, form_->m_hideDynamicCodeBtn, form_->m_refreshVerifyButton,
                                   form_->m_loginButton})
            button->removeTarget(this);
        form_->m_tradeTypeSegmented->removeTarget(this);
    }
    // The pickers report to this controller through plain pointers as well, and a sheet may still
    // hold them.
    if (branchPicker_) branchPicker_->setM_selectDelgate(nullptr);
    if (loginTypePicker_) loginTypePicker_->initData(nullptr);
}

SMLoginViewController* SMLoginViewController::getInstance() {
    return instance;
}

void SMLoginViewController::setMarginMenuMaker(std::function<std::shared_ptr<TradeViewManagerController>()> maker) {
    marginMenuMaker() = std::move(maker);
}

// ---- Building the screen ----------------------------------------------------------

void SMLoginViewController::loadView() {
    TradeBaseController::loadView();
    ui::View& root = *view();
    root.setBackgroundColor(gfx::Color::black());
    // A new form is made each time the view loads, so the handlers are attached again below and
    // InitData fills the values afresh.
    form_ = std::make_unique<SMLoginForm>();
    SMLoginForm& f = *form_;

    m_uVerifyCode.reset();
    // Stands for ordinary mode, which setSMLogin compares with below: a saved margin segment
    // counts as a change there, an ordinary one doesn't.
    m_bConvert2PTJY = false;
    // The segment is restored before its target is added, so this can't run tradeChange.
    f.m_tradeTypeSegmented->setSelectedSegmentIndex(_saveTradeTypeIndex);
    f.m_tradeTypeSegmented->addTarget(this, &SMLoginViewController::tradeChange, ui::ControlEvents::ValueChanged);
    root.addSubview(f.m_tradeTypeSegmented);
    root.addSubview(f._swordIconView);
    // The cover goes in before the table and so lies behind it: the fields can still be tapped,
    // while taps outside the table reach the cover.
    root.addSubview(f.m_hideView);
    root.addSubview(f.m_tableView);
    f.m_tableView->setDataSource(this);
    f.m_tableView->setDelegate(this);

    for (ui::TextField* field : f.fields()) field->setDelegate(this);
    f.m_userNameField->addTarget(this, &SMLoginViewController::textChanged, ui::ControlEvents::EditingChanged);
    f.m_saveButton->addTarget(this, &SMLoginViewController::saveOnOffChanged, ui::ControlEvents::TouchUpInside);
    f.m_hideDynamicCodeBtn->addTarget(this, &SMLoginViewController::dynamicBtnAction,
                                      ui::ControlEvents::TouchUpInside);
    f.m_refreshVerifyButton->addTarget(this, &SMLoginViewController::refreshVerifyCode,
                                       ui::ControlEvents::TouchUpInside);
    f.m_loginButton->addTarget(this, &SMLoginViewController::sendLoginMsg, ui::ControlEvents::TouchUpInside);
    auto cover = std::make_shared<ui::Button>(f.m_hideView->bounds());
    cover->addTarget(this, &SMLoginViewController::clickBlank, ui::ControlEvents::TouchUpInside);
    f.m_hideView->addSubview(cover);

    // Puts the table back when the keyboard goes away by some way other than the form's own
    // handlers.
    foundation::NotificationCenter::defaultCenter().addObserver(
        this, ui::UIKeyboardWillHideNotification, nullptr,
        [this](const foundation::Notification&) { textFieldExit(); });

    // The mode must be set before InitData, which picks the stored record by m_bSMTrade.
    setSMLogin(_saveTradeTypeIndex == 1);
    InitData();
}

void SMLoginViewController::viewDidLoad() {
    TradeBaseController::viewDidLoad();
    // A menu that already exists when the view loads is laid over the new form, so a logged-in
    // customer returns to trading.
    if (_tradeViewManagerController) view()->addSubview(_tradeViewManagerController->viewShared());
}

void SMLoginViewController::viewWillAppear(bool animated) {
    TradeBaseController::viewWillAppear(animated);
    if (auto* nav = navigationController()) nav->navigationBar().setTintColor(gfx::Color::black());
    // The list is fetched again only when the announced version calls for it; setOrgName runs on
    // the reply and updates the branch shown.
    if (BusinessDepartmentInfo::sharedInstance().isNeedUpdateForAnnouncedVersion()) sendBranchListRequest();
    if (auto* tabs = kpTabBarController::tab(); tabs && tabs->isViewLoaded()) tabs->makeTabBarHidden(true);
    // Undoes a slide left over from editing before the screen went away.
    form_->m_tableView->setFrame(
        {0, SMLoginForm::kSegmentHeight, SMLoginForm::kTableWidth, SMLoginForm::kTableHeight});
    // Before login this fetches a captcha at each appearance; after it the form is covered, so the
    // menu's panel is refreshed instead.
    if (!m_bLogin)
        setStoreRecord();
    else if (_tradeViewManagerController)
        _tradeViewManagerController->reloadPanelData();
    showPendingLandscapeNotice();
}

void SMLoginViewController::viewDidDisappear(bool animated) {
    TradeBaseController::viewDidDisappear(animated);
    indicator_.stop();
    if (form_)
        for (ui::TextField* field : form_->fields()) field->resignFirstResponder();
}

void SMLoginViewController::viewDidUnload() {
    TradeBaseController::viewDidUnload();
    indicator_.stop();
    // Keeps the chosen mode for the next loadView, which restores the segment from it.
    if (form_) _saveTradeTypeIndex = form_->m_tradeTypeSegmented->selectedSegmentIndex();
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
}

void SMLoginViewController::backButtonTouched() {
    // Leaving the screen gives up a quick trade that was waiting for login, so a later login
    // doesn't open it.
    m_bQuickTrade = false;
    if (auto* tabs = kpTabBarController::tab()) tabs->setSelectedIndex(std::size_t(tabs->lastIndexBeforeTrade()));
}

// ---- The form ---------------------------------------------------------------------

void SMLoginViewController::InitData() {
    // Starts from no area, no branch and kind Z, then lets the current mode's stored record
    // replace them. Without a record these defaults stay, and setOrgName turns the -1 codes into
    // the first area and office of the list.
    m_nAreaId = m_nBranchCode = m_nOldBranchCode = -1;
    m_dispDncPwd = 0;
    m_cAccType = m_cOldAccType = 'Z';
    m_bHideBranchTitle = false;
    const auto record = loadTradeAccount(m_bSMTrade ? kTradeModeMargin : kTradeModeOrdinary);
    if (record) {
        m_cAccType = m_cOldAccType = record->cAccountType;
        m_pAccount = record->strAccount;
        m_nAreaId = record->nAreaId;
        m_nBranchCode = m_nOldBranchCode = record->nOrgId;
        m_dispDncPwd = record->nDyncPwd;
    }
    // Runs before the form is tested, so the branch codes are settled even when no view is loaded.
    setOrgName();
    if (!form_) return;
    const std::string kindName = AccountType::getContentByType(m_cAccType);
    form_->m_loginTypeLabel->setText(kindName);
    form_->m_accountTypeLabel->setText(kindName);
    form_->m_userNameField->setText(record ? m_pAccount.value_or("") : "");
    // A stored record exists only if the customer asked to be remembered, so the switch follows
    // its presence.
    setSaveButton(record.has_value());
    form_->m_passwordField->setText("");
    setDynamicCode(m_dispDncPwd);
    // Has to be set before the reload, because the table's row count is worked out from it.
    m_bHideBranchTitle = m_cAccType == 'C';
    form_->m_tableView->reloadData();
}

// Switches the mode, and reloads the stored account only when it differs from m_bConvert2PTJY, the
// mode last loaded. Calling it again with the same mode therefore leaves typed text alone.
// m_bSMTrade is set first since InitData reads it.
void SMLoginViewController::setSMLogin(bool margin) {
    m_bSMTrade = margin;
    if (form_) {
        form_->m_loginTitleLabel->setText(margin ? "融资融券交易登录" : "在线交易登录");
        form_->setModeIcon(margin);
    }
    if (m_bConvert2PTJY != margin) {
        m_bConvert2PTJY = margin;
        m_pAccount.reset();
        InitData();
    }
}

void SMLoginViewController::tradeChange() {
    const int segment = form_->m_tradeTypeSegmented->selectedSegmentIndex();
    _saveTradeTypeIndex = segment;
    // Acts only on a real change of mode; a change also needs a new captcha, which setStoreRecord
    // requests.
    if ((segment == 1 && !m_bSMTrade) || (segment == 0 && m_bSMTrade)) {
        setSMLogin(segment == 1);
        setStoreRecord();
    }
}

// Stores nothing: it asks for a captcha while nobody is logged in and does nothing afterwards.
void SMLoginViewController::setStoreRecord() {
    if (!m_bLogin) sendCaptchaRequest();
}

void SMLoginViewController::refreshVerifyCode() {
    sendCaptchaRequest();
}

void SMLoginViewController::showLoginTypeList() {
    loginTypePicker_ = std::make_shared<LoginTypePicker>();
    loginTypePicker_->initData(this);
    // The wheel starts on the kind named by the label; a name that isn't known gives a negative
    // number and falls back to Z.
    const int kind = AccountType::getTypeByName(form_->m_loginTypeLabel->text());
    loginTypePicker_->setSelectedIndex(AccountType::getIndexByType(kind < 0 ? 'Z' : char(kind)));
    // The sheet: a black bar with the title and "完成" over the wheel.
    auto content = ui::View::create(gfx::Rect{0, 0, LoginTypePicker::kWidth, 44 + LoginTypePicker::kHeight});
    content->setBackgroundColor(gfx::Color::black());
    auto title = ui::View::create<ui::Label>(gfx::Rect{0, 0, LoginTypePicker::kWidth, 44});
    title->setText("选择账户类型");
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setTextColor(gfx::Color::whiteColor());
    title->setFont(gfx::Font::boldSystem(20));
    title->setBackgroundColor(gfx::Color::clear());
    content->addSubview(title);
    auto done = ui::Button::buttonWithType(ui::ButtonType::Custom);
    done->setFrame({LoginTypePicker::kWidth - 48, 7, 44, 30});
    done->setBackgroundImage(gfx::Image::named("btn_black.png"), ui::ControlState::Normal);
    done->setTitle(std::string("完成"), ui::ControlState::Normal);
    done->setTitleColor(gfx::Color::whiteColor(), ui::ControlState::Normal);
    done->titleLabel().setFont(gfx::Font::boldSystem(14));
    done->addTarget(this, &SMLoginViewController::selectLoginTypeOK, ui::ControlEvents::TouchUpInside);
    content->addSubview(done);
    loginTypePicker_->setFrame({0, 44, LoginTypePicker::kWidth, LoginTypePicker::kHeight});
    content->addSubview(loginTypePicker_);
    showSheetView(content);
}

// Applies a pick at once, before the sheet is confirmed. The kind before this pick goes to
// m_cOldAccType, which selectLoginTypeOK compares to decide whether to empty the form. An unknown
// name changes nothing. Kind C has no branch row, and the tests of m_bHideBranchTitle keep the row
// from being deleted or inserted twice.
void SMLoginViewController::loginTypePickerSelected(const std::string& name, int) {
    const int kind = AccountType::getTypeByName(name);
    if (kind < 0) return;
    form_->m_loginTypeLabel->setText(name);
    form_->m_accountTypeLabel->setText(name);
    m_cOldAccType = m_cAccType;
    m_cAccType = char(kind);
    if (m_cAccType == 'C' && !m_bHideBranchTitle)
        setBranchRowHidden(true);
    else if (m_cAccType != 'C' && m_bHideBranchTitle)
        setBranchRowHidden(false);
}

// The flag changes first, so that when the table counts its rows again it gets the number the
// animation leads to: seven after the delete, eight after the insert.
void SMLoginViewController::setBranchRowHidden(bool hidden) {
    m_bHideBranchTitle = hidden;
    if (hidden)
        form_->m_tableView->deleteRowsAtIndexPaths({ui::IndexPath{0, 1}}, ui::TableViewRowAnimation::Fade);
    else
        form_->m_tableView->insertRowsAtIndexPaths({ui::IndexPath{0, 1}}, ui::TableViewRowAnimation::Fade);
}

// Empties the form only when account, password and captcha are all filled in. With one of them
// empty the rest is kept and no new captcha is fetched, so a customer who picks the kind halfway
// through loses nothing.
void SMLoginViewController::resetFieldsAfterChange() {
    SMLoginForm& f = *form_;
    if (f.m_verifyField->text().empty() || f.m_userNameField->text().empty() || f.m_passwordField->text().empty())
        return;
    f.m_verifyField->setText("");
    f.m_userNameField->setText("");
    f.m_passwordField->setText("");
    if (m_dispDncPwd) f.m_dynamicField->setText("");
    refreshVerifyCode();
}

// Closes the sheet even if nothing changed. Making the old kind equal to the new one keeps a
// second confirmation from emptying the form again.
void SMLoginViewController::selectLoginTypeOK() {
    dismissSheetView();
    if (m_cAccType == m_cOldAccType) return;
    m_cOldAccType = m_cAccType;
    resetFieldsAfterChange();
}

// Turns the stored area and branch ids into the positions the wheels work with. Ids not in the
// list start the wheels at 0, 0; a match also brings the label and prefix up to date. With an
// empty list no sheet opens.
void SMLoginViewController::appendBranchClick() {
    const auto& areas = BusinessDepartmentInfo::sharedInstance().getArray();
    if (areas.empty()) return;
    std::size_t area = 0, org = 0;
    for (std::size_t a = 0; a < areas.size(); ++a)
        if (areas[a].areaId == m_nAreaId) {
            area = a;
            for (std::size_t o = 0; o < areas[a].orgList.size(); ++o)
                if (areas[a].orgList[o].orgId == m_nBranchCode) {
                    org = o;
                    m_nOrgPrefix = areas[a].orgList[o].orgPrefix;
                    form_->m_branchLabel->setText(areas[a].orgList[o].orgName);
                }
        }
    branchPicker_ = std::make_shared<SMBranchTableListView>(gfx::Rect{0, 0, 320, 300}, int(area), int(org));
    branchPicker_->setM_selectDelgate(this);
    showSheetView(branchPicker_);
}

// Turns positions back into ids. They are checked against the list as it is now, since it may have
// been read again while the sheet was open; a bad position changes nothing and leaves the sheet
// up. The old code is saved before it is overwritten, for selectBranchOK to compare.
void SMLoginViewController::branchSelect(int areaIndex, int orgIndex) {
    const auto& areas = BusinessDepartmentInfo::sharedInstance().getArray();
    if (areaIndex < 0 || std::size_t(areaIndex) >= areas.size()) return;
    const BranchArea& area = areas[std::size_t(areaIndex)];
    if (orgIndex < 0 || std::size_t(orgIndex) >= area.orgList.size()) return;
    const BranchOffice& office = area.orgList[std::size_t(orgIndex)];
    m_nAreaId = area.areaId;
    form_->m_branchLabel->setText(office.orgName);
    m_nOldBranchCode = m_nBranchCode;
    m_nBranchCode = office.orgId;
    m_nOrgPrefix = office.orgPrefix;
    selectBranchOK();
}

// Choosing the same office again only closes the sheet; another one goes through
// resetFieldsAfterChange.
void SMLoginViewController::selectBranchOK() {
    dismissSheetView();
    if (m_nBranchCode == m_nOldBranchCode) return;
    m_nOldBranchCode = m_nBranchCode;
    resetFieldsAfterChange();
}

// Makes the stored ids fit the list. An unknown area falls back to the first area and its first
// office; a known area with an unknown office falls back to that area's first office. An empty
// list leaves the ids as they are, so this runs again when the list arrives.
void SMLoginViewController::setOrgName() {
    const auto& areas = BusinessDepartmentInfo::sharedInstance().getArray();
    if (areas.empty()) return;
    std::size_t area = 0, org = 0;
    if (m_nAreaId != -1 && m_nBranchCode != -1) {
        for (std::size_t a = 0; a < areas.size(); ++a)
            if (areas[a].areaId == m_nAreaId) {
                area = a;
                for (std::size_t o = 0; o < areas[a].orgList.size(); ++o)
                    if (areas[a].orgList[o].orgId == m_nBranchCode) org = o;
                break;
            }
    }
    m_nAreaId = areas[area].areaId;
    if (org < areas[area].orgList.size()) {
        const BranchOffice& office = areas[area].orgList[org];
        m_nBranchCode = office.orgId;
        m_nOrgPrefix = office.orgPrefix;
        if (form_) form_->m_branchLabel->setText(office.orgName);
    }
}

void SMLoginViewController::dynamicBtnAction() {
    // setDynamicCode moves frames, so running it inside the block makes the switch slide and the
    // field open over 0.3 seconds.
    ui::Animation::animateWithDuration(0.3, [this] { setDynamicCode(m_dispDncPwd ? 0 : 1); });
}

// Reduces the value to 0 or 1 and keeps it even without a form, as the login input and stored
// record read m_dispDncPwd.
void SMLoginViewController::setDynamicCode(std::int32_t on) {
    m_dispDncPwd = on ? 1 : 0;
    if (form_) form_->setDynamicCode(m_dispDncPwd != 0);
}

void SMLoginViewController::saveOnOffChanged() {
    setSaveButton(!_isSave);
}

void SMLoginViewController::setSaveButton(bool on) {
    _isSave = on;
    if (form_) form_->setSaveButton(on);
}

// ---- Requests -------------------------------------------------------------------------

void SMLoginViewController::sendCaptchaRequest() {
    // No failure handler is passed here, so the code and picture from the last good reply are left
    // as they were.
    requests().send(tradelogin::kCaptchaKey, TradeNetwork::kQueryTries,
                    TradeRequestText().raw(tradelogin::kCaptchaText),
                    [this](const ZELTCRS::List& sets) { readCaptchaReply(sets); });
}

void SMLoginViewController::sendBranchListRequest() {
    // With the body: the list is kept only when the reply came whole.
    TradeRequester::Options options;
    options.onReplyWithData = [this](const ZELTCRS::List& sets, const std::vector<std::uint8_t>& body) {
        BusinessDepartmentInfo::sharedInstance().readBranchListReply(
            ZELRecordSets(sets, ZELTCRS::splitBody(body).cameWhole()));
        // The stored ids are matched again, because the new list may have changed offices or
        // filled an empty one.
        setOrgName();
    };
    requests().send(
        tradelogin::kBranchListKey, TradeNetwork::kQueryTries,
        TradeRequestText().raw(BusinessDepartmentInfo::kRequestText), [this](const ZELTCRS::List&) { setOrgName(); },
        std::move(options));
}

void SMLoginViewController::readCaptchaReply(const ZELTCRS::List& sets) {
    for (const auto& set : sets)
        if (set) set->ZELLogField();
    ZELTCRS* first = trade::setAt(sets, 0);
    // A reply without a record returns before anything is cleared, keeping the captcha on screen.
    if (!first || !first->fetchFirst()) return;
    form_->m_verifyField->setText("");
    // The typed text, code, picture and running decode belong to the old captcha and go together,
    // so that an old code can't be paired with a new picture.
    m_uVerifyCode.reset();
    m_verifyImg.reset();
    captchaDecode_.reset();
    const std::string code = first->toStringWithFieldName("code");
    // An empty code stays unset, which checkInput sees as no value at all.
    if (!code.empty()) m_uVerifyCode = code;
    form_->m_verifyImgView->setImage(nullptr);
    auto cell = first->fieldValueWithName("image");
    auto* bytes = cell ? std::get_if<std::vector<std::uint8_t>>(&*cell) : nullptr;
    // Without picture bytes the image stays blank but the code is kept; a tap on the blank box
    // fetches another.
    if (!bytes) return;
    // Decoded over the next turns for the pixels of its box (a picture far
    // larger is reduced while it is read).
    const double scale = ui::Screen::mainScreen().scale();
    // The target is in pixels, rounded up: the box of 96 by 30 at scale 2 gives 192 by 60.
    const gfx::Size box = form_->m_verifyImgView->bounds().size;
    captchaDecode_ = std::make_unique<gfx::PngDecodeInTurns>(
        std::move(*bytes), int(std::ceil(box.width * scale)), int(std::ceil(box.height * scale)), 1,
        [this](gfx::ImagePtr image) {
            m_verifyImg = std::move(image);
            form_->m_verifyImgView->setImage(m_verifyImg);
            captchaDecode_.reset();
        });
}

// A device without a hardware address contributes an empty text.
std::string SMLoginViewController::currentNetaddr() const {
    return tradelogin::netaddr(ZELManager::sharedZELManager().GetDecryptPhoneNum(),
                               device::DeviceInfo::current().hardwareAddress().value_or(""));
}

// For mistakes found before sending. The alert isn't given the login error tag, so closing it
// keeps the captcha, which hasn't been used.
void SMLoginViewController::showFormAlert(const std::string& message) {
    showAlertWithButton(TradeAlerts::kTipTitle, message, kAlertTypeClose);
}

void SMLoginViewController::sendLoginMsg() {
    SMLoginForm& f = *form_;
    // Gathers the form into plain values so that the checks and the request text work without
    // views. The mode, kind and branch come from members, the rest from the fields.
    tradelogin::Form input;
    input.margin = m_bSMTrade;
    input.kind = m_cAccType;
    input.account = f.m_userNameField->text();
    input.password = f.m_passwordField->text();
    input.captchaTyped = f.m_verifyField->text();
    input.captchaCode = m_uVerifyCode;
    input.dynamicOn = m_dispDncPwd != 0;
    input.dynamicPassword = f.m_dynamicField->text();
    input.branchCode = m_nBranchCode;
    input.orgPrefix = m_nOrgPrefix;
    // A message means the input was refused: it is shown and nothing is sent.
    if (auto message = tradelogin::checkInput(input)) {
        showFormAlert(*message);
        return;
    }
    // Shows the customer the account in its raised form; the field is written only if it differs.
    const std::string raised = tradelogin::raisedAccount(input.kind, input.account);
    if (raised != input.account) f.m_userNameField->setText(raised);
    // Kept because readLoginReply has to read the answer with the same address the request
    // carried.
    sentNetaddr_ = currentNetaddr();
    TradeRequester::Options options;
    options.onFailure = [this](const std::string& message) { loginFailed(message); };
    requests().send(tradelogin::kLoginKey, TradeNetwork::kQueryTries, tradelogin::loginText(input, sentNetaddr_),
                    [this](const ZELTCRS::List& sets) { readLoginReply(sets); }, std::move(options));
}

void SMLoginViewController::loginFailed(const std::string& message) {
    showAlertWithButton(TradeAlerts::kErrorTitle, message, kAlertTypeClose);
    // The tag lets alertView tell this alert from others and fetch a new captcha when it is
    // closed.
    if (auto* alert = m_baseAlert()) alert->setTag(kLoginErrorAlertTag);
}

void SMLoginViewController::readLoginReply(const ZELTCRS::List& sets) {
    TradeLoginReply reply = TradeLoginReply::read(sets, m_bSMTrade, sentNetaddr_);
    // A reply without a session is no login: entering trading without one
    // would only fail on every page.
    if (!reply.session) {
        loginFailed("登录应答无效，请重新登录");
        return;
    }
    // The store is filled before intoTrade, which reads the notices from it, and after the session
    // test, so a refused reply leaves it untouched.
    TradeDataBase& store = TradeDataBase::sharedInstance();
    store.setPrompt(reply.prompt);
    store.setSingleflag(reply.singleflag);
    store.setErString(reply.session, reply.accounts);
    // An empty list isn't written, leaving what the store holds.
    if (!reply.accountsPT.empty()) store.setErStringPT(reply.accountsPT);
    savAccountInfo();
    if (reply.notices) store.bullion() = std::move(*reply.notices);
    auto& defaults = foundation::UserDefaults::standard();
    // Written at the first successful login only; later logins find the flag set and skip the
    // write.
    if (!defaults.boolForKey(kFirstLoginKey)) {
        defaults.setBool(kFirstLoginKey, true);
        defaults.synchronize();
    }
    store.setCheckcode(form_->m_verifyField->text());
    intoTrade();
}

// Keeps one record for each mode, so remembering a margin account doesn't touch the ordinary one.
// With the switch off, a successful login also forgets the earlier record. The password isn't
// among the values written.
void SMLoginViewController::savAccountInfo() {
    const int mode = m_bSMTrade ? kTradeModeMargin : kTradeModeOrdinary;
    if (!_isSave) {
        removeTradeAccount(mode);
        return;
    }
    TradeAccount record;
    record.nAreaId = m_nAreaId;
    record.nOrgId = m_nBranchCode;
    record.cAccountType = m_cAccType;
    // The dynamic switch is remembered for ordinary trading only; a margin record holds 0, so that
    // form opens with the field closed.
    record.nDyncPwd = (!m_bSMTrade && m_dispDncPwd) ? 1 : 0;
    record.strAccount = form_->m_userNameField->text();
    removeTradeAccount(mode);
    saveTradeAccount(mode, record);
}

// ---- Trading ------------------------------------------------------------------------

void SMLoginViewController::dropMenu() {
    // The move empties the member at once, so code run while the view is removed finds no menu,
    // and intoTrade can test whether a new one was made.
    auto menu = std::move(_tradeViewManagerController);
    if (!menu) return;
    if (menu->isViewLoaded()) menu->view()->removeFromSuperview();
    // The menu may be what asked for the logout (its alert): it goes once
    // that call has returned.
    foundation::RunLoop::main().post([menu] {});
}

void SMLoginViewController::intoTrade() {
    dropMenu();
    // Margin trading uses the registered maker. If none is set, or it returns null, the next line
    // falls back to the ordinary menu, so there is a menu from there on.
    if (m_bSMTrade && marginMenuMaker()) _tradeViewManagerController = marginMenuMaker()();
    if (!_tradeViewManagerController) _tradeViewManagerController = std::make_shared<TradeViewManagerController>();
    view()->addSubview(_tradeViewManagerController->viewShared());
    // Passes on the trade parked by callQuickTradeByStockName before login, with an empty price
    // turned into no price.
    if (m_bQuickTrade)
        _tradeViewManagerController->callQuickTradeByStockName(
            m_strStockName, m_strStockCode,
            m_strStockPrice.empty() ? std::nullopt : std::optional<std::string>(m_strStockPrice), m_bTradeFlag);
    m_bLogin = true;
    // The idle period counts from the log-on's answer too: a customer who
    // logs in and touches nothing more meets the lock after the set minutes.
    if (auto* delegate = AppDelegate()) delegate->resetTimer();
    // Closes the keyboard, which belongs to the form now lying under the menu.
    for (ui::TextField* field : form_->fields()) field->resignFirstResponder();
    auto& bullion = TradeDataBase::sharedInstance().bullion();
    if (!bullion.empty()) _tradeViewManagerController->showNoticeByArray(&bullion);
}

// Takes the menu away first, then clears the session and the typed secrets. InitData finally fills
// the form from the stored record, so a remembered account comes back while the password and
// captcha stay empty. Callers that don't need a captcha now pass false.
void SMLoginViewController::logoutTrade(bool fetchCaptcha) {
    dropMenu();
    TradeDataBase& store = TradeDataBase::sharedInstance();
    store.clearDataBase();
    // The next customer sees nothing of this one's session.
    store.bullion().clear();
    store.setCheckcode("");
    store.setPrompt("");
    if (form_) {
        if (!_isSave) form_->m_userNameField->setText("");
        form_->m_passwordField->setText("");
        form_->m_verifyField->setText("");
    }
    m_bLogin = false;
    m_bQuickTrade = false;
    m_pAccount.reset();
    InitData();
    if (fetchCaptcha) sendCaptchaRequest();
}

// True means the trade went to a customer who is logged in. False means either that the code was
// empty and nothing was kept, or that the trade was parked until login; pendingQuickTrade tells
// the two apart when none was parked before. A later parked trade replaces the earlier one.
bool SMLoginViewController::callQuickTradeByStockName(const std::string& stockName, const std::string& stockCode,
                                                      const std::string& price, int bsFlag) {
    if (stockCode.empty()) return false;
    if (m_bLogin) {
        if (_tradeViewManagerController)
            _tradeViewManagerController->callQuickTradeByStockName(
                stockName, stockCode, price.empty() ? std::nullopt : std::optional<std::string>(price), bsFlag);
        return true;
    }
    m_strStockName = stockName;
    m_strStockCode = stockCode;
    m_strStockPrice = price;
    // Only zero or not zero survives parking: a flag of 2 comes back from pendingQuickTrade as 1.
    // A logged-in call passes the number unchanged.
    m_bTradeFlag = bsFlag != 0;
    m_bQuickTrade = true;
    return false;
}

std::optional<SMLoginViewController::QuickTrade> SMLoginViewController::pendingQuickTrade() const {
    if (!m_bQuickTrade) return std::nullopt;
    return QuickTrade{m_strStockName, m_strStockCode, m_strStockPrice, m_bTradeFlag ? 1 : 0};
}

// ---- Waiting indicator and landscape notice -------------------------------------------

void SMLoginViewController::showWaitingHud() {
    indicator_.showWaitingHud(kWaitSeconds);
}

void SMLoginViewController::hudWasHidden() {
    indicator_.hudWasHidden();
}

void SMLoginViewController::showWaitHUDWithTime(std::int32_t seconds) {
    indicator_.showWaitHUDWithTime(seconds);
}

// Only prepares the label. It is shown by showPendingLandscapeNotice when the screen next appears,
// since there may be no view to put it in yet.
void SMLoginViewController::showNoHScreenMessage() {
    if (landscapeNoticeMade) return;
    landscapeNoticeMade = true;
    _showNoHScreen = ui::View::create<ui::Label>(gfx::Rect{0, 0, 200, 80});
    _showNoHScreen->setBackgroundColor(gfx::Color::gray());
    _showNoHScreen->setTextColor(gfx::Color::whiteColor());
    _showNoHScreen->setFont(gfx::Font::boldSystem(18));
    _showNoHScreen->setTextAlignment(ui::TextAlignment::Center);
    _showNoHScreen->setText(kNoHScreenText);
    _showNoHScreen->layer().setCornerRadius(6);
    _showNoHScreen->setClipsToBounds(true);
}

void SMLoginViewController::showPendingLandscapeNotice() {
    if (!_showNoHScreen) return;
    // Taking the label out of the member makes the notice appear once; later calls find it null
    // and return.
    auto notice = std::move(_showNoHScreen);
    const gfx::Rect b = view()->bounds();
    notice->setCenter({b.width() / 2, b.height() / 2});
    view()->addSubview(notice);
    // The finishing step holds the label weakly, so it doesn't keep it alive and does nothing if
    // the label has already gone.
    std::weak_ptr<ui::Label> weak = notice;
    ui::Animation::animateWithDuration(
        2.5, [notice] { notice->setAlpha(0); },
        [weak](bool) {
            if (auto gone = weak.lock()) gone->removeFromSuperview();
        });
}

// ---- Editing --------------------------------------------------------------------------

void SMLoginViewController::slideTable(double y) {
    ui::Animation::beginAnimations("ResizeForKeyboard");
    ui::Animation::setAnimationDuration(0.2);
    // Only y changes. Sliding up keeps the edited row clear of the keyboard, and textFieldExit
    // slides back to 35.
    const gfx::Rect frame = form_->m_tableView->frame();
    form_->m_tableView->setFrame({frame.x(), y, frame.width(), frame.height()});
    ui::Animation::commitAnimations();
}

// The dynamic field is further down and needs a larger slide than the other three. The field is
// remembered because onKeyPressed gets only a key and must know where it applies.
void SMLoginViewController::intoInput(ui::TextField* field) {
    if (!field) return;
    SMLoginForm& f = *form_;
    const bool customerCode = m_cAccType == 'C';
    if (field == f.m_dynamicField.get())
        slideTable(customerCode ? kSlideDynamicC : kSlideDynamic);
    else if (field == f.m_userNameField.get() || field == f.m_passwordField.get() || field == f.m_verifyField.get())
        slideTable(customerCode ? kSlideAccountC : kSlideAccount);
    curField_ = field;
    f.m_hideView->setHidden(false);
    field->setKeyboardType(ui::KeyboardType::NumbersAndPunctuation);
}

// Leads from account to password to captcha, then to the dynamic field if its switch is on. The
// last field of the chain closes the keyboard and puts the table back. A field that isn't the
// form's, null included, closes the open sheet instead.
void SMLoginViewController::exitInput(ui::TextField* field) {
    SMLoginForm& f = *form_;
    const auto fields = f.fields();
    const bool ours = std::find(fields.begin(), fields.end(), field) != fields.end();
    if (ours)
        f.m_hideView->setHidden(true);
    else
        dismissSheetView();
    if (field == f.m_userNameField.get()) {
        f.m_passwordField->becomeFirstResponder();
    } else if (field == f.m_passwordField.get()) {
        f.m_verifyField->becomeFirstResponder();
    } else if (field == f.m_verifyField.get() && m_dispDncPwd) {
        f.m_dynamicField->becomeFirstResponder();
    } else if (field == f.m_verifyField.get() || field == f.m_dynamicField.get()) {
        field->resignFirstResponder();
        textFieldExit();
    }
}

bool SMLoginViewController::textFieldShouldReturn(ui::TextField& field) {
    exitInput(&field);
    // False because exitInput has already moved the focus or ended the editing.
    return false;
}

void SMLoginViewController::onKeyPressed(const std::string& key) {
    if (key == "OK") exitInput(curField_);
}

void SMLoginViewController::clickBlank() {
    SMLoginForm& f = *form_;
    const auto fields = f.fields();
    // Asked before any field gives up the keyboard, since afterwards none would be editing and the
    // tap would be taken for one that closes a sheet.
    const bool editing = std::any_of(fields.begin(), fields.end(), [](ui::TextField* t) { return t->isEditing(); });
    if (editing) {
        for (ui::TextField* field : fields) field->resignFirstResponder();
        f.m_hideView->setHidden(true);
        textFieldExit();
    } else {
        dismissSheetView();
    }
}

void SMLoginViewController::textFieldExit() {
    // Can be reached from the keyboard notification, so the form is tested first.
    if (!form_) return;
    slideTable(SMLoginForm::kSegmentHeight);
    form_->m_hideView->setHidden(true);
}

// Looks only at the last character. A lower-case letter alone is raised, "a" to "A"; behind other
// characters it is dropped, "12a" to "12", as a letter may stand only in front.
void SMLoginViewController::textChanged() {
    ui::TextField& field = *form_->m_userNameField;
    const std::string text = field.text();
    if (text.empty()) return;
    const char last = text.back();
    if (last < 'a' || last > 'z') return;
    field.setText(text.size() == 1 ? std::string(1, char(last - 'a' + 'A')) : text.substr(0, text.size() - 1));
}

bool SMLoginViewController::shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                                          const std::string& replacement) {
    // Deleting and the return key pass without a check; the rules below concern added text.
    if (replacement.empty() || replacement.back() == '\n') return true;
    // The rules look at the text as it would be after the change, so pasting into the middle is
    // judged like typing at the end. A field that isn't the form's accepts nothing.
    const std::string after = trade::textAfterChange(field.text(), range, replacement);
    SMLoginForm& f = *form_;
    if (&field == f.m_userNameField.get()) return keepsAccountRule(after);
    if (&field == f.m_passwordField.get()) return trade::keepsRule(after, trade::InputRule::LettersAndDigits);
    if (&field == f.m_verifyField.get() || &field == f.m_dynamicField.get()) return allDigits(after);
    return false;
}

// ---- Table ------------------------------------------------------------------------------

int SMLoginViewController::numberOfRowsInSection(ui::TableView&, int) {
    // Counted from the same list that cellForRowAtIndexPath reads, so the number and the cells
    // agree.
    return int(form_->rows(!m_bHideBranchTitle).size());
}

std::shared_ptr<ui::TableViewCell> SMLoginViewController::cellForRowAtIndexPath(ui::TableView&,
                                                                                ui::IndexPath indexPath) {
    const auto rows = form_->rows(!m_bHideBranchTitle);
    // A position past the list gets a blank cell, so the table is never handed null.
    if (indexPath.row >= 0 && std::size_t(indexPath.row) < rows.size()) return rows[std::size_t(indexPath.row)];
    return std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "");
}

std::optional<double> SMLoginViewController::heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath) {
    // 42 - 2 = 40, the height the form's cells were built for; the slide distances rely on it too.
    return tableView.rowHeight() - 2;
}

void SMLoginViewController::didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, false);
    const auto rows = form_->rows(!m_bHideBranchTitle);
    if (indexPath.row < 0 || std::size_t(indexPath.row) >= rows.size()) return;
    const auto& row = rows[std::size_t(indexPath.row)];
    // Compares cells, not numbers, because positions shift with the branch row: the login button
    // is row 7 with it and row 6 without. Rows other than these three ignore the tap.
    if (row == form_->m_loginTypeCell)
        showLoginTypeList();
    else if (row == form_->m_branchCell)
        appendBranchClick();
    else if (row == form_->m_loginBtnCell)
        sendLoginMsg();
}

// The failed attempt used up the captcha on screen, so closing that alert, by whichever button,
// fetches a new one.
void SMLoginViewController::alertView(ui::AlertView& alert, int) {
    if (alert.tag() == kLoginErrorAlertTag) refreshVerifyCode();
}
