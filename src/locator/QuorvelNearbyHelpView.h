#pragma once

#include <memory>

#include "locator/CSTouchView.h"
#include "ui/Button.h"
#include "ui/View.h"

// The locator's first-use help: a picture over a dimmed screen, shown once
// per installation at the end of start-up ("QuorvelNearbyHelpIsShow"
// remembers it). A tap on the picture or beside it closes it, and it closes
// by itself after 20 seconds.
class QuorvelNearbyHelpView : public ui::View, public CSTouchViewDelegate {
public:
    static constexpr const char* kShownKey = "QuorvelNearbyHelpIsShow";
    static constexpr double kCloseAfterSeconds = 20;

    explicit QuorvelNearbyHelpView(const gfx::Rect& frame);
    ~QuorvelNearbyHelpView() override;

    // False for no view; otherwise true, having shown the help unless it was
    // shown before.
    static bool showNearbyHelpInView(ui::View* view);

    void clickTipButton();
    void touchCancel(CSTouchView& touchView) override;
    void closeView();

    ui::Button& tipButton() const { return *tipButton_; }

private:
    std::shared_ptr<CSTouchView> touchView_;
    std::shared_ptr<ui::Button> tipButton_;
};
