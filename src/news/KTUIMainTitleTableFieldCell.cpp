#include "news/KTUIMainTitleTableFieldCell.h"

#include "gfx/Image.h"
#include "gfx/Text.h"
#include "news/KTUIMainTitleTableField.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/StyledLabel.h"

#include <cstdio>

namespace {

std::shared_ptr<ui::ImageView> stretchedPicture(const char* name) {
    auto image = gfx::Image::named(name);
    if (image) image = image->stretchable(3, 0);
    return ui::View::create<ui::ImageView>(image);
}

} // namespace

KTUIMainTitleTableFieldCell::KTUIMainTitleTableFieldCell(const gfx::Rect& frame, std::string reuseIdentifier)
    : ui::TableFieldCell(frame, std::move(reuseIdentifier)) {
    setOpaque(true);
    setBackgroundColor(gfx::Color::clear());
    label_ = ui::View::create<ui::Label>();
    label_->setBackgroundColor(gfx::Color::clear());
    label_->setTextColor(gfx::Color::whiteColor());
    label_->setTextAlignment(ui::TextAlignment::Center);
    label_->setFont(gfx::Font::boldSystem(19));
    contentView().addSubview(label_);
    setAccessoryType(ui::TableViewCellAccessoryType::None);
    setBackgroundView(stretchedPicture("news_cell_normal.png"));
    setSelectedBackgroundView(stretchedPicture("news_cell_selected.png"));
}

KTUIMainTitleTableFieldCell::~KTUIMainTitleTableFieldCell() = default;

void KTUIMainTitleTableFieldCell::setObject(std::shared_ptr<ui::TableItem> object) {
    if (object != this->object()) {
        ui::TableFieldCell::setObject(object);
        textLabel().setText({}); // the centred label shows the name
        if (auto* field = dynamic_cast<const KTUIMainTitleTableField*>(object.get())) {
            label_->setText(field->text());
            label_->setFont(gfx::Font::boldSystem(19));
            setAnimating(field->isLoading());
            setBadgeNumber(field->unReadNews());
            setNeedsLayout();
        }
    }
    setSelectionStyle(ui::TableViewCellSelectionStyle::Gray);
    setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
}

void KTUIMainTitleTableFieldCell::setAnimating(bool on) {
    animating_ = on;
    if (on) {
        if (!spinnerView_) {
            spinnerView_ = ui::View::create<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::Gray);
            spinnerView_->setHidesWhenStopped(true);
            contentView().addSubview(spinnerView_);
        }
        spinnerView_->startAnimating();
    } else if (spinnerView_) {
        spinnerView_->stopAnimating();
    }
    setNeedsLayout();
}

void KTUIMainTitleTableFieldCell::setBadgeNumber(std::int32_t n) {
    badgeNumber_ = n;
    if (n == 0) {
        if (ttBadge_) ttBadge_->setHidden(true);
        return;
    }
    if (!ttBadge_) {
        ttBadge_ = ui::View::create<ui::StyledLabel>(std::string(), ui::LabelStyle::SmallBadge);
        ttBadge_->setBackgroundColor(gfx::Color::clear());
        ttBadge_->setUserInteractionEnabled(false);
        addSubview(ttBadge_);
    }
    char text[16];
    if (n > 99)
        std::snprintf(text, sizeof text, "%d+", 99);
    else
        std::snprintf(text, sizeof text, "%d", n);
    ttBadge_->setText(text);
    ttBadge_->sizeToFit();
    ttBadge_->setFrame({bounds().width() - ttBadge_->bounds().width(), 0, ttBadge_->bounds().width(),
                        ttBadge_->bounds().height()});
    ttBadge_->setHidden(false);
    setNeedsLayout();
}

void KTUIMainTitleTableFieldCell::layoutSubviews() {
    ui::TableFieldCell::layoutSubviews();
    label_->setFrame(convertRectTo(bounds(), &contentView()));
    if (ttBadge_) {
        const double textWidth = gfx::measureText(label_->text(), label_->font()).width;
        const gfx::Size size = ttBadge_->bounds().size;
        ttBadge_->setFrame(
            {(bounds().width() + textWidth) / 2, bounds().height() - size.height - 6, size.width, size.height});
    }
}
