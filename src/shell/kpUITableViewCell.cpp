/*
 * Builds a table row from two labels of its own and places them by a style number fixed at
 * construction. The constructor sets fonts, colours and alignment, the setters swap in a caller's
 * label, and layoutSubviews gives the frames. Both label pointers stay non-null throughout, which
 * the reference getters rely on.
 */
#include "shell/kpUITableViewCell.h"

#include "shell/DrawingFunctions.h"
#include "shell/MyColor.h"

kpUITableViewCell::kpUITableViewCell(std::int32_t style, std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)), style_(style) {
    textLabel_ = ui::View::create<ui::Label>();
    textLabel_->setBackgroundColor(gfx::Color::clear());
    textLabel_->setOpaque(false);
    textLabel_->setFont(gfx::Font::boldSystem(17));
    detailTextLabel_ = ui::View::create<ui::Label>();
    detailTextLabel_->setBackgroundColor(gfx::Color::clear());
    detailTextLabel_->setOpaque(false);
    if (style == kStyleValue) {
        detailTextLabel_->setTextColor(MyColor::rgbBlue());
        // With no font returned, the label keeps the one it has.
        if (auto font = FontForType(1)) detailTextLabel_->setFont(*font);
        detailTextLabel_->setTextAlignment(ui::TextAlignment::Right);
    } else if (style == kStyleNote) {
        detailTextLabel_->setTextColor(MyColor::rgbMemo());
        detailTextLabel_->setFont(gfx::Font::system(12));
        detailTextLabel_->setTextAlignment(ui::TextAlignment::Left);
    }
    contentView().addSubview(textLabel_);
    contentView().addSubview(detailTextLabel_);
}

void kpUITableViewCell::setTextLabel(std::shared_ptr<ui::Label> label) {
    // Null is refused to keep textLabel() valid. A new label keeps its own font and colours, but
    // needs a layout pass for its frame.
    if (!label || label == textLabel_) return;
    textLabel_->removeFromSuperview();
    textLabel_ = std::move(label);
    contentView().addSubview(textLabel_);
    setNeedsLayout();
}

void kpUITableViewCell::setDetailTextLabel(std::shared_ptr<ui::Label> label) {
    if (!label || label == detailTextLabel_) return;
    detailTextLabel_->removeFromSuperview();
    detailTextLabel_ = std::move(label);
    contentView().addSubview(detailTextLabel_);
    setNeedsLayout();
}

void kpUITableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const gfx::Rect content = contentView().frame();
    const double x0 = content.x(), w = content.width();
    if (style_ == kStyleValue) {
        textLabel_->setFrame({x0 + 10, 4, w - 10, 36});
        // With x0 0 and a width of 320 the value spans 170 to 310, leaving 10 points at the right.
        detailTextLabel_->setFrame({x0 + w - 150, 15, 140, 16});
    } else if (style_ == kStyleNote) {
        textLabel_->setFrame({x0 + 10, 4, w - 20, 20});
        // The title ends at 24, so the note starts 6 points below it.
        detailTextLabel_->setFrame({x0 + 10, 30, w - 20, 14});
    }
}
