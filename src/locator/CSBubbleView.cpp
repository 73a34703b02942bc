/*
 * Builds a callout bubble and lays it out from the measured sizes of its texts. Both setters end
 * in adjustFrame, which measures the texts at full length, shortens them when a maximum height
 * calls for it, and then places the parts from top to bottom. Later frames are worked out from
 * earlier ones, so the order of those steps counts. The icon and the clear button over the number
 * both lead to makePhoneCall, which reads the number back from its label.
 */
#include "locator/CSBubbleView.h"

#include <algorithm>
#include <cmath>

#include "gfx/Image.h"
#include "locator/LBSPhoneCall.h"

namespace {

std::shared_ptr<ui::Label> whiteLabel(double size) {
    auto label = ui::View::create<ui::Label>();
    label->setFont(gfx::Font::system(size));
    label->setTextColor(gfx::Color::whiteColor());
    label->setBackgroundColor(gfx::Color::clear());
    label->setNumberOfLines(0);
    return label;
}

std::shared_ptr<ui::ImageView> stretched(const char* name, double leftCap, double topCap) {
    auto image = gfx::Image::named(name);
    // A missing image still gives a view, so adjustFrame can set its frame without a check.
    return ui::View::create<ui::ImageView>(image ? image->stretchable(leftCap, topCap) : nullptr);
}

// A label's size when it may use width points and as many lines as it needs.
gfx::Size fitted(const ui::Label& label, double width) {
    return label.sizeThatFits({width, 999});
}

// The lines of a fitted text's height.
int wholeLines(double height, double lineHeight) {
    // Rounds because a fitted height may be a little more than its lines: three lines of 16.7 make
    // 50.1, fitted as 51, and 51 / 16.7 = 3.05 gives 3.
    return lineHeight > 0 ? int(std::lround(height / lineHeight)) : 0;
}

// The most lines that a label's fitted height (whole points) keeps within
// height.
int linesWithin(double height, double lineHeight) {
    if (lineHeight <= 0 || height <= 0) return 0;
    // The division can give a line too many, as heights are rounded up: 50.2 / 16.7 gives 3, but
    // three lines take 51 points, so the loop goes down to 2.
    int lines = int(height / lineHeight);
    while (lines > 0 && std::ceil(lines * lineHeight) > height) --lines;
    return lines;
}

} // namespace

CSBubbleView::CSBubbleView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(std::nullopt);
    setOpaque(false);
    // Our halves are stretched in their middle column, so the rounded outer
    // corner and the half pointer where they meet both keep their shape.
    leftBgd_ = stretched("icon_paopao_middle_left.png", 10, 30);
    rightBgd_ = stretched("icon_paopao_middle_right.png", 10, 30);
    phoneBgd_ = stretched("icon_paopao_phone_bgd.png", 10, 0);
    titleLabel_ = whiteLabel(14);
    detailLabel_ = whiteLabel(12);
    phoneLabel_ = whiteLabel(14);
    phoneButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    if (auto icon = gfx::Image::named("icon_paopao_phonecall.png")) {
        phoneButton_->setImage(icon, ui::ControlState::Normal);
        // adjustFrame takes the icon's size from this frame and only moves it.
        phoneButton_->setFrame({0, 0, icon->size().width, icon->size().height});
    }
    phoneButton_->addTarget(this, &CSBubbleView::makePhoneCall, ui::ControlEvents::TouchUpInside);
    phoneClickButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    phoneClickButton_->setBackgroundColor(gfx::Color::clear());
    phoneClickButton_->addTarget(this, &CSBubbleView::makePhoneCall, ui::ControlEvents::TouchUpInside);
    // The backgrounds go in first, and the clear button last so that it lies over the number.
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{
             leftBgd_, rightBgd_, phoneBgd_, titleLabel_, detailLabel_, phoneLabel_, phoneButton_, phoneClickButton_})
        addSubview(v);
}

