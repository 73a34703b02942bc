#pragma once

#include "news/KTUIActivityLabel.h"
#include "news/KTUINewsListDataSource.h"
#include "quote/ZELBaseRequest.h"
#include "shell/DelegatingView.h"
#include "ui/AlertView.h"
#include "ui/TableController.h"

#include <memory>
#include <string>
#include <vector>

class DelegatingView;
namespace ui {
class Button;
class ImageView;
} // namespace ui

// The common base of the news screens: a toolkit table screen whose root
// view hands its layout to the screen, with the news title bar's buttons,
// one- and two-button alerts, and a flag that stops the late requests of a
// screen being popped away. The news screens send each request once, when
// they need it; they do not join the quote screens' periodic refresh.
class KTUIBaseNewsController : public ui::TableController,
                               public DelegatingViewDelegate,
                               public ZELQuoteObserver,
                               public ui::AlertViewDelegate {
public:
    KTUIBaseNewsController();
    ~KTUIBaseNewsController() override;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void layoutSubviewsForView(DelegatingView& view) override {}
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) const override {
        return o == ui::InterfaceOrientation::Portrait;
    }

    virtual void SendRequest(std::int32_t columnId) {}
    // Type 4: one button "关闭"; type 8: "确定" and "返回"; others show nothing.
    std::shared_ptr<ui::AlertView> showAlert(const std::string& title, const std::string& message,
                                             std::int32_t btnType);
    std::shared_ptr<ui::AlertView> showAlert(const std::string& title, const std::string& message,
                                             double forTime);
    // Pops the top screen; at the tab's root, goes back to the first tab,
    // which pushes in from the left over the tab bar (kRootBackDuration).
    virtual void backButtonTouched();
    static constexpr double kRootBackDuration = 0.3;
    void doSearch();
    void doSystem();
    void packageReceived(ZELBaseRequest& request);

    bool preReleased() const { return preReleased_; }
    void setPreReleased(bool on) { preReleased_ = on; }
    const std::shared_ptr<KTUINewsListDataSource>& dataList() const { return dataList_; }
    void setDataList(std::shared_ptr<KTUINewsListDataSource> list) { dataList_ = std::move(list); }
    const std::shared_ptr<KTUIActivityLabel>& waitLabel() const { return waitLabel_; }
    void setWaitLabel(std::shared_ptr<KTUIActivityLabel> label) { waitLabel_ = std::move(label); }

    DelegatingView* delegatingView() const;

protected:
    // The news title bar's parts.
    static std::shared_ptr<ui::ImageView> makeTitleBar();
    std::shared_ptr<ui::Button> makeBackButton();
    static std::shared_ptr<ui::Button> makeImageButton(const char* image);
    static std::shared_ptr<ui::Button> makeSwitchButton();
    // Shows an alert of this screen; the screen stops being its delegate
    // when it goes away first.
    void showOwnAlert(const std::shared_ptr<ui::AlertView>& alert);
    // The row tapped to open the screen above loses its selection when the
    // screen comes back (for the screens with a table of rows).
    void deselectTappedRow(bool animated);

private:
    std::vector<std::weak_ptr<ui::AlertView>> alerts_;
    std::shared_ptr<KTUINewsListDataSource> dataList_;
    std::shared_ptr<KTUIActivityLabel> waitLabel_;
    bool preReleased_ = false;
};
