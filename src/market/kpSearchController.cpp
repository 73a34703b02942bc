#include "market/kpSearchController.h"

#include "shell/kpNotOpenPage.h"

#include "shell/MyColor.h"
#include "ui/Button.h"
#include "ui/Label.h"

kpSearchBar::kpSearchBar(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::rgb255(40, 44, 52));
    textField_ = ui::View::create<ui::TextField>();
    textField_->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    textField_->setPlaceholder("请输入股票代码/简拼");
    textField_->setKeyboardType(ui::KeyboardType::ASCIICapable);
    addSubview(textField_);
}

void kpSearchBar::layoutSubviews() {
    const gfx::Rect b = bounds();
    textField_->setFrame({8, 7, b.width() - 80, b.height() - 14});
}

kpSearchController::kpSearchController() {
    setTitle("股票搜索");
}

kpSearchController::~kpSearchController() {
    if (back_) back_->removeTarget(this);
}

void kpSearchController::loadView() {
    kpBaseController::loadView();
    ui::View* root = view();
    root->setBackgroundColor(MyColor::rgbBackGround());
    const double w = root->bounds().width();
    searchBar_ = ui::View::create<kpSearchBar>(gfx::Rect{0, 0, w, 44});
    back_ = ui::Button::buttonWithType(ui::ButtonType::RoundedRect);
    back_->setTitle(std::string("返回"), ui::ControlState::Normal);
    back_->setFrame({w - 66, 7, 58, 30});
    back_->addTarget(this, &kpSearchController::close, ui::ControlEvents::TouchUpInside);
    searchBar_->addSubview(back_);
    root->addSubview(searchBar_);

    root->addSubview(MakeNotOpenNote(120, w));
}

void kpSearchController::close() {
    if (searchBar_ && searchBar_->textField()) searchBar_->textField()->resignFirstResponder();
    dismissViewControllerAnimated(true);
}
