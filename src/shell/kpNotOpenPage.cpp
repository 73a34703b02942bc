/*
 * Builds a plain black page with a title and a one-line note below it; the note's label comes from
 * a function that other screens can use too.
 */
#include "shell/kpNotOpenPage.h"

#include "shell/MyColor.h"
#include "ui/Screen.h"

// The caller adds the label to a view; its width then follows that view, while y and the height of
// 30 stay fixed.
std::shared_ptr<ui::Label> MakeNotOpenNote(double y, double width, const std::string& text) {
    auto note = ui::View::create<ui::Label>(gfx::Rect{0, y, width, 30});
    note->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth);
    note->setText(text);
    note->setTextAlignment(ui::TextAlignment::Center);
    note->setTextColor(MyColor::rgbMemo());
    note->setBackgroundColor(gfx::Color::clear());
    return note;
}

kpNotOpenPage::kpNotOpenPage(std::string title, std::string note) : note_(std::move(note)) {
    setTitle(std::move(title));
}

void kpNotOpenPage::loadView() {
    auto view = ui::View::create(ui::Screen::mainScreen().bounds());
    view->setBackgroundColor(gfx::Color::black());
    view->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    auto heading = ui::View::create<ui::Label>(gfx::Rect{0, 150, view->bounds().width(), 30});
    heading->setText(title());
    heading->setTextColor(gfx::Color::whiteColor());
    heading->setFont(gfx::Font::boldSystem(20));
    heading->setTextAlignment(ui::TextAlignment::Center);
    heading->setBackgroundColor(std::nullopt);
    heading->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth);
    view->addSubview(heading);
    // The heading covers 150 to 180, so the note at 187 leaves a gap of 7. Its colour and font are
    // set after the call because MakeNotOpenNote has already given it the memo colour.
    auto line = MakeNotOpenNote(187, view->bounds().width(), note_);
    line->setTextColor(gfx::Color::white(0.7));
    line->setFont(gfx::Font::system(15));
    view->addSubview(line);
    setView(view);
}
