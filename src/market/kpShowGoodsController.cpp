#include "market/kpShowGoodsController.h"

#include "shell/MyColor.h"
#include "shell/kpNotOpenPage.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

kpShowGoodsController::kpShowGoodsController(std::shared_ptr<stockSelf> stock) {
    setStock(std::move(stock));
    if (stock_) setTitle(stock_->goodsName.value_or(stock_->strCode));
}

void kpShowGoodsController::viewWillAppear(bool animated) {
    kpBaseController::viewWillAppear(animated);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(false);
}

void kpShowGoodsController::loadView() {
    kpBaseController::loadView();
    ui::View* root = view();
    root->setBackgroundColor(MyColor::rgbBackGround());
    root->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    const double w = root->bounds().width();
    auto name = ui::View::create<ui::Label>(gfx::Rect{0, 60, w, 30});
    name->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth);
    if (stock_) name->setText(stock_->goodsName.value_or("") + "  " + stock_->strCode);
    name->setTextAlignment(ui::TextAlignment::Center);
    name->setTextColor(MyColor::rgbName());
    name->setFont(gfx::Font::boldSystem(18));
    name->setBackgroundColor(gfx::Color::clear());
    root->addSubview(name);
    root->addSubview(MakeNotOpenNote(110, w));
}
