#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shell/kpBaseController.h"
#include "trade/fund/econtract/EContractProcessSignDelegate.h"
#include "ui/AlertView.h"
#include "ui/ProgressHUD.h"

class EContractProcessBaseView;
namespace foundation {
class Timer;
}
namespace ui {
class Label;
}

// The full-screen e-contract signing wizard for one fund. From the fund
// record it chooses the due steps (risk test or investment confirmation,
// the e-signature agreement, the fund account, always the contract
// documents), shows a step list first when more than one is due, then each
// step in turn, and tells its delegate at the end whether every step was
// done. "关闭" closes it from any step.
//
// While a step's request runs, a waiting overlay shows; it hides when the
// last running request ends, or after 60 seconds on the main loop's clock.
class EContractSignController : public kpBaseController,
                                public EContractProcessSignDelegate,
                                public ui::ProgressHUDDelegate,
                                public ui::AlertViewDelegate {
public:
    using Record = std::map<std::string, std::string>;
    struct Step {
        std::string title;
        std::shared_ptr<EContractProcessBaseView> view;
    };
    static constexpr int kRefusedAccountTag = 100;
    static constexpr double kWaitSeconds = 60;
    // The slide of the navigation view when the wizard opens and closes.
    static constexpr double kSlideDuration = 0.4;

    EContractSignController();
    explicit EContractSignController(Record record);
    ~EContractSignController() override;

    EContractSignDelegate* delegate() const { return delegate_; }
    void setDelegate(EContractSignDelegate* delegate) { delegate_ = delegate; }

    void loadView() override;
    void viewDidLoad() override;
    void setTitle(std::string title) override;
    void layoutSubviewsForView(DelegatingView& view) override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) const override;

    // The due steps of the record, titled "第一步：..." and on.
    void initStatus();
    // The step list page first (more than one step), then the current step.
    void showViews();
    void showCurrentView();
    void clickClose();
    void dissmissSelf();
    // "第一步" .. "第五步" for 1 to 5, else "".
    static std::string getChineseStepString(int number);

    // ---- Step protocol
    void showWaitingHud() override;
    void hudWasHidden() override;
    void processComplete() override;
    // ---- Overlay and alert
    void hudWasHidden(ui::ProgressHUD& hud) override;
    void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

    // ---- State (readable by tests and screenshots)
    const Record& typeDic() const { return record_; }
    const std::vector<Step>& showViewArray() const { return steps_; }
    std::size_t showIndex() const { return showIndex_; }
    EContractProcessBaseView* selectedView() const { return selectedView_.get(); }
    ui::ProgressHUD* HUD() const { return hud_.get(); }
    int pendingRequests() const { return pending_; }

private:
    void finish(bool completed, bool fromBottom);
    void hideHud();
    std::string value(const char* key) const;

    Record record_;
    std::vector<Step> steps_;
    std::size_t showIndex_ = 0;
    std::shared_ptr<EContractProcessBaseView> selectedView_;
    EContractSignDelegate* delegate_ = nullptr;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::ProgressHUD> hud_;
    std::shared_ptr<foundation::Timer> waitTimer_;
    int pending_ = 0;
    bool finished_ = false;
};
