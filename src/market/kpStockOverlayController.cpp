/*
 * Builds the title bar the overlays share and keeps it stacked correctly with the wait sign.
 * initTitleBar has to run before layoutOverlay, which uses the bar and its labels without checking
 * them. showWait, hideWait and showFailure all work on one sign, so the words of a failure take
 * the place of the wait. Orientation is read from the opening page, not from the overlay's own
 * bounds.
 */
#include "market/kpStockOverlayController.h"

#include "gfx/Image.h"
#include "market/kpShowGoodsController.h"
#include "shell/DrawingFunctions.h"
#include "ui/Button.h"
#include "ui/ProgressHUD.h"

namespace {

std::shared_ptr<ui::Label> titleLabel(int tag, std::int32_t fontType) {
    auto label = ui::View::create<ui::Label>();
    label->setTag(tag);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(gfx::Color::whiteColor());
    label->setBackgroundColor(gfx::Color::clear());
    if (auto font = FontForType(fontType)) label->setFont(*font);
    return label;
}

} // namespace

kpStockOverlayController::kpStockOverlayController(std::string kind, int nameTag, int kindTag,
                                                   bool animatedWait)
    : kind_(std::move(kind)), nameTag_(nameTag), kindTag_(kindTag), animatedWait_(animatedWait) {}

kpStockOverlayController::~kpStockOverlayController() = default;

void kpStockOverlayController::initTitleBar() {
    titlebar_ = ui::View::create<ui::ImageView>(gfx::Image::named("title_bg.png"));
    titlebar_->setUserInteractionEnabled(true);
    titleName_ = titleLabel(nameTag_, 2);
    titleKind_ = titleLabel(kindTag_, 1);
    titleKind_->setText(kind_);
    titlebar_->addSubview(titleName_);
    titlebar_->addSubview(titleKind_);
    auto back = ui::Button::buttonWithType(ui::ButtonType::Custom);
    auto image = gfx::Image::named("backbutton.png");
    back->setBackgroundImage(image, ui::ControlState::Normal);
    back->setTitle(std::string("返回"), ui::ControlState::Normal);
    if (auto font = FontForType(1)) back->titleLabel().setFont(*font);
    // Without the picture the button still gets an area of 57 by 30 points to touch.
    const gfx::Size size = image ? image->size() : gfx::Size{57, 30};
    back->setFrame({10, 6, size.width, size.height});
    back->addTarget(
        static_cast<const void*>(this), [this](ui::Control*) { backButtonTouched(); },
        ui::ControlEvents::TouchUpInside);
    titlebar_->addSubview(back);
    view()->addSubview(titlebar_);
}

void kpStockOverlayController::setTitleName(const std::string& name) {
    if (titleName_) titleName_->setText(name);
}

bool kpStockOverlayController::layoutOverlay(const gfx::Rect& bounds) {
    const double width = bounds.width();
    const bool portrait = isPortrait();
    titlebar_->setHidden(!portrait);
    titlebar_->setFrame({0, 0, width, 44});
    // Both labels are half the width and centred 10 points left of the middle: a width of 320
    // gives x = 70 and 160 points, so the centre is at 150.
    titleName_->setFrame({width / 4 - 10, 0, width / 2, 26});
    titleKind_->setFrame({width / 4 - 10, 26, width / 2, 14});
    sign_.layout(*view());
    if (sign_.hud()) frontTitleBar();
    return portrait;
}

bool kpStockOverlayController::isPortrait() const {
    return backControl_ ? backControl_->isPortrait() : true;
}

void kpStockOverlayController::showWait() {
    // Before the view is loaded there is nothing to lay the sign over, and the request is dropped,
    // not kept for later.
    if (!isViewLoaded()) return;
    // A second call during a wait leaves the running sign as it is; only the stacking is renewed.
    if (!sign_.isWaiting()) sign_.show(*view(), 0, animatedWait_);
    frontTitleBar();
}

void kpStockOverlayController::hideWait() {
    sign_.hide();
}

void kpStockOverlayController::showFailure(const ZELBaseRequest& request) {
    if (!isViewLoaded()) return;
    sign_.showWords(*view(), kpWaitingSign::failureWords(request));
    frontTitleBar();
}

void kpStockOverlayController::frontTitleBar() {
    // The order matters: the bar is raised last and so lies over the sign, which keeps the back
    // button within reach during a wait.
    if (auto* sign = sign_.hud()) view()->bringSubviewToFront(sign);
    if (titlebar_) view()->bringSubviewToFront(titlebar_.get());
}
