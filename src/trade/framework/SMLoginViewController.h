#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ui/ViewController.h"

// PLACEHOLDER until the trade login is built: the trade tab's root screen,
// which says that trading is not available yet. No login can be made, so a
// quick trade from a stock page is only kept as pending.
class SMLoginViewController : public ui::ViewController {
public:
    // The quick trade a stock page asked for before a login.
    struct QuickTrade {
        std::string stockName;
        std::string stockCode;
        std::string price;
        int bsFlag = 0; // 0 buy, 1 sell
    };

    // nibName names the interface file ("LoginViewController").
    SMLoginViewController(std::string nibName = "LoginViewController", std::string bundle = {});
    ~SMLoginViewController() override;
    static std::shared_ptr<SMLoginViewController> initWithNibName(std::string nibName,
                                                                  std::string bundle = {}) {
        return std::make_shared<SMLoginViewController>(std::move(nibName), std::move(bundle));
    }
    // The one trade login controller; null until made.
    static SMLoginViewController* getInstance();

    // True while a trade login is active.
    bool m_bLogin = false;

    // False and nothing done without a code. With an active login the real
    // screen opens the order form; here the request is kept for the next
    // login and false answered.
    bool callQuickTradeByStockName(const std::string& stockName, const std::string& stockCode,
                                   const std::string& price, int bsFlag);
    const std::optional<QuickTrade>& pendingQuickTrade() const { return pending_; }
    // The notice that trading is not available in landscape.
    void showNoHScreenMessage();

    void loadView() override;

    // The waiting indicator of trade requests: one more request under way /
    // one fewer. (The stand-in only counts them.)
    void showWaitingHud() { ++waitTimes_; }
    void hudWasHidden() {
        if (waitTimes_ > 0) --waitTimes_;
    }
    int waitTimes() const { return waitTimes_; }

private:
    std::optional<QuickTrade> pending_;
    int waitTimes_ = 0;
};
