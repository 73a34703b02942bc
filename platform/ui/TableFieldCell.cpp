/*
 * Fills cells from row items and works out their heights. setObject picks the text and label style
 * from the item's dynamic type, and the subclasses call it first and then add their own parts.
 * Heights are computed statically, without a cell, so the font and margins used there have to
 * match the label.
 */
#include "ui/TableFieldCell.h"

#include <algorithm>

#include "gfx/Text.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace ui {

TableFieldCell::TableFieldCell(const gfx::Rect& frame, std::string reuseIdentifier)
    : TableViewCell(frame, std::move(reuseIdentifier)) {}

void TableFieldCell::setObject(std::shared_ptr<TableItem> object) {
    // Setting the same item again does nothing here, so a text changed inside the item isn't
    // picked up.
    if (object == object_) return;
    object_ = std::move(object);
    auto* field = dynamic_cast<const TableField*>(object_.get());
    textLabel().setText(field ? field->text() : std::string());
    if (dynamic_cast<const TableLongTextField*>(object_.get())) {
        textLabel().setNumberOfLines(0);
        textLabel().setLineBreakMode(LineBreakMode::WordWrap);
        textLabel().setFont(gfx::Font::system(15));
    }
    setNeedsLayout();
}

// Must measure with the font that setObject gives long texts. Text 60 high gives a row of 80; text
// 18 high would give 38 and is raised to 44.
double TableFieldCell::rowHeightForObject(TableView& tableView, const TableItem& object) {
    auto* field = dynamic_cast<const TableLongTextField*>(&object);
    if (!field || field->text().empty()) return 44;
    const double w = std::max(1.0, tableView.bounds().width() - 20);
    return std::max(
        44.0,
        gfx::measureText(field->text(), gfx::Font::system(15), w, gfx::LineBreak::WordWrap).height + 20);
}

TableActivityCell::TableActivityCell(const gfx::Rect& frame, std::string reuseIdentifier)
    : TableFieldCell(frame, std::move(reuseIdentifier)) {
    spinner_ = View::create<ActivityIndicatorView>(ActivityIndicatorViewStyle::Gray);
    contentView().addSubview(spinner_);
    setSelectionStyle(TableViewCellSelectionStyle::None);
    textLabel().setFont(gfx::Font::boldSystem(15));
    textLabel().setTextColor(gfx::Color::gray());
}

void TableActivityCell::setObject(std::shared_ptr<TableItem> object) {
    TableFieldCell::setObject(std::move(object));
    // Started at each call, even when the base returned early for the same item.
    spinner_->startAnimating();
}

void TableActivityCell::layoutSubviews() {
    TableFieldCell::layoutSubviews();
    const gfx::Rect c = contentView().bounds();
    // Centres spinner, gap of 8 and text as one group. With a width of 320, a spinner of 20 and
    // text of 100, x is 96 and the label starts at 124, leaving 96 on the right.
    const gfx::Size s = spinner_->frame().size;
    const double textW = std::min(c.width() - s.width - 30, textLabel().sizeThatFits({}).width);
    const double x = (c.width() - s.width - 8 - textW) / 2;
    spinner_->setFrame({x, (c.height() - s.height) / 2, s.width, s.height});
    textLabel().setFrame({x + s.width + 8, 0, std::max(0.0, textW), c.height()});
}

TableErrorCell::TableErrorCell(const gfx::Rect& frame, std::string reuseIdentifier)
    : TableFieldCell(frame, std::move(reuseIdentifier)) {
    setSelectionStyle(TableViewCellSelectionStyle::None);
}

void TableErrorCell::setObject(std::shared_ptr<TableItem> object) {
    // Passed as a copy because the item is still needed below.
    TableFieldCell::setObject(object);
    auto* error = dynamic_cast<const TableErrorField*>(object.get());
    textLabel().setTextAlignment(TextAlignment::Center);
    textLabel().setTextColor(gfx::Color::gray());
    textLabel().setNumberOfLines(2);
    textLabel().setLineBreakMode(LineBreakMode::WordWrap);
    // Replaces the title the base has set; without a subtitle that title stays alone.
    if (error && !error->subtitle().empty()) textLabel().setText(error->text() + "\n" + error->subtitle());
}

} // namespace ui
