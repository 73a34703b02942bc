#pragma once

#include <optional>
#include <string>

#include "gfx/Font.h"
#include "ui/TextAlignment.h"
#include "ui/View.h"

namespace ui {

// Read-only text: one line by default (cut with "…" at the tail), or
// several (numberOfLines, 0 for as many as fit), wrapped by words or by
// characters. A one-line label may shrink its font to fit its width, down to
// minimumFontSize. Labels take no touches unless told to.
//
// However long its text, a label measures and draws no more of it than it
// shows: its first line's start, or the lines it may show that fit its
// height (gfx::kMostLinesShown at the most, a screen's height and more), the
// last ending in "…" where lines are left out. A text to be read whole
// belongs in a TextView, which lays it out in pieces as it scrolls.
class Label : public View {
public:
    Label();
    explicit Label(const gfx::Rect& frame);

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const gfx::Font& font() const { return font_; }
    void setFont(gfx::Font font);
    gfx::Color textColor() const { return textColor_; }
    void setTextColor(gfx::Color color);
    std::optional<gfx::Color> highlightedTextColor() const { return highlightedTextColor_; }
    void setHighlightedTextColor(std::optional<gfx::Color> color);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    LineBreakMode lineBreakMode() const { return lineBreak_; }
    void setLineBreakMode(LineBreakMode mode);
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines);

    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool on);
    double minimumFontSize() const { return minimumFontSize_; }
    void setMinimumFontSize(double size);

    std::optional<gfx::Color> shadowColor() const { return shadowColor_; }
    void setShadowColor(std::optional<gfx::Color> color);
    gfx::Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(gfx::Size offset);

    // The font the label draws with now: its font, or a smaller one when it
    // shrinks to fit its width.
    gfx::Font effectiveFont() const;

    // Where the text goes within bounds (at most lines lines; 0 for any).
    virtual gfx::Rect textRectForBounds(const gfx::Rect& bounds, int lines) const;
    // Draws the text in rect; override to move or restyle it.
    virtual void drawTextInRect(gfx::Context& context, const gfx::Rect& rect);

    gfx::Size sizeThatFits(gfx::Size size) const override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
    std::string displayedText() const override { return text_; }

private:
    std::string text_;
    gfx::Font font_;
    gfx::Color textColor_ = gfx::Color::black();
    std::optional<gfx::Color> highlightedTextColor_;
    bool highlighted_ = false;
    bool enabled_ = true;
    TextAlignment alignment_ = TextAlignment::Left;
    LineBreakMode lineBreak_ = LineBreakMode::TailTruncation;
    int numberOfLines_ = 1;
    bool adjustsFontSize_ = false;
    double minimumFontSize_ = 0;
    std::optional<gfx::Color> shadowColor_;
    gfx::Size shadowOffset_{0, -1};
};

} // namespace ui
