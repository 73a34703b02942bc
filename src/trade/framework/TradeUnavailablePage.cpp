#include "trade/framework/TradeUnavailablePage.h"

#include "shell/kpNotOpenPage.h"
#include "ui/Label.h"

TradeUnavailablePage::TradeUnavailablePage(const gfx::Rect& frame, std::string className)
    : SMTradeBaseView(frame), className_(std::move(className)) {
    setBackgroundColor(gfx::Color::black());
    // The shell's note of a function not open yet, as its stand-in pages show it.
    note_ = MakeNotOpenNote(0, frame.width(), kNotOpenText);
    note_->setTextColor(gfx::Color::white(0.7));
    note_->setFont(gfx::Font::system(15));
    addSubview(note_);
}

void TradeUnavailablePage::layoutSubviews() {
    const gfx::Rect b = bounds();
    note_->setFrame({0, std::max(0.0, b.height() / 2 - 40), b.width(), 24});
}
