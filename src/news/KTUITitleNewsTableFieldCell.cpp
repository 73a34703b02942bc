/*
 * Draws one headline row and works out its height. The table's height query comes first: it
 * measures the summary and stores the size in the field. Setting the object then fills the labels,
 * and the layout pass reads the stored size back to place the summary and the time under it.
 * Measuring and drawing therefore depend on the same font, wrapping and line limit.
 */
#include "news/KTUITitleNewsTableFieldCell.h"

#include <algorithm>

#include "gfx/Text.h"
#include "news/KTUITitleNewsTableField.h"
#include "shell/MyColor.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace {

// One font, built on first use, serves the label, the height measurement and the byte count; a
// different one in any of them would make the rows misfit their text.
const gfx::Font& summaryFont() {
    static const gfx::Font font = gfx::Font::system(15);
    return font;
}

// The summary's width on a screen of that width.
double summaryWidth(double screenWidth) {
    // The 34 is the summary's left edge at 22 plus a right margin of 12. A 320 wide screen leaves
    // 320 - 34 - 20 = 266.
    return screenWidth - 34 - KTUITitleNewsTableFieldCell::kIndicatorRoom;
}

} // namespace

KTUITitleNewsTableFieldCell::KTUITitleNewsTableFieldCell(const gfx::Rect& frame, std::string reuseIdentifier)
    : ui::TableFieldCell(frame, std::move(reuseIdentifier)) {
    setBackgroundColor(gfx::Color::clear());
    time_ = ui::View::create<ui::Label>();
    time_->setFont(gfx::Font::system(13));
    time_->setTextColor(gfx::Color::gray());
    time_->setTextAlignment(ui::TextAlignment::Right);
    time_->setBackgroundColor(gfx::Color::clear());
    text_ = ui::View::create<ui::Label>();
    text_->setFont(summaryFont());
    // Word wrapping breaks between Chinese characters too, and keeps
    // closing punctuation on its line.
    text_->setLineBreakMode(ui::LineBreakMode::WordWrap);
    text_->setNumberOfLines(kSummaryLines);
    text_->setTextColor(gfx::Color::whiteColor());
    text_->setBackgroundColor(gfx::Color::clear());
    title_ = ui::View::create<ui::Label>();
    title_->setFont(gfx::Font::system(16));
    title_->setTextColor(MyColor::rgbNameCode());
    title_->setBackgroundColor(gfx::Color::clear());
    iconNew_ = ui::View::create<ui::ImageView>();
    iconNew_->setImageNamed("new.png");
    // The casts give the braced list a single element type, which the loop needs.
    for (const auto& v : {std::static_pointer_cast<ui::View>(time_), std::static_pointer_cast<ui::View>(text_),
                          std::static_pointer_cast<ui::View>(title_), std::static_pointer_cast<ui::View>(iconNew_)})
        contentView().addSubview(v);
}

KTUITitleNewsTableFieldCell::~KTUITitleNewsTableFieldCell() = default;

std::size_t KTUITitleNewsTableFieldCell::summaryShownBytes() {
    const gfx::Rect screen = ui::Screen::mainScreen().bounds();
    // The longer side gives the widest summary label, so text cut to this length still fills the
    // rows after a rotation.
    return gfx::mostShownBytes(summaryFont(), summaryWidth(std::max(screen.width(), screen.height())), kSummaryLines);
}

double KTUITitleNewsTableFieldCell::rowHeightForObject(ui::TableView&, const ui::TableItem& object) {
    auto* field = dynamic_cast<const KTUITitleNewsTableField*>(&object);
    if (!field) return kPlainRowHeight;
    // The summary keeps clear of the row's disclosure indicator; the row is
    // as tall as the lines its label shows.
    const double w = summaryWidth(ui::Screen::mainScreen().applicationFrame().width());
    // An empty summary is not measured and adds nothing, which leaves a row of 52.
    const double h = field->text().empty()
                         ? 0
                         : gfx::measureText(field->text(), summaryFont(), w, gfx::LineBreak::WordWrap, kSummaryLines)
                               .height;
    field->setTextSize({w, h});
    // The plain height is the title's 30 plus the time's 22, the same figures layoutSubviews uses:
    // a summary 36 high makes a row of 88.
    return h + kPlainRowHeight;
}

// A null object leaves the previous texts in place and only the selection style and accessory are
// set.
void KTUITitleNewsTableFieldCell::setObject(std::shared_ptr<ui::TableItem> object) {
    if (object) {
        ui::TableFieldCell::setObject(object);
        textLabel().setText({}); // the summary label shows the text
        if (auto* field = dynamic_cast<const KTUITitleNewsTableField*>(object.get())) {
            title_->setText(field->title());
            time_->setText(field->time());
            text_->setText(field->text());
            iconNew_->setHidden(!field->bNew());
        }
        // The frames depend on the field's measured size, so a reused cell has to be laid out
        // again for its new field.
        setNeedsLayout();
    }
    setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
    setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
}

void KTUITitleNewsTableFieldCell::layoutSubviews() {
    ui::TableFieldCell::layoutSubviews();
    const double W = bounds().width();
    auto* field = dynamic_cast<const KTUITitleNewsTableField*>(object().get());
    const gfx::Size s = field ? field->textSize() : gfx::Size{};
    const gfx::Size marker = iconNew_->sizeThatFits({});
    // The marker's right edge sits at 26 unless it is wider than that, when it starts at 0. A
    // marker 20 wide starts at 6 and the title at 29. A hidden marker is still placed, so the
    // title does not shift for it.
    iconNew_->setFrame({std::max(0.0, 26 - marker.width), 4, marker.width, marker.height});
    // The title starts clear of the "new" badge.
    const double titleX = std::max(22.0, iconNew_->frame().maxX() + 3);
    title_->setFrame({titleX, 0, W - 12 - titleX, 30});
    text_->setFrame({22, 30, s.width, s.height});
    time_->setFrame({22, s.height + 30, s.width, 22});
}
