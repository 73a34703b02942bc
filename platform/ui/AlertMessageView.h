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
// The message costs what it shows. It is laid out a piece of a kilobyte at
// a time, keeping only where each line begins; a piece ends at a line feed,
// or, inside a long paragraph, where its last whole line ends, so that every
// line breaks where the whole text would break it. A long text is laid out
// a step (kStepBytes) a turn of the main loop: the first step when the view
// is measured or sized, the rest on the turns after, the content growing as
// they come. Only the lines in view are drawn, each on its own: nothing of
// the lines out of view stays in the text cache.
class AlertMessageView : public ScrollView {
public:
    AlertMessageView();

    const std::string& text() const { return text_; }
    void setText(std::string text);
    // The message label's look: what the alert's callers style.
    void setStyle(const gfx::Font& font, gfx::Color color, TextAlignment alignment);
    const gfx::Font& font() const { return font_; }

    // Height of the lines laid out within width, each a line of the font
    // tall: the whole text's once it is laid out whole (at once for a text
    // of a step or less). The lines are laid out once for each width and
    // font.
    double heightForWidth(double width) const;
    // Where each line laid out so far begins (bytes into text()), at the
    // view's width.
    const std::vector<std::uint32_t>& lineStarts() const;
    bool isLaidOutWhole() const { return laidOutTo_ >= text_.size(); }
    // Lays out the next step of the text at the view's width, and grows the
    // content to it; true while more is left. The main loop calls it a step
    // a turn once the view has a width.
    bool layOutMore();

    // A paragraph is laid out in pieces of about this many bytes, and a
    // turn of the main loop lays out about this many.
    static constexpr std::size_t kPieceBytes = 1024;
    static constexpr std::size_t kStepBytes = 64 * 1024;

    void setFrame(const gfx::Rect& frame) override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
    std::string displayedText() const override { return text_; }

private:
    std::string text_;
    gfx::Font font_;
    gfx::Color color_ = gfx::Color::whiteColor();
    TextAlignment alignment_ = TextAlignment::Center;

    // The lines for the wrap width and font they were laid out for, as far
    // as laidOutTo_ (bytes into text_).
    mutable std::vector<std::uint32_t> lineStarts_;
    mutable std::size_t laidOutTo_ = 0;
    mutable double laidOutWidth_ = -1;
    mutable std::string laidOutFont_;
    bool continuing_ = false;

    bool laidOutFor(double width) const;
    // Lays out at least bytes more of the text at width (from its start when
    // the width or font changed).
    void layOut(double width, std::size_t bytes) const;
    void updateContentSize();
    void continueLater();
    void drawIndicator(gfx::Context& context) const;
};

} // namespace ui
