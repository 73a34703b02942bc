#include "trade/framework/SMLoginViewController.h"

#include "shell/MyColor.h"
#include "shell/kpNotOpenPage.h"
#include "ui/AlertView.h"
#include "ui/Label.h"

namespace {
SMLoginViewController* instance = nullptr;
}

SMLoginViewController::SMLoginViewController(std::string nibName, std::string bundle) {
    setTitle("委托交易");
    instance = this;
}

SMLoginViewController::~SMLoginViewController() {
    if (instance == this) instance = nullptr;
}

SMLoginViewController* SMLoginViewController::getInstance() {
    return instance;
}

bool SMLoginViewController::callQuickTradeByStockName(const std::string& stockName,
                                                      const std::string& stockCode, const std::string& price,
                                                      int bsFlag) {
    if (stockCode.empty()) return false;
    pending_ = QuickTrade{stockName, stockCode, price, bsFlag};
    return false;
}

void SMLoginViewController::showNoHScreenMessage() {
    auto alert =
        ui::View::create<ui::AlertView>("温馨提示", "横屏状态下暂不支持交易，请切换到竖屏。", nullptr,
                                        std::optional<std::string>("关闭"), std::vector<std::string>{});
    alert->show();
}

void SMLoginViewController::loadView() {
    ui::ViewController::loadView();
    ui::View* root = view();
    root->setBackgroundColor(MyColor::rgbBackGround());
    root->addSubview(MakeNotOpenNote(120, root->bounds().width()));
}