void CSBubbleView::setTitleText(const std::string& title, const std::string& detail, const std::string& phone) {
    titleLabel_->setText(title);
    detailLabel_->setText(detail);
    phoneLabel_->setText(phone);
    adjustFrame();
}

void CSBubbleView::setMaximumHeight(std::optional<double> height) {
    maximumHeight_ = height;
    adjustFrame();
}

void CSBubbleView::adjustFrame() {
    // Lifts the limits of the last layout; otherwise texts cut once would be measured as cut and
    // could not grow back.
    titleLabel_->setNumberOfLines(0);
    detailLabel_->setNumberOfLines(0);
    gfx::Size title = fitted(*titleLabel_, 230);
    gfx::Size detail = fitted(*detailLabel_, 230);
    if (maximumHeight_) {
        // Beside the texts: 26 above the name, 8 between, 10 under the
        // address and the phone strip.
        const double texts = *maximumHeight_ - (26 + 8 + 10 + kPhoneStripHeight);
        // With a maximum of 184, 100 points are left for the texts. A name of 34 and an address of
        // 90 in lines of 15 are too tall: the address gets 66 points, thus 4 lines or 60.
        if (title.height + detail.height > texts) {
            const double titleLine = titleLabel_->font().lineHeight();
            const double detailLine = detailLabel_->font().lineHeight();
            // The address gives way first, down to one line; then the name.
            const int titleLines = wholeLines(title.height, titleLine);
            int detailLines = linesWithin(texts - title.height, detailLine);
            if (detailLines < 1) {
                detailLines = 1;
                // The address is down to one line, and the name gets the rest, but at least one
                // line. With 40 points for the texts and lines of 17 and 15, the name has 25 left
                // and keeps one line.
                const int kept = std::max(1, linesWithin(texts - std::ceil(detailLine), titleLine));
                if (kept < titleLines) {
                    titleLabel_->setNumberOfLines(kept);
                    title.height = std::ceil(kept * titleLine);
                }
            }
            // An address that already fits in these lines keeps its measured height and no limit.
            if (detailLines < wholeLines(detail.height, detailLine)) {
                detailLabel_->setNumberOfLines(detailLines);
                detail.height = std::ceil(detailLines * detailLine);
            }
        }
    }
    titleLabel_->setFrame({10, 26, title.width, title.height});
    detailLabel_->setFrame({10, titleLabel_->frame().maxY() + 8, detail.width, detail.height});
    // Where the halves end and the phone strip begins. Texts of 17 and 30 points give 26 + 17 + 8
    // + 30 + 10 = 91, and a bubble 131 high.
    const double b = detailLabel_->frame().maxY() + 10;
    // The two widths of 125 must add up to kWidth.
    leftBgd_->setFrame({0, 0, 125, b});
    rightBgd_->setFrame({125, 0, 125, b});
    phoneBgd_->setFrame({0, b, kWidth, kPhoneStripHeight});
    // Icon and number centred together in the strip, raised by 3.
    const gfx::Size number = fitted(*phoneLabel_, kWidth);
    const gfx::Size icon = phoneButton_->frame().size;
    const double d = icon.width + 10;
    // An icon of 20 and a number of 100 take 130 with the gap, so the icon starts at 60 and the
    // number ends at 190, 60 from either edge.
    const double iconX = (kWidth - (d + number.width)) / 2;
    phoneButton_->setFrame({iconX, b + (kPhoneStripHeight - icon.height) / 2 - 3, icon.width, icon.height});
    phoneLabel_->setFrame({phoneButton_->frame().maxX() + 10, b + (kPhoneStripHeight - number.height) / 2 - 3,
                           number.width, number.height});
    phoneClickButton_->setFrame(phoneLabel_->frame());
    // Each layout puts the origin back to 0, 0, so whoever positions the bubble must do so again
    // afterwards.
    setFrame({0, 0, kWidth, b + kPhoneStripHeight});
}

void CSBubbleView::makePhoneCall() {
    LBSCallPhone(phoneLabel_->text());
}
