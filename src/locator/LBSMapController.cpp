#include "locator/LBSMapController.h"

#include "shell/MyColor.h"
#include "shell/kpNotOpenPage.h"
#include "ui/Label.h"

LBSMapController::LBSMapController() {
    setTitle("身边澄屿");
}

void LBSMapController::loadView() {
    ui::ViewController::loadView();
    ui::View* root = view();
    root->setBackgroundColor(MyColor::rgbBackGround());
    root->addSubview(MakeNotOpenNote(120, root->bounds().width()));
}
