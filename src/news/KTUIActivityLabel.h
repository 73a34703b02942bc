#pragma once

#include "ui/ActivityLabel.h"

// An activity label a screen puts over one of its views while it waits, and
// takes away again. Its tag (kTag) lets a screen find and stretch it.
class KTUIActivityLabel : public ui::ActivityLabel {
public:
    static constexpr int kTag = 4217;

    KTUIActivityLabel(const gfx::Rect& frame, ui::ActivityLabelStyle style, std::string text);
    ~KTUIActivityLabel() override;

    // Adds the label to the view unless it is shown already.
    void Show(ui::View& view);
    // Takes the label off its view when it is shown.
    void Hide();
    bool isShow() const { return bShow_; }

private:
    bool bShow_ = false;
};
