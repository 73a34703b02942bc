#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/Color.h"
#include "gfx/Font.h"
#include "ui/ScrollView.h"
#include "ui/TextAlignment.h"

namespace ui {

// An alert's message where it is taller than the room the alert has: its
// lines scroll inside the alert (by drag, or by the mouse wheel).
//
// The message costs what it shows. It is laid out a piece of a few
// kilobytes at a time, keeping only where each line begins; a piece ends
// at a line feed, or, inside a long paragraph, where its last whole line
// ends, so that every line breaks where the whole text would break it. Only
// the lines in view are drawn, each on its own: nothing of the lines out of
// view stays in the text cache.
class AlertMessageView : public ScrollView {
public:
    AlertMessageView();

    const std::string& text() const { return text_; }
    void setText(std::string text);
    // The message label's look: what the alert's callers style.
    void setStyle(const gfx::Font& font, gfx::Color color, TextAlignment alignment);
    const gfx::Font& font() const { return font_; }

    // Height of the text wrapped within width: its lines, each a line of the
    // font tall. The lines are laid out once for each width and font.
    double heightForWidth(double width) const;
    // Where each line begins (bytes into text()) at the view's width.
    const std::vector<std::uint32_t>& lineStarts() const;

    // A paragraph is laid out in pieces of about this many bytes.
    static constexpr std::size_t kPieceBytes = 2048;

    void setFrame(const gfx::Rect& frame) override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
    std::string displayedText() const override { return text_; }

private:
    std::string text_;
    gfx::Font font_;
    gfx::Color color_ = gfx::Color::whiteColor();
    TextAlignment alignment_ = TextAlignment::Center;

    // The lines for the wrap width and font they were laid out for.
    mutable std::vector<std::uint32_t> lineStarts_;
    mutable double laidOutWidth_ = -1;
    mutable std::string laidOutFont_;

    void layOut(double width) const;
    void updateContentSize();
    void drawIndicator(gfx::Context& context) const;
};

} // namespace ui
