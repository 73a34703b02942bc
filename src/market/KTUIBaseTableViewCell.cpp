/*
 * Applies selection and highlight to the base cell first and then tells the touch delegate, which
 * therefore sees the new state. The quiet setters go through the same methods with quiet_ raised,
 * so just the notice is left out.
 */
#include "market/KTUIBaseTableViewCell.h"

KTUIBaseTableViewCell::KTUIBaseTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    setOpaque(true);
    setBackgroundColor(gfx::Color::clear());
}

void KTUIBaseTableViewCell::setSelected(bool selected, bool animated) {
    // Setting the state the cell already has tells nobody; setHighlighted has no such test and
    // passes on repeats too.
    if (selected == isSelected()) return;
    ui::TableViewCell::setSelected(selected, animated);
    if (touchDelegate_ && !quiet_) touchDelegate_->onCellSelected(*this, selected);
}

void KTUIBaseTableViewCell::setHighlighted(bool highlighted, bool animated) {
    ui::TableViewCell::setHighlighted(highlighted, animated);
    if (touchDelegate_ && !quiet_) touchDelegate_->onCellHighlighted(*this, highlighted);
}

void KTUIBaseTableViewCell::setSelectedQuietly(bool selected) {
    quiet_ = true;
    setSelected(selected, false);
    quiet_ = false;
}

void KTUIBaseTableViewCell::setHighlightedQuietly(bool highlighted) {
    quiet_ = true;
    setHighlighted(highlighted, false);
    quiet_ = false;
}
