#pragma once

#include <string>

#include "gfx/Font.h"
#include "ui/TextAlignment.h"
#include "ui/View.h"

namespace ui {

// The looks of the toolkit's style sheet that a styled label can take.
enum class LabelStyle {
    Plain,      // text only
    Badge,      // white bold text on a red pill with a white rim
    SmallBadge, // the same, smaller (the news tab's unread counts)
    LargeBadge, // the same, larger
};

// A label drawn in one of the style sheet's looks. sizeToFit makes it as
// large as its look needs around the text.
class StyledLabel : public View {
public:
    explicit StyledLabel(std::string text = {}, LabelStyle style = LabelStyle::Plain);

    const std::string& text() const { return text_; }
    void setText(std::string text);
    LabelStyle style() const { return style_; }
    void setStyle(LabelStyle style);
    // The font the look uses unless one was set.
    gfx::Font font() const;
    void setFont(gfx::Font font);
    gfx::Color textColor() const { return textColor_; }
    void setTextColor(gfx::Color c) { textColor_ = c, setNeedsDisplay(); }
    gfx::Color tintColor() const { return tint_; }
    void setTintColor(gfx::Color c) { tint_ = c, setNeedsDisplay(); }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a) { alignment_ = a, setNeedsDisplay(); }

    gfx::Size sizeThatFits(gfx::Size size) const override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
    std::string displayedText() const override { return text_; }

private:
    std::string text_;
    LabelStyle style_;
    std::optional<gfx::Font> font_;
    gfx::Color textColor_;
    gfx::Color tint_ = gfx::Color::rgb255(221, 17, 27);
    TextAlignment alignment_ = TextAlignment::Center;

    bool isBadge() const { return style_ != LabelStyle::Plain; }
    gfx::EdgeInsets padding() const;
};

} // namespace ui
