/*
 * Fills the shell's tables of callbacks, so that code in the shell can reach market, news, trade
 * and locator screens without including their headers. InstallAppServices runs the installers of
 * the feature modules one after another and sets the remaining hooks itself as lambdas on the
 * shared QuorvelServices and TabRoots objects. The lambdas look up their singletons when they are
 * called, so nothing here keeps a pointer to a service.
 */
#include "AppServices.h"

#include "foundation/DelayedCall.h"
#include "locator/BaseModel.h"
#include "locator/LBSDataCenter.h"
#include "locator/LBSMapController.h"
#include "locator/QuorvelNearbyHelpView.h"
#include "market/kpDetailSubPages.h"
#include "market/kpMarketNavigation.h"
#include "market/kpMarketTabRoots.h"
#include "market/kpSearchController.h"
#include "news/KTNewsTabRoots.h"
#include "shell/QuorvelAppDelegate.h"
#include "shell/QuorvelServices.h"
#include "shell/kpTabRoots.h"
#include "trade/framework/PushNotificationManage.h"
#include "trade/framework/TradeServices.h"
#include "trade/fund/FundTradePages.h"
#include "trade/margin/MarginTradeMenu.h"
#include "trade/margin/MarginTradePages.h"
#include "trade/products/ProductTradePages.h"
#include "trade/stock/StockTradePages.h"
#include "trade/fund/econtract/EContractPages.h"
#include "ui/NavigationController.h"
#include "ui/TextField.h"

void InstallAppServices() {
    InstallMarketTabRoots();
    InstallDetailSubPages();
    InstallMarketNavigator();
    InstallNewsTabRoots();
    TabRoots().nearby = [] { return std::make_shared<LBSMapController>(); };

    auto& s = QuorvelServices::shared();
    s.presentSearch = [](ui::ViewController& from) {
        auto search = std::make_shared<kpSearchController>();
        // The navigation controller presents the search when there is one; a controller outside
        // any navigation stack presents it itself.
        ui::ViewController& presenter = from.navigationController()
                                            ? static_cast<ui::ViewController&>(*from.navigationController())
                                            : from;
        presenter.presentViewController(search, true);
        // The delayed call holds only a weak pointer. A search page closed within the 0.1 seconds
        // is therefore not kept alive by it, and the keyboard request is dropped.
        std::weak_ptr<kpSearchController> weak = search;
        foundation::performAfterDelay(search.get(), "openKeyboard", 0.1, [weak] {
            if (auto s = weak.lock(); s && s->SearchBar() && s->SearchBar()->textField())
                s->SearchBar()->textField()->becomeFirstResponder();
        });
    };

    s.showNearbyHelpInView = [](ui::View* view) { QuorvelNearbyHelpView::showNearbyHelpInView(view); };
    s.configureLocator = [](std::int32_t dataBox, const std::string& key) {
        auto& center = LBSDataCenter::defaultCenter();
        center.setDataBox(dataBox);
        center.setCloudKey(key);
    };
    s.removeIdleModels = [] { BaseModel::removeIdleModel(); };

    // An empty optional is handed on like a payload; this hook does not filter it.
    s.setNotificationDictionary = [](std::optional<foundation::Value> payload) {
        PushNotificationManage::sharedInstance().setNotificationDictionary(std::move(payload));
    };
    s.showNotificationMessage = [] {
        return PushNotificationManage::sharedInstance().showNotificationMessage();
    };
    s.clearNotificationData = [] { PushNotificationManage::sharedInstance().clearNotificationData(); };
    s.setDeviceToken = [](const std::string& token) {
        PushNotificationManage::sharedInstance().setDeviceToken(token);
    };

    InstallTradeServices();
    RegisterEContractPages();
    RegisterStockTradePages();
    RegisterProductTradePages();
    RegisterMarginTradeMenu();
    RegisterFundTradePages();
    RegisterMarginTradePages();
}
