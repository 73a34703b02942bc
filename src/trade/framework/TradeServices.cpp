/*
 * Fills the shell's shared service hooks with captureless lambdas that look up the login screen,
 * lock screen or trade database at each call, so the shell gets the state of that moment, not of
 * installation.
 */
#include "trade/framework/TradeServices.h"

#include "shell/QuorvelServices.h"
#include "trade/framework/LockScreenView.h"
#include "trade/framework/SMLoginViewController.h"
#include "trade/framework/TradeDataBase.h"

void InstallTradeServices() {
    auto& s = QuorvelServices::shared();
    s.makeTradeLoginController = [] { return SMLoginViewController::initWithNibName("LoginViewController"); };
    s.callQuickTrade = [](const std::string& name, const std::string& code,
                          const std::optional<std::string>& price, int bsFlag) {
        // Without a login screen instance the request is silently dropped; an absent price is
        // passed on as empty text.
        if (auto* login = SMLoginViewController::getInstance())
            login->callQuickTradeByStockName(name, code, price.value_or(""), bsFlag);
    };
    s.showNoHScreenMessage = [] {
        if (auto* login = SMLoginViewController::getInstance()) login->showNoHScreenMessage();
    };
    s.tradeLoginActive = [] {
        // No instance counts as no active login.
        auto* login = SMLoginViewController::getInstance();
        return login && login->m_bLogin;
    };
    s.lockScreenUp = [] { return LockScreenView::lockScreanStatus(); };
    s.lockMinutes = [] { return TradeDataBase::getLockTimeMinites(); };
    s.sendLockTimeEvent = [] { LockScreenView::sendLockTimeEvent(); };
}
