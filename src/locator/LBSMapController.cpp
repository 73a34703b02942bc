#include "locator/LBSMapController.h"

#include "shell/MyColor.h"
#include "ui/Label.h"

LBSMapController::LBSMapController() {
    setTitle("身边澄屿");
}

void LBSMapController::loadView() {
    ui::ViewController::loadView();
    ui::View* root = view();
    root->setBackgroundColor(MyColor::rgbBackGround());
    auto note = ui::View::create<ui::Label>(gfx::Rect{0, 120, root->bounds().width(), 30});
    note->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth);
    note->setText("该功能暂未开放");
    note->setTextAlignment(ui::TextAlignment::Center);
    note->setTextColor(MyColor::rgbMemo());
    note->setBackgroundColor(gfx::Color::clear());
    root->addSubview(note);
}
