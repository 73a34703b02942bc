#pragma once

#include "kit/ZELRequestObserver.h"
#include "shell/DisclaimerDelegate.h"
#include "shell/kpBaseController.h"
#include "ui/AlertView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The first-use disclaimer: fetches the firm's text as soon as the network
// reports the connection, shows it with "我接受" and "退出应用", and tells its
// delegate the choice. Accepting is remembered under DisclaimerShowSign.
// A failure to fetch the text (no network, an error, no answer in time)
// shows "错误提示" with "退出" (ends the process) and "重试" (connects anew
// when the connection is down, then asks for the text again).
class DisclaimerViewController : public kpBaseController,
                                 public ZELRequestObserver,
                                 public ui::AlertViewDelegate {
public:
    static constexpr const char* kShowSignKey = "DisclaimerShowSign";
    static constexpr const char* kRequestKey = "RequestDisclaimer";
    static constexpr const char* kRequestText = "tc_mfuncno=100&tc_sfuncno=99";
    static constexpr int kExitAlertTag = 208;
    // The text unanswered for kAnswerSeconds ends like a transport error.

    DisclaimerViewController();
    ~DisclaimerViewController() override;

    static bool needShowDisclaimer();
    static void setDisclaimer(bool accepted);

    DisclaimerDelegate* delegate() const { return delegate_; }
    void setDelegate(DisclaimerDelegate* delegate) { delegate_ = delegate; }
    const std::optional<std::string>& disclaimerData() const { return disclaimerData_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidUnload() override;
    void layoutSubviewsForView(DelegatingView& view) override;
    bool implementsSendPackage() const override { return false; }
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) const override {
        return o == ui::InterfaceOrientation::Portrait;
    }

    void connected();
    void unReach();
    void requestByIdentify(const std::optional<std::string>& identifier);
    void makeDisclaimerView();
    void clickAccept();
    void clickExit();

    // ---- ZELRequestObserver
    std::optional<std::string> requestStringForIndentifier(const std::string& identifier) override;
    std::optional<bool> requestEcryptForIndentifier(const std::string& identifier) override { return false; }
    std::optional<bool> requestCompressForIndentifier(const std::string& identifier) override { return true; }
    bool respondWithRecordSet(const RecordSets& recordSets, const std::string& identifier) override;
    void respondWithError(const ZELError& error, const std::string& identifier) override;

    // ---- ui::AlertViewDelegate
    void clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;

    ui::View* bgView() const { return bgView_.get(); }

private:
    std::shared_ptr<ui::View> bgView_;
    std::optional<std::string> disclaimerData_;
    DisclaimerDelegate* delegate_ = nullptr; // not owned
    std::vector<std::weak_ptr<ui::AlertView>> alerts_;

    void showExitAlert(const std::string& message);
    void retry();
    void answerTimedOut();
    void stopObservingNetwork();
};
