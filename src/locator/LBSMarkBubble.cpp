/*
 * Drives one reusable callout bubble from the map's callbacks. Selecting an office mark fills the
 * bubble and either shows it at once or recentres the map, in which case the end of the move shows
 * it. Both paths set the height limit, start the pop and then place the bubble. The weakly held
 * selection links these steps, and clearing it cancels a pending show.
 */
#include "locator/LBSMarkBubble.h"

#include <array>

#include "foundation/Format.h"
#include "locator/LBSLocationAnnotation.h"
#include "ui/Animation.h"

namespace {
gfx::AffineTransform scale(double s) {
    return gfx::AffineTransform::scale(s, s);
}
} // namespace

LBSMarkBubble::LBSMarkBubble(std::string officeIdentifier)
    : identifier_(std::move(officeIdentifier)), bubble_(ui::View::create<CSBubbleView>()) {
    bubble_->setHidden(true);
}

LBSMarkBubble::~LBSMarkBubble() {
    *alive_ = false;
    bubble_->removeFromSuperview();
}

// Null once the view is gone. The lock ends with this expression, so the pointer must be used at
// once and not stored.
ui::MapAnnotationView* LBSMarkBubble::selectedAnnotationView() const {
    return dynamic_cast<ui::MapAnnotationView*>(selected_.lock().get());
}

void LBSMarkBubble::forgetSelection() {
    selected_.reset();
}

bool LBSMarkBubble::didSelect(ui::MapView& map, ui::MapAnnotationView& view) {
    forgetSelection();
    auto* office = dynamic_cast<LBSLocationAnnotation*>(view.annotation().get());
    // The old selection is already dropped here, so a rejected mark leaves none behind.
    if (!office || view.reuseIdentifier() != identifier_) return false;
    // Sharing the marks' superview puts mark frames and the bubble's centre in one coordinate
    // space, which the placing below relies on.
    if (!bubble_->superview() && view.superview()) {
        bubble_->layer().setZPosition(1);
        view.superview()->addSubview(bubble_);
    }
    selected_ = view.weak_from_this();
    bubble_->setTitleText(office->title(), office->subtitle(), office->phoneNo());
    // Centred already (to the printed micro-degree): show at once.
    const auto centre = map.centerCoordinate();
    const auto mark = office->coordinate();
    if (foundation::format("%f", centre.latitude) == foundation::format("%f", mark.latitude) &&
        foundation::format("%f", centre.longitude) == foundation::format("%f", mark.longitude)) {
        fitUnderMark();
        showBubble(true);
        changeBubblePosition();
    } else {
        // The selection must be set before this move, since regionDidChange shows nothing without
        // it.
        map.setCenterCoordinate(mark, true);
    }
    return true;
}

void LBSMarkBubble::didDeselect(ui::MapAnnotationView& view) {
    if (view.reuseIdentifier() != identifier_) return;
    forgetSelection();
    showBubble(false);
}

void LBSMarkBubble::regionWillChange() {
    // A hidden bubble keeps its selection, so the move begun by didSelect can still end in a show.
    if (selected_.expired() || bubble_->isHidden()) return;
    forgetSelection();
    showBubble(false);
}

void LBSMarkBubble::regionDidChange() {
    if (selected_.expired()) return;
    fitUnderMark();
    showBubble(true);
    changeBubblePosition();
}

void LBSMarkBubble::showBubble(bool show) {
    if (!show) {
        ui::Animation::animateWithDuration(kPopDuration, [&] { bubble_->setHidden(true); });
        return;
    }
    bubble_->setTransform(scale(0.001));
    // The weak pointer expires with this object, so a completion that runs later doesn't touch it.
    std::weak_ptr<bool> alive = alive_;
    ui::Animation::animateWithDuration(
        kPopDuration,
        [&] {
            bubble_->setTransform(scale(1.1));
            bubble_->setHidden(false);
        },
        [this, alive](bool) {
            if (!alive.expired()) bounce(0);
        });
}

// After the pop: 0.9, 1.05, 0.95 and back to 1.
void LBSMarkBubble::bounce(std::size_t step) {
    static constexpr std::array<double, 4> kScales = {0.9, 1.05, 0.95, 1.0};
    // Ends the chain: the completion of step 3 calls bounce(4).
    if (step >= kScales.size()) return;
    std::weak_ptr<bool> alive = alive_;
    ui::Animation::animateWithDuration(
        kBounceDuration, [&] { bubble_->setTransform(scale(kScales[step])); },
        [this, alive, step](bool) {
            if (!alive.expired()) bounce(step + 1);
        });
}

// With the map's lower edge at 460 and the mark's at 200, the limit is 460 - 202 = 258.
void LBSMarkBubble::fitUnderMark() {
    auto* mark = selectedAnnotationView();
    auto* map = bubble_->superview();
    if (!mark || !map) return;
    // The bubble keeps to the map below the mark, its phone strip on screen
    // however long the office's texts (sized before it pops in: a scaled
    // bubble keeps its size).
    bubble_->setMaximumHeight(map->bounds().maxY() - (mark->frame().maxY() + 2));
}

// Needs the final height, so it runs after fitUnderMark. A mark at x 100, 30 wide and ending at
// 200, with a bubble 80 high, gives the centre (115, 242) and a top edge at 202.
void LBSMarkBubble::changeBubblePosition() {
    auto* mark = selectedAnnotationView();
    if (!mark) return;
    const gfx::Rect f = mark->frame();
    bubble_->setCenter({f.x() + f.width() / 2, f.maxY() + bubble_->bounds().height() / 2 + 2});
}
