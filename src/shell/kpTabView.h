#pragma once

#include <functional>
#include <memory>

#include "shell/kpCancelTapView.h"
#include "shell/kpMenuBar.h"

// A pop-up grid of icon tabs that slides up above the bottom bar over a
// dimmed backdrop, and closes on a tap on the backdrop or on its own
// background.
//
// hidden -> showing (no interaction) -> shown -> dismissing -> hidden.
class kpTabView : public kpMenuBar, public kpCancelTapViewDelegate {
public:
    static constexpr double kAnimationDuration = 0.36;
    // Height of the bottom bar the pop-up sits on.
    static constexpr double kBottomBarHeight = 48;
    // Size of one icon tab in the grid.
    static constexpr double kTabWidth = 55;
    static constexpr double kTabHeight = 60;

    kpTabView();
    explicit kpTabView(const gfx::Rect& frame);
    ~kpTabView() override;

    // The view a pop-up goes into when shown without one: the main tab bar
    // controller's view; before there is one, the key window's root
    // controller's view, else the key window. A provider replaces the rule.
    static void setHostViewProvider(std::function<ui::View*()> provider);
    static ui::View* hostView();

    kpCancelTapView* tapView() const { return tapView_.get(); }
    bool isShowing() const { return isShowing_; }
    bool isDismissing() const { return isDismissing_; }

    void show(bool animated, ui::View* upView);
    void dismiss(bool animated);
    void tapCancel() override;

    virtual void willShow();
    virtual void didShow();
    virtual void willDismiss();
    virtual void didDismiss();

    // Also takes the backdrop off the screen.
    void removeFromSuperview();

    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override {}
    void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override {}
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override {}

    void layoutSubviews() override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

protected:
    std::shared_ptr<kpCancelTapView> tapView_;
    bool isShowing_ = false;
    bool isDismissing_ = false;

    // Top of the first row of the grid.
    virtual double gridTop() const { return 0; }
    // Lays the controls out in rows; returns the height the rows take.
    double layoutGrid();
    std::shared_ptr<kpCancelTapView> makeBackdrop();
    void cancelPending();
    static double screenWidth();
    static double screenHeight();
};
