/*
 * Declares a login form that serves as its own table's data source and delegate and also listens
 * to its text fields, the two pickers and the custom keyboard, so all input meets in one object. A
 * field that begins editing is passed on to intoInput(), while picks arrive through two callbacks
 * that carry a text and an index. The form's views are held by shared pointers and handed out as
 * plain references. The state members are public, and code outside can read or write them without
 * a setter. The waiting indicator is a part of the object, reached through short forwarding calls.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gfx/Image.h"
#include "trade/framework/BranchPicker.h"
#include "trade/framework/LoginTypePicker.h"
#include "trade/framework/TradeBaseController.h"
#include "trade/framework/TradeWaitingIndicator.h"
#include "trade/framework/UICustomKeyBoard.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

// Just pointers, shared pointers and references to these types appear below, so their names are
// enough here. Code that uses their members has to include their own headers.
class kpMCSegmentControl;
class TradeViewManagerController;
namespace ui {
class ImageView;
class Label;
class Switch;
class TableViewCell;
} // namespace ui

// A second trade login screen that checks the account, password and the
// check code it draws itself on the device and then marks a login as under
// way, without sending anything; after a login it can host the trade menu
// under a "退出交易" button. No screen creates it: the trade tab uses
// SMLoginViewController.
class LoginViewController : public TradeBaseController,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public ui::TextFieldDelegate,
                            public LoginTypePickerDelegate,
                            public BranchPickerDelegate,
                            public UICustomKeyBoardDelegate {
public:
    LoginViewController();
    ~LoginViewController() override;
    // The instance whose view was made last (null before).
    static LoginViewController* getInstance();

    void setSMLogin(bool margin);
    bool isLoginTrade() const { return m_bLogin; }
    bool callQuickTradeByStockName(const std::string& stockName, const std::string& stockCode,
                                   const std::string& price, int bsFlag);
    // The checks; when they pass, a login is marked as under way (once).
    void sendLoginMsg();
    void intoTrade();
    void netError(const std::string& message) override;

    // The check code: its last four digits drawn as the picture.
    void setVerifyDate(std::int32_t code);
    static std::string verifyText(std::int32_t code);
    static gfx::ImagePtr getBitmapfromText(const std::string& text, gfx::Size size);

    // This call and hudWasHidden() pass straight through to the same indicator_, so
    // waitingIndicator() shows the effect of both. The controller keeps no waiting state of its
    // own beside it.
    void showWaitHUDWithTime(std::int32_t seconds) { indicator_.showWaitHUDWithTime(seconds); }
    void hudWasHidden() { indicator_.hudWasHidden(); }
    const TradeWaitingIndicator& waitingIndicator() const { return indicator_; }

    void branchPickerSelected(const std::string& title, int index) override;
    void loginTypePickerSelected(const std::string& name, int index) override;
    // The two OK handlers do nothing but dismiss the sheet. They carry no choice: that comes
    // through the picker callbacks above, so work that depends on the picked value belongs there.
    void selectBranchOK() { dismissSheetView(); }
    void selectLoginTypeOK() { dismissSheetView(); }
    void saveOnOffChanged();
    void saveLoginInfo();
    void tradeChange();
    void intoInput(ui::TextField* field);
    void exitInput(ui::TextField* field);
    void onKeyPressed(const std::string& key) override;
    void textChanged();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             ui::IndexPath indexPath) override;
    // The optional result lets a row give no height of its own instead of returning a special
    // number.
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
    bool shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                       const std::string& replacement) override;
    void textFieldDidBeginEditing(ui::TextField& field) override { intoInput(&field); }
    bool textFieldShouldReturn(ui::TextField& field) override;

    // ---- State
    bool m_bLogin = false;
    bool m_bSMTrade = false;
    bool m_bSendLoginMsg = false;
    bool m_bHideBranchTitle = false;
    std::int32_t m_uVerifyCode = 0;
    std::int32_t m_nBranchCode = 0;
    std::string m_strStockName, m_strStockCode, m_strStockPrice;
    bool m_bTradeFlag = false;
    bool m_bQuickTrade = false;
    gfx::ImagePtr m_verifyImg;

    // ---- Parts (tests)
    ui::TextField& userNameField() const { return *m_userNameField; }
    ui::TextField& passwordField() const { return *m_passwordField; }
    ui::TextField& verifyField() const { return *m_verifyField; }
    ui::Label& branchLabel() const { return *m_branchLabel; }
    ui::Label& titleLabel() const { return *m_loginTitleLabel; }
    ui::Label& versionLabel() const { return *m_clientVersionLabel; }
    ui::TableView& tableView() const { return *m_tableView; }
    // A borrowed pointer, null while menu_ is empty. Callers must not delete it, since menu_
    // shares in its ownership.
    TradeViewManagerController* tradeViewManagerController() const { return menu_.get(); }

private:
    // The vector is returned by value: changing it does not alter the controller, but holding it
    // keeps the cells in it alive.
    std::vector<std::shared_ptr<ui::TableViewCell>> rows() const;
    void slideTable(double y);
    void showLoginTypeList();
    void appendBranchClick() {}

    std::shared_ptr<kpMCSegmentControl> m_tradeTypeSegmented;
    std::shared_ptr<ui::Label> m_clientVersionLabel;
    std::shared_ptr<ui::Label> m_loginTitleLabel;
    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<ui::TableViewCell> m_loginTypeCell, m_branchCell, m_userNameCell, m_passwordCell, m_verifyCell,
        m_saveCell, m_loginBtnCell;
    std::shared_ptr<ui::Label> m_loginTypeLabel, m_branchLabel, m_accountTypeLabel;
    std::shared_ptr<ui::TextField> m_userNameField, m_passwordField, m_verifyField;
    std::shared_ptr<ui::ImageView> m_verifyImgView;
    std::shared_ptr<ui::Switch> m_saveSwitch;
    std::shared_ptr<ui::View> m_hideView;
    std::shared_ptr<BranchPicker> m_branchPicker;
    std::shared_ptr<LoginTypePicker> m_loginTypePicker;
    // A plain pointer that owns nothing. The form's own fields are kept alive by the shared
    // pointers above, so replacing one of those must not leave this pointing at the old field.
    ui::TextField* m_curField = nullptr;
    TradeWaitingIndicator indicator_;
    std::shared_ptr<TradeViewManagerController> menu_;
};
