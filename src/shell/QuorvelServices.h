#pragma once

#include "foundation/Value.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class View;
class ViewController;
} // namespace ui

// What the shell asks of the screens and services that live above it (the
// main tab bar's neighbours, the stock search, the branch locator, push
// registration and the trade lock). The application installs these at
// start-up; until then each does nothing and answers an empty value, so the
// shell's screens run on their own in tests.
struct QuorvelServices {
    static QuorvelServices& shared();

    // ---- Screens
    // The main tab bar controller that becomes the window's root at the end
    // of start-up (null: the shell's kpTabBarController).
    std::function<std::shared_ptr<ui::ViewController>()> makeTabBarController;
    // The trade tab's root screen (the trade login).
    std::function<std::shared_ptr<ui::ViewController>()> makeTradeLoginController;
    // The tab the back button of a tab's root screen returns to.
    std::function<std::size_t()> lastIndexBeforeTrade;
    // Presents the stock search over `from` and opens its keyboard.
    std::function<void(ui::ViewController& from)> presentSearch;

    // ---- Quick trade from a stock page
    // Hands name, code, price (none when the page had no price) and side
    // (0 buy, 1 sell) to the trade login, which opens the order form at once
    // or after the next login. The stock page selects the trade tab first.
    std::function<void(const std::string& name, const std::string& code, const std::optional<std::string>& price,
                       int bsFlag)>
        callQuickTrade;
    // The trade login's note that trading is upright only.
    std::function<void()> showNoHScreenMessage;

    // ---- Branch locator
    std::function<void(ui::View* view)> showNearbyHelpInView;
    std::function<void(std::int32_t dataBox, const std::string& cloudKey)> configureLocator;
    std::function<void()> removeIdleModels;

    // ---- Push notifications
    std::function<void(std::optional<foundation::Value> payload)> setNotificationDictionary;
    std::function<std::optional<std::string>()> showNotificationMessage;
    std::function<void()> clearNotificationData;
    std::function<void(const std::string& hexToken)> setDeviceToken;

    // ---- Trade idle lock
    std::function<bool()> tradeLoginActive;
    std::function<bool()> lockScreenUp;
    std::function<std::int32_t()> lockMinutes;
    std::function<void()> sendLockTimeEvent;

    // ---- Start-up's retry
    // Connects anew when no connection is up; answers whether one is up
    // (null: the shared network does it, see ReconnectNetworkForStartup).
    std::function<bool()> reconnectNetwork;

    // ---- Process
    // Ends the process with the status (default: std::exit). Tests record it.
    std::function<void(int status)> exitProcess;

    // Calls exitProcess, or std::exit when none is installed.
    void exit(int status) const;
};
