#pragma once

#include "kit/ZELRequestObserver.h"
#include "shell/DisclaimerDelegate.h"
#include "shell/StartupRetryOffer.h"
#include "shell/kpBaseController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The first-use disclaimer: fetches the firm's text as soon as the network
// reports the connection, shows it with "我接受" and "退出应用", and tells its
// delegate the choice. Accepting is remembered under DisclaimerShowSign.
// A failure to fetch the text (no network, an error, no answer in time, an
// answer that holds no readable text) shows "错误提示" with "退出" (ends the
// process) and "重试" (connects anew when the connection is down, then asks
// for the text again): an empty or cut text is never offered for accepting.
class DisclaimerViewController : public kpBaseController, public ZELRequestObserver {
public:
    static constexpr const char* kShowSignKey = "DisclaimerShowSign";
    static constexpr const char* kRequestKey = "RequestDisclaimer";
    static constexpr const char* kRequestText = "tc_mfuncno=100&tc_sfuncno=99";
    static constexpr int kExitAlertTag = 208;
    // An answer that brings no text to show.
    static constexpr const char* kUnreadableText = "获取免责条款失败，请稍后重试。";
    // The text unanswered for kAnswerSeconds from the first ask ends like a
    // transport error; asking again on a new connection does not extend it.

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

    ui::View* bgView() const { return bgView_.get(); }

private:
    std::shared_ptr<ui::View> bgView_;
    std::optional<std::string> disclaimerData_;
    DisclaimerDelegate* delegate_ = nullptr; // not owned
    StartupRetryOffer failure_{kExitAlertTag, [this] { retry(); }};

    void showExitAlert(const std::string& message);
    void retry();
    void answerTimedOut();
    void stopObservingNetwork();
};
