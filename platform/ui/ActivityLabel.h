/*
 * Declares a spinner paired with a text label; callers can reach both child views directly to
 * style them, while the style is fixed at construction.
 */
#pragma once

#include <memory>
#include <string>

#include "gfx/Font.h"
#include "ui/View.h"

namespace ui {

class ActivityIndicatorView;
class Label;

enum class ActivityLabelStyle { Gray, White, BlackBox, WhiteBox, BlackBanner, BlueBox };

// A spinner with a text beside it, on a plain or boxed background, shown
// while something loads.
class ActivityLabel : public View {
public:
    ActivityLabel(const gfx::Rect& frame, ActivityLabelStyle style, std::string text = {});
    explicit ActivityLabel(ActivityLabelStyle style = ActivityLabelStyle::Gray, std::string text = {});
    ~ActivityLabel() override;

    ActivityLabelStyle style() const { return style_; }
    const std::string& text() const;
    void setText(std::string text);
    const gfx::Font& font() const;
    void setFont(gfx::Font font);
    bool isAnimating() const;
    void setIsAnimating(bool animating);
    // Dereferences the pointer with no null check, as spinner() does, so both children must exist
    // before either accessor is called.
    Label& label() const { return *label_; }
    ActivityIndicatorView& spinner() const { return *spinner_; }

    gfx::Size sizeThatFits(gfx::Size size) const override;
    void layoutSubviews() override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

private:
    ActivityLabelStyle style_;
    // A shared_ptr can hold a type that is only forward-declared, so this header needs neither
    // child view's header.
    std::shared_ptr<ActivityIndicatorView> spinner_;
    std::shared_ptr<Label> label_;

    void init(std::string text);
    bool boxed() const;
};

} // namespace ui
