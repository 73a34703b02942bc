/*
 * Draws a tappable column title and, behind it, a highlight that exists only while the title is
 * selected. Setting the title, the selection or the frame ends in placeSelection, which fits the
 * highlight to the text again. Taps travel from the button through orderButtonDown to the
 * delegate, and only while ordering is switched on.
 */
#include "market/OrderTitleView.h"

#include "shell/DrawingFunctions.h"
#include "ui/Label.h"

OrderTitleView::OrderTitleView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::clear());
    setOpaque(false);
    button_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button_->setFrame({0, 0, frame.width(), frame.height()});
    button_->titleLabel().setFont(FontForType(1).value_or(gfx::Font::boldSystem(14)));
    button_->titleLabel().setTextAlignment(ui::TextAlignment::Right);
    button_->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Right);
    addSubview(button_);
}

OrderTitleView::~OrderTitleView() {
    button_->removeTarget(this);
}

void OrderTitleView::setTitle(std::string title) {
    title_ = std::move(title);
    button_->setTitle(title_, ui::ControlState::Normal);
    placeSelection();
}

void OrderTitleView::setTitleColor(gfx::Color color) {
    button_->setTitleColor(color, ui::ControlState::Normal);
}

// Dropping the old target first keeps repeated calls with true from stacking handlers, which would
// report one tap several times.
void OrderTitleView::setIsOrder(bool on) {
    isOrder_ = on;
    button_->removeTarget(this);
    // The tap counts when the finger lifts on the title: a finger that
    // lands on a title and drags scrolls the columns instead.
    if (on)
        button_->addTarget(
            this, [this](ui::Control*) { orderButtonDown(); }, ui::ControlEvents::TouchUpInside);
}

void OrderTitleView::orderButtonDown() {
    if (delegate_) delegate_->orderButtonDown(*this);
}

// The image's existence is the selected state that isSelected reads, so deselecting must destroy
// it, not hide it. It goes in at index 0 to stay behind the button's text.
void OrderTitleView::setSelected(bool selected) {
    if (selected) {
        if (!selectionImage_) {
            selectionImage_ = ui::View::create<ui::ImageView>();
            selectionImage_->setImageNamed("pmbutton_selected.png");
            insertSubview(selectionImage_, 0);
        }
    } else if (selectionImage_) {
        selectionImage_->removeFromSuperview();
        selectionImage_.reset();
    }
    placeSelection();
}

void OrderTitleView::setFrame(const gfx::Rect& frame) {
    ui::View::setFrame(frame);
    button_->setFrame({0, 0, frame.width(), frame.height()});
    placeSelection();
}

void OrderTitleView::placeSelection() {
    if (!selectionImage_ || title_.empty()) return;
    // Measured with font type 1, as the button's title is. In an 80 wide view, a 40 wide title
    // gives w = 50 and x = 30, flush with the right-aligned text.
    const double w = SizeOfText(title_, 1).width + 10;
    const gfx::Rect b = bounds();
    selectionImage_->setFrame({b.width() - w, 0, w, b.height()});
}
