#pragma once

#include <memory>

#include "ui/View.h"

// A pop-up container: its content view centred over a dimmed backdrop that
// covers the view it is shown in, zooming in and fading in on show and
// out on disappearing.
class UIPopupWindow : public ui::View {
public:
    static constexpr double kFadeDuration = 0.35;

    explicit UIPopupWindow(const gfx::Rect& frame);
    ~UIPopupWindow() override;
    // A pop-up of zero frame holding view.
    static std::shared_ptr<UIPopupWindow> popupWindowWithView(std::shared_ptr<ui::View> view);

    ui::View* bgView() const { return bgView_.get(); }
    // The content view (held by being a subview only).
    ui::View* showView() const;

    // In the key window.
    void show();
    void showInView(ui::View* view);
    void popupWindowDisappear();
    void fadeIn();
    void fadeOut();

private:
    std::shared_ptr<ui::View> bgView_;
    std::weak_ptr<ui::View> showView_;
};
