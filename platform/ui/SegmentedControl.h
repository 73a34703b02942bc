#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/Font.h"
#include "ui/Control.h"

namespace ui {

enum class SegmentedControlStyle { Plain, Bordered, Bar, Bezeled };

// A row of segments, each a title or an image; a tap on an enabled segment
// selects it and sends ValueChanged (a momentary control shows the touch
// only). Subclasses that draw their own segments override drawRect and use
// rectForSegmentAtIndex.
class SegmentedControl : public Control {
public:
    static constexpr int kNoSegment = -1;

    SegmentedControl();
    explicit SegmentedControl(const std::vector<std::string>& titles);
    explicit SegmentedControl(const std::vector<std::shared_ptr<const gfx::Image>>& images);
    explicit SegmentedControl(const gfx::Rect& frame);

    int numberOfSegments() const { return static_cast<int>(segments_.size()); }
    int selectedSegmentIndex() const { return selected_; }
    // An index out of range selects none.
    void setSelectedSegmentIndex(int index);
    bool isMomentary() const { return momentary_; }
    void setMomentary(bool on) { momentary_ = on; }
    SegmentedControlStyle segmentedControlStyle() const { return style_; }
    void setSegmentedControlStyle(SegmentedControlStyle s);
    std::optional<gfx::Color> tintColor() const { return tint_; }
    void setTintColor(std::optional<gfx::Color> c);
    const gfx::Font& font() const { return font_; }
    void setFont(gfx::Font f);

    // Colours of the segments' content and backgrounds, selected and not;
    // unset ones take the tint's look. Subclasses that draw their own
    // segments read them too.
    std::optional<gfx::Color> selectedItemColor() const { return selectedItemColor_; }
    void setSelectedItemColor(std::optional<gfx::Color> c) { selectedItemColor_ = c, setNeedsDisplay(); }
    std::optional<gfx::Color> unselectedItemColor() const { return unselectedItemColor_; }
    void setUnselectedItemColor(std::optional<gfx::Color> c) { unselectedItemColor_ = c, setNeedsDisplay(); }
    std::optional<gfx::Color> selectedBackgroundColor() const { return selectedBackground_; }
    void setSelectedBackgroundColor(std::optional<gfx::Color> c) {
        selectedBackground_ = c, setNeedsDisplay();
    }
    std::optional<gfx::Color> unselectedBackgroundColor() const { return unselectedBackground_; }
    void setUnselectedBackgroundColor(std::optional<gfx::Color> c) {
        unselectedBackground_ = c, setNeedsDisplay();
    }
    // Whether the style is one a subclass draws itself (Plain and Bordered).
    bool mustCustomize() const {
        return style_ == SegmentedControlStyle::Plain || style_ == SegmentedControlStyle::Bordered;
    }

    void insertSegmentWithTitle(std::string title, int index, bool animated = false);
    void insertSegmentWithImage(std::shared_ptr<const gfx::Image> image, int index, bool animated = false);
    void removeSegmentAtIndex(int index, bool animated = false);
    void removeAllSegments();
    void setTitle(std::string title, int segment);
    std::optional<std::string> titleForSegmentAtIndex(int segment) const;
    void setImage(std::shared_ptr<const gfx::Image> image, int segment);
    std::shared_ptr<const gfx::Image> imageForSegmentAtIndex(int segment) const;
    // 0 shares the free width equally.
    void setWidth(double width, int segment);
    double widthForSegmentAtIndex(int segment) const;
    void setEnabledForSegmentAtIndex(bool enabled, int segment);
    bool isEnabledForSegmentAtIndex(int segment) const;

    gfx::Rect rectForSegmentAtIndex(int segment) const;
    int segmentAtPoint(gfx::Point p) const;
    // The segment under the finger while it is down, or kNoSegment.
    int highlightedSegmentIndex() const { return pressed_; }

    bool beginTrackingWithTouch(Touch& touch, const Event& event) override;
    bool continueTrackingWithTouch(Touch& touch, const Event& event) override;
    void endTrackingWithTouch(Touch* touch, const Event* event) override;
    void cancelTrackingWithEvent(const Event* event) override;
    gfx::Size sizeThatFits(gfx::Size size) const override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
    std::string displayedText() const override;

private:
    struct Segment {
        std::string title;
        std::shared_ptr<const gfx::Image> image;
        double width = 0;
        bool enabled = true;
    };
    std::vector<Segment> segments_;
    int selected_ = kNoSegment;
    int pressed_ = kNoSegment;
    bool momentary_ = false;
    SegmentedControlStyle style_ = SegmentedControlStyle::Plain;
    std::optional<gfx::Color> tint_;
    gfx::Font font_;
    std::optional<gfx::Color> selectedItemColor_;
    std::optional<gfx::Color> unselectedItemColor_;
    std::optional<gfx::Color> selectedBackground_;
    std::optional<gfx::Color> unselectedBackground_;

    bool valid(int i) const { return i >= 0 && i < numberOfSegments(); }
};

} // namespace ui
