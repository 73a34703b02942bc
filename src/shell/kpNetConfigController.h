#pragma once

#include "shell/StartupRetryOffer.h"
#include "shell/kpBaseController.h"
#include "ui/AlertView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace foundation {
class Timer;
}
namespace ui {
class Label;
class ProgressView;
} // namespace ui
class kpRegisterController;

// The client's own version, shown as "V1.3.9" and compared as "1.3.9".
inline constexpr int kClientVersionMajor = 1;
inline constexpr int kClientVersionMinor = 3;
inline constexpr int kClientVersionPatch = 9;
std::string ClientVersionText();  // "1.3.9"
std::string ClientVersionLabel(); // "V1.3.9"

// The loading screen between launch (or the accepted disclaimer) and the
// main tab bar. A 0.1 s timer advances the progress bar one step a tick: the
// network test at step 10 (a jump to 30 when a network is there), the log-on
// or registration from step 35 once the network reported its connection, the
// failure text when the server could not be reached. The log-on answer leads
// to the failure alerts, the forced or offered upgrade, or the menu load;
// when the menus are in place start-up ends through the application
// delegate.
//
// A start-up that fails (no connection at the log-on step, no answer in
// time, a log-on failure closed with "关闭", no connection report at all)
// keeps its failure texts and offers the alert "程序初始化失败" with "退出"
// (ends the process) and "重试" (connects anew when the connection is down
// and goes back to the log-on step), so it never stays on a dead screen.
class kpNetConfigController : public kpBaseController, public ui::AlertViewDelegate {
public:
    static constexpr double kStepSeconds = 0.1;
    static constexpr int kProgressTag = 110;
    static constexpr int kStatusTag = 109;
    static constexpr int kVersionTag = 113;
    static constexpr int kPickerTag = 112;
    static constexpr int kFailureAlertTag = 0;
    static constexpr int kOfferAlertTag = 206;
    static constexpr int kForcedAlertTag = 208;
    static constexpr int kRetryAlertTag = 207;
    // The network reports its connection (or that none can be made) within
    // its connect and server-choice time-outs; a screen that waited this
    // long past the log-on step without a report fails as unconnected.
    static constexpr double kReportSeconds = 30;
    // A log-on, registration or menu request unanswered for kAnswerSeconds
    // ends start-up in the failed-connection texts.
    // A log-on answer without the menus' id that gives no upgrade either (an
    // empty or cut answer) is offered for a retry with these words.
    static constexpr const char* kUnreadableAnswerText = "服务器应答无法读取";

    kpNetConfigController();
    ~kpNetConfigController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void layoutSubviewsForView(DelegatingView& view) override;
    void didReceiveMemoryWarning() override;

    void connected();
    void failconnected();
    void start();
    void updateProgress();
    void goStep2();
    void goStep3();
    bool isNetConnected() const;
    bool isHostConnected() const;
    void sendPackage() override;
    void responds(ZELBaseRequest& request) override;
    void clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;
    void selfDismiss();
    // The failed start-up's alert and its "重试". When start-up stopped for
    // want of the connection and the network reports it by itself while
    // the alert is up, the alert goes and the log-on goes on.
    void offerRetry(const std::string& reason);
    void retryStartup();

    bool bConnected() const { return bConnected_; }
    void setBConnected(bool connected) { bConnected_ = connected; }
    bool canDismiss() const { return false; }
    void setupParam() {}
    void upDateServerlist() {}
    void resetNetwork() {}

    // ---- Site picker
    // The picker's rows: the site names (every second entry of infoArray),
    // or three carrier sites while the list is empty.
    std::vector<std::string> pickerTitles() const;
    void pickerDidSelectRow(std::size_t row);
    struct SiteEntry {
        std::string name;
        std::string address;
    };
    void changeToArray(const std::vector<SiteEntry>& entries);
    void reloadPickerView() {}
    const std::vector<std::string>& infoArray() const { return infoArray_; }

    // ---- State (tests and the application delegate)
    int step() const { return step_; }
    bool bNotified() const { return bNotified_; }
    bool bManaged() const { return bManaged_; }
    bool bSucessed() const { return bSucessed_; }
    bool loginFailed() const { return loginFailed_; }
    bool isStepTimerRunning() const;
    kpRegisterController* regController() const { return regController_.get(); }
    ui::Label* statusLabel() const { return labelErorr_.get(); }
    ui::ProgressView* progressView() const { return progressView_.get(); }

private:
    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<ui::ProgressView> progressView_;
    std::shared_ptr<ui::Label> labelErorr_;
    std::shared_ptr<ui::Label> labelVersion_;
    std::vector<std::string> infoArray_;
    std::shared_ptr<foundation::Timer> timer_;
    int step_ = 0;
    bool bConnected_ = false;
    bool bNotified_ = false;
    bool bManaged_ = false;
    bool bSucessed_ = false;
    bool loginFailed_ = false;
    // The step at which the log-on step gave up waiting for a report.
    int giveUpStep_ = -1;
    // Start-up stopped because the connection was not up.
    bool stoppedWithoutConnection_ = false;
    std::shared_ptr<kpRegisterController> regController_;
    std::vector<std::weak_ptr<ui::AlertView>> alerts_;
    StartupRetryOffer failure_{kRetryAlertTag, [this] { retryStartup(); }};

    void setStatus(const std::string& text, bool show = false);
    // Back to just before the log-on step.
    void restartLogOn();
    // Start-up stops for want of the connection, with the offer to retry;
    // the connection's report goes on by itself.
    void stopWithoutConnection();
    void stopStepTimer();
    void stopObservingNetwork();
    void loadMenus(double dismissDelay);
    void showAlert(const std::string& title, const std::string& message, int tag,
                   std::optional<std::string> cancel, std::vector<std::string> others = {});
    void handleLogonAnswer();
    void handleRegisterAnswer(ZELBaseRequest& request);
    // Sends a start-up request and waits kAnswerSeconds for its answer.
    void sendAwaited(std::shared_ptr<ZELBaseRequest> request);
    void answerTimedOut();
};

// Whether the server's version text sorts after ours in plain character
// order.
bool ServerVersionIsNewer(const std::optional<std::string>& serverVersion);
