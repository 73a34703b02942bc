#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gfx/Image.h"
#include "gfx/PngDecodeInTurns.h"
#include "trade/framework/LoginTypePicker.h"
#include "trade/framework/SMBranchTableListView.h"
#include "trade/framework/SMLoginForm.h"
#include "trade/framework/TradeBaseController.h"
#include "trade/framework/TradeWaitingIndicator.h"
#include "trade/framework/UICustomKeyBoard.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

class TradeViewManagerController;
namespace ui {
class Label;
}

// The trade tab's screen and the one owner of the trade session. Logged
// out it shows the login form of an ordinary or a margin account; it
// fetches the captcha (181/1) and, when the announced version changed, the
// branch-office list (501/44), checks the input, sends the login (500/500),
// reads the reply into TradeDataBase, remembers or forgets the account and
// then lays the trade menu of the account kind over its own view. It ends
// the session on logout, replays a quick trade from a stock page after the
// next login, and owns the waiting indicator that every trade page shows.
class SMLoginViewController : public TradeBaseController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public ui::TextFieldDelegate,
                              public LoginTypePickerDelegate,
                              public SMBranchTableListViewDelegate,
                              public UICustomKeyBoardDelegate {
public:
    static constexpr int kLoginErrorAlertTag = 101;
    static constexpr std::int32_t kWaitSeconds = 30;
    static constexpr const char* kFirstLoginKey = "is_first_login";
    static constexpr const char* kNoHScreenText = "交易功能不支持横屏";

    // The quick trade a stock page asked for before a login.
    struct QuickTrade {
        std::string stockName;
        std::string stockCode;
        std::string price;
        int bsFlag = 0; // 0 buy, 1 sell
    };

    // nibName names the layout ("LoginViewController").
    explicit SMLoginViewController(std::string nibName = "LoginViewController", std::string bundle = {});
    ~SMLoginViewController() override;
    static std::shared_ptr<SMLoginViewController> initWithNibName(std::string nibName, std::string bundle = {}) {
        return std::make_shared<SMLoginViewController>(std::move(nibName), std::move(bundle));
    }
    // The one trade login controller; null until made and after it is gone.
    static SMLoginViewController* getInstance();
    // Makes the margin trade menu (the margin folder installs it); without
    // one a margin login gets the ordinary menu.
    static void setMarginMenuMaker(std::function<std::shared_ptr<TradeViewManagerController>()> maker);

    // ---- Offered to the rest of the app
    bool m_bLogin = false;
    bool isLoginTrade() const { return m_bLogin; }
    bool isSMTrade() const { return m_bSMTrade; }
    TradeViewManagerController* tradeViewManagerController() const { return _tradeViewManagerController.get(); }
    // A stock page's quick buy (0) or sell (1): NO and nothing without a
    // code; logged in, the menu opens the order form (YES); logged out, the
    // trade waits for the next login (NO).
    bool callQuickTradeByStockName(const std::string& stockName, const std::string& stockCode,
                                   const std::string& price, int bsFlag);
    std::optional<QuickTrade> pendingQuickTrade() const;
    // Ends the session; YES fetches a new captcha at once.
    void logoutTrade(bool fetchCaptcha);
    // The waiting indicator: one more request under way / one fewer.
    void showWaitingHud();
    void hudWasHidden();
    void showWaitHUDWithTime(std::int32_t seconds);
    int waitTimes() const { return indicator_.waitTimes(); }
    const TradeWaitingIndicator& waitingIndicator() const { return indicator_; }
    // Prepares "交易功能不支持横屏" (once per process) for the next appearance.
    void showNoHScreenMessage();

    // ---- Screen life
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidUnload() override;
    void backButtonTouched() override;
    void sendPackage() override {}

    // ---- Form
    void InitData();
    void setSMLogin(bool margin);
    void tradeChange();
    void showLoginTypeList();
    void loginTypePickerSelected(const std::string& name, int component) override;
    void selectLoginTypeOK();
    void appendBranchClick();
    void branchSelect(int areaIndex, int orgIndex) override;
    void selectBranchOK();
    void setOrgName();
    void dynamicBtnAction();
    void setDynamicCode(std::int32_t on);
    void saveOnOffChanged();
    void setSaveButton(bool on);
    void refreshVerifyCode();
    void setStoreRecord();
    // The login button: the checks, then the request.
    void sendLoginMsg();
    void intoTrade();
    void savAccountInfo();

    // ---- Editing
    void intoInput(ui::TextField* field);
    void exitInput(ui::TextField* field);
    void clickBlank();
    void textFieldExit();
    void textChanged();
    void onKeyPressed(const std::string& key) override;

    // ---- Protocol answers
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             ui::IndexPath indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
    bool shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                       const std::string& replacement) override;
    void textFieldDidBeginEditing(ui::TextField& field) override { intoInput(&field); }
    bool textFieldShouldReturn(ui::TextField& field) override;
    void alertView(ui::AlertView& alert, int buttonIndex) override;
    void tradeRequestStarted(const std::string& key) override { showWaitingHud(); }
    void tradeRequestStopped(const std::string& key) override { hudWasHidden(); }
    // The log-on, its captcha and the branch list: no session of its own.
    bool tradeRequestsOutsideSession() const override { return true; }

    // ---- State (readable by tests and screenshots)
    bool m_bSMTrade = false;
    bool m_bConvert2PTJY = false;
    int _saveTradeTypeIndex = 0;
    char m_cAccType = 'Z';
    char m_cOldAccType = 'Z';
    std::optional<std::string> m_pAccount;
    std::int32_t m_nAreaId = -1;
    std::int32_t m_nBranchCode = -1;
    std::int32_t m_nOldBranchCode = -1;
    std::int32_t m_nOrgPrefix = 0;
    std::int32_t m_dispDncPwd = 0;
    bool _isSave = false;
    bool m_bHideBranchTitle = false;
    std::optional<std::string> m_uVerifyCode;
    gfx::ImagePtr m_verifyImg;
    std::string m_strStockName;
    std::string m_strStockCode;
    std::string m_strStockPrice;
    bool m_bTradeFlag = false;
    bool m_bQuickTrade = false;
    const SMLoginForm& form() const { return *form_; }

private:
    void dropMenu();
    void sendCaptchaRequest();
    void sendBranchListRequest();
    void readCaptchaReply(const ZELTCRS::List& sets);
    void readLoginReply(const ZELTCRS::List& sets);
    void loginFailed(const std::string& message);
    void showFormAlert(const std::string& message);
    void setBranchRowHidden(bool hidden);
    void resetFieldsAfterChange();
    void slideTable(double y);
    void showPendingLandscapeNotice();
    std::string currentNetaddr() const;

    std::unique_ptr<SMLoginForm> form_;
    std::shared_ptr<TradeViewManagerController> _tradeViewManagerController;
    TradeWaitingIndicator indicator_;
    std::shared_ptr<ui::Label> _showNoHScreen;
    std::shared_ptr<LoginTypePicker> loginTypePicker_;
    std::shared_ptr<SMBranchTableListView> branchPicker_;
    ui::TextField* curField_ = nullptr;
    // The netaddr text the login request was sent with.
    std::string sentNetaddr_;
    // The captcha's picture while it is decoded, a piece each turn of the
    // main loop (a new captcha drops it).
    std::unique_ptr<gfx::PngDecodeInTurns> captchaDecode_;
};
