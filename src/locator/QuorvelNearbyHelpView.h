#pragma once

#include "ui/View.h"

// PLACEHOLDER until the branch-office locator is built: the first-use help
// overlay of the map screen, shown once (the "QuorvelNearbyHelpIsShow" flag
// remembers it); a tap closes it.
class QuorvelNearbyHelpView : public ui::View {
public:
    static constexpr const char* kShownKey = "QuorvelNearbyHelpIsShow";

    explicit QuorvelNearbyHelpView(const gfx::Rect& frame);
    // Nothing for a null view or when the help was shown before.
    static void showNearbyHelpInView(ui::View* view);

    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
};
