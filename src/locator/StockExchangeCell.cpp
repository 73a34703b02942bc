/*
 * Lays out and fills an office row. setTag sets the texts and calls adjustFrame, which
 * layoutSubviews calls again for the row's current width. The height calculation runs a temporary
 * row through the same steps, so measured and shown rows agree. The icon and the clear button over
 * the number both lead to makePhoneCall, which reads the number back from its label.
 */
#include "locator/StockExchangeCell.h"

#include <algorithm>

#include "foundation/Format.h"
#include "gfx/Image.h"
#include "locator/LBSPhoneCall.h"

namespace {

std::shared_ptr<ui::Label> label(double size, bool bold = false) {
    auto l = ui::View::create<ui::Label>();
    l->setFont(bold ? gfx::Font::boldSystem(size) : gfx::Font::system(size));
    l->setBackgroundColor(gfx::Color::clear());
    // 0 lifts the limit on lines, so long texts wrap and the row can grow.
    l->setNumberOfLines(0);
    return l;
}

} // namespace

double StockExchangeCell::cellHeightWithTitleText(const std::string& title, const std::string& detail,
                                                  const std::string& phone, double width) {
    // Laid out as a row of that width lays itself out: the phone line's
    // bottom, and as much again below it as the name has above.
    StockExchangeCell row(ui::TableViewCellStyle::Default, kReuseIdentifier);
    row.setFrame({0, 0, width, kHeight});
    // The row number and distance are left blank, as neither moves the phone line.
    row.setTag({}, title, detail, phone, 0);
    // A phone line ending at 75 gives 100, the minimum; one ending at 130 gives 140.
    return std::max(kHeight, row.phoneLabel().frame().maxY() + 10);
}

std::string StockExchangeCell::distanceText(std::int32_t meters) {
    if (meters < 1) return {};
    // 1000 gives "1000米", 1500 gives "1.50千米".
    if (meters <= 1000) return foundation::format("%d米", meters);
    // Worked in single precision, as the distance always has been.
    return foundation::format("%.2f千米", static_cast<double>(static_cast<float>(meters) / 1000.0f));
}

StockExchangeCell::StockExchangeCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    tagLabel_ = label(16, true);
    tagLabel_->setTextColor(gfx::Color::blue());
    titleLabel_ = label(14);
    distanceLabel_ = label(14);
    distanceLabel_->setTextAlignment(ui::TextAlignment::Right);
    detailLabel_ = label(12);
    phoneLabel_ = label(14);
    phoneButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    if (auto icon = gfx::Image::named("icon_paopao_phonecall.png")) {
        phoneButton_->setImage(icon, ui::ControlState::Normal);
        // adjustFrame reads the icon's size back from this frame, so it must be set here.
        phoneButton_->setFrame({0, 0, icon->size().width, icon->size().height});
    }
    phoneButton_->addTarget(this, &StockExchangeCell::makePhoneCall, ui::ControlEvents::TouchUpInside);
    phoneClickButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    phoneClickButton_->setBackgroundColor(gfx::Color::clear());
    phoneClickButton_->addTarget(this, &StockExchangeCell::makePhoneCall, ui::ControlEvents::TouchUpInside);
    // The order is the stacking order: phoneClickButton_ comes last to lie above the number's
    // label and catch its taps.
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{
             tagLabel_, titleLabel_, distanceLabel_, detailLabel_, phoneLabel_, phoneButton_, phoneClickButton_})
        contentView().addSubview(v);
}

void StockExchangeCell::setTag(const std::string& number, const std::string& title, const std::string& detail,
                               const std::string& phone, std::int32_t distance) {
    tagLabel_->setText(number);
    titleLabel_->setText(title);
    detailLabel_->setText(detail);
    phoneLabel_->setText(phone);
    distanceLabel_->setText(distanceText(distance));
    // Done at once, without waiting for a layout pass; cellHeightWithTitleText reads the frames
    // right afterwards.
    adjustFrame();
}

void StockExchangeCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    adjustFrame();
}

void StockExchangeCell::adjustFrame() {
    const double w = bounds().width();
    // 28 on the left and 30 on the right stay free: a width of 320 leaves 262. A row narrower than
    // 58 gets 0, not a negative width.
    const double room = std::max(0.0, w - 58);
    const gfx::Size title = titleLabel_->sizeThatFits({room, 999});
    titleLabel_->setFrame({28, 10, title.width, title.height});
    const gfx::Size detail = detailLabel_->sizeThatFits({room, 999});
    // Each line hangs from the one above: a name 17 high ends at 27, so the address starts at 35;
    // if that is 15 high, the phone line starts at 58.
    detailLabel_->setFrame({28, titleLabel_->frame().maxY() + 8, detail.width, detail.height});
    const double addressBottom = detailLabel_->frame().maxY();
    // Spans the name and the address together, from 10 down to the address's bottom.
    tagLabel_->setFrame({4, 10, 20, addressBottom - 10});
    const gfx::Size number = phoneLabel_->sizeThatFits({w, 999});
    const gfx::Size icon = phoneButton_->frame().size;
    const double top = addressBottom + 8;
    // The taller of number and icon sets the line's height.
    const double h = std::max(number.height, icon.height);
    phoneButton_->setFrame({28, top, icon.width, icon.height});
    phoneLabel_->setFrame({phoneButton_->frame().maxX() + 10, top, number.width, h});
    phoneClickButton_->setFrame(phoneLabel_->frame());
    const double distanceX = phoneLabel_->frame().maxX();
    // The distance gets what the number leaves: at width 320, a number ending at 158 leaves 132. A
    // longer number can shrink this to 0.
    distanceLabel_->setFrame({distanceX, top, std::max(0.0, w - 30 - distanceX), h});
}

void StockExchangeCell::makePhoneCall() {
    LBSCallPhone(phoneLabel_->text());
}
