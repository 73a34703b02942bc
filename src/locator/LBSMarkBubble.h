#pragma once

#include <memory>
#include <string>

#include "locator/CSBubbleView.h"
#include "ui/MapView.h"

// The callout bubble of the locator's two map screens: selecting an office
// mark (a view with the screen's office identifier) fills the bubble with
// the office's name, address and phone and shows it 2 points under the mark
// (at once when the mark lies at the map's centre, else once the map has
// moved there), no taller than the map leaves under the mark; deselecting,
// or the map starting to move while the bubble shows, hides it.
class LBSMarkBubble {
public:
    static constexpr double kPopDuration = 0.15;
    static constexpr double kBounceDuration = 0.075;

    explicit LBSMarkBubble(std::string officeIdentifier);
    ~LBSMarkBubble();
    LBSMarkBubble(const LBSMarkBubble&) = delete;
    LBSMarkBubble& operator=(const LBSMarkBubble&) = delete;

    CSBubbleView& bubbleView() const { return *bubble_; }
    // The office mark whose bubble shows or is about to show.
    ui::MapAnnotationView* selectedAnnotationView() const;

    // The map's callbacks, as the screen passes them on. didSelect answers
    // whether the mark was an office mark.
    bool didSelect(ui::MapView& map, ui::MapAnnotationView& view);
    void didDeselect(ui::MapAnnotationView& view);
    void regionWillChange();
    void regionDidChange();

    // Pops the bubble in (with a bounce) or hides it.
    void showBubble(bool show);
    void changeBubblePosition();
    void forgetSelection();

private:
    std::string identifier_;
    std::shared_ptr<CSBubbleView> bubble_;
    std::weak_ptr<ui::View> selected_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    void bounce(std::size_t step);
    // Gives the bubble the height the map leaves under the selected mark.
    void fitUnderMark();
};
