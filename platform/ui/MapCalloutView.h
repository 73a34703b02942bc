#pragma once

#include <string>

#include "ui/View.h"

namespace ui {

// The map's own callout: a white box with the mark's title and subtitle
// over a pointer whose tip touches the selected mark's view.
class MapCalloutView : public View {
public:
    static constexpr double kPointerHeight = 8;
    static constexpr double kPadding = 8;
    static constexpr double kMinWidth = 60;

    MapCalloutView();
    void setTexts(std::string title, std::string subtitle);
    const std::string& title() const { return title_; }
    const std::string& subtitle() const { return subtitle_; }
    // Sizes the callout to its texts (no wider than maxWidth) and puts its
    // tip at the point (in the superview's coordinates).
    void placeTip(gfx::Point tip, double maxWidth);

    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
    std::string displayedText() const override { return title_; }

private:
    std::string title_;
    std::string subtitle_;
};

} // namespace ui
