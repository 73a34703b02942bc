#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/RequestUnderWay.h"
#include "shell/kpBaseController.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TextField.h"
#include "ui/TextView.h"

// The phone-number registration screen ("澄途移动证券注册"): shows the
// server's tips, sends the activation code by SMS with the message composer
// ("注册"), then logs on ("登录"), loads the menus and ends start-up. An
// optional invite code of a customer manager rides with the next log-on.
class kpRegisterController : public kpBaseController,
                             public ui::AlertViewDelegate,
                             public ui::TextFieldDelegate {
public:
    static constexpr int kTitleTag = 100;
    static constexpr int kInviteFieldTag = 110;
    static constexpr int kMainButtonTag = 116;
    static constexpr int kResendButtonTag = 117;
    static constexpr int kInviteLinkTag = 118;
    static constexpr int kInviteArrowTag = 119;
    static constexpr int kTipsTag = 120;
    static constexpr int kInviteLabelTag = 1002;
    static constexpr int kInviteAlertTag = 2;
    static constexpr int kEnterAlertTag = 1;
    static constexpr int kUpgradeAlertTag = 206;
    static constexpr int kExitAlertTag = 208;
    static constexpr std::size_t kInviteMaxLength = 10;
    // The registration was written and no answer told what became of it:
    // the server may have made a terminal id this device never learnt.
    // Registering again (the loading screen's retry, or "注册" here while
    // no activation code is held) asks for a new one.
    static constexpr const char* kRegisterUnknownText = "注册结果未知，请重新注册";
    // What a request sent while the connection is down meets.
    static constexpr const char* kNoConnectionText = "连接服务器失败";

    kpRegisterController();
    ~kpRegisterController() override;

    // ---- The registration answer
    const std::string& activeCode() const { return activeCode_; }
    void setActiveCode(std::string code) { activeCode_ = std::move(code); }
    const std::string& spName() const { return spName_; }
    void setSpName(std::string name) { spName_ = std::move(name); }
    const std::vector<std::string>& smsNum() const { return smsNum_; }
    void setSmsNum(std::vector<std::string> numbers) { smsNum_ = std::move(numbers); }
    const std::string& tips() const { return tips_; }
    void setTips(std::string tips) { tips_ = std::move(tips); }
    const std::vector<std::string>& tipsArray() const { return tipsArray_; }
    bool bNotSendMsg() const { return bNotSendMsg_; }

    void createTipsArray();
    void sendRegisterMsg();
    void actionLogin();
    void sendSms();
    void displaySMSComposerSheet();
    void messageComposeDidFinish(int result);
    void changeButton();
    void sendLogin();
    void showInviteView();
    void actionGetInviteNum();
    void dismissSelf();

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void layoutSubviewsForView(DelegatingView& view) override;
    bool implementsSendPackage() const override { return false; }
    void responds(ZELBaseRequest& request) override;

    void clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;
    bool shouldChangeCharactersInRange(ui::TextField& textField, ui::TextRange range,
                                       const std::string& string) override;
    bool textFieldShouldReturn(ui::TextField& textField) override;

    ui::Button* mainButton() const { return mainButton_.get(); }
    ui::Button* resendButton() const { return resendButton_.get(); }
    ui::TextView* tipsView() const { return tipsView_.get(); }
    ui::Label* inviteLabel() const { return inviteLabel_.get(); }
    ui::TextField* inviteField() const { return inviteField_.get(); }
    ui::AlertView* inviteAlert() const { return alertView_.get(); }
    ui::AlertView* enterAlert() const { return alertEnter_.get(); }

private:
    std::string activeCode_;
    std::string spName_;
    std::vector<std::string> smsNum_;
    std::string tips_;
    std::vector<std::string> tipsArray_;
    bool bNotSendMsg_ = false;
    // The main button logs on (after the SMS step).
    bool loginMode_ = false;
    std::shared_ptr<ui::TextField> inviteField_;
    std::shared_ptr<ui::Label> inviteLabel_;
    std::shared_ptr<ui::ImageView> headerView_;
    std::shared_ptr<ui::View> registBGView_;
    std::shared_ptr<ui::TextView> tipsView_;
    std::shared_ptr<ui::Button> mainButton_;
    std::shared_ptr<ui::Button> resendButton_;
    std::shared_ptr<ui::AlertView> alertView_;
    std::shared_ptr<ui::AlertView> alertEnter_;
    std::vector<std::shared_ptr<ui::AlertView>> alerts_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // The registration, log-on or menus request sent last.
    RequestUnderWay underWay_;

    // A request is under way, or start-up is about to end: a tap on the
    // buttons sends nothing more.
    bool isBusy() const;
    void mainButtonPressed();
    void resendButtonPressed();
    void showEnterNotice();
    void closeEnterNotice();
    void failLogOn(const ZELBaseRequest& request, const std::string& message);
    void send(std::shared_ptr<ZELBaseRequest> request);
    void loadMenusThenDismiss(double delay);
    void handleLogonAnswer();
    void showAlert(std::shared_ptr<ui::AlertView> alert);
    void dismissLater(double seconds);
};
