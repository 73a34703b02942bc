/*
 * Small free functions the shell's screens share for alerts, orientation, text and the start-up
 * reconnect. They keep no state of their own and ask the tab bar, the hooks or the network afresh
 * at each call.
 */
#include "shell/ShellFunctions.h"

#include "kit/ZELNetwork.h"

#include "shell/QuorvelAppDelegate.h"
#include "shell/QuorvelServices.h"
#include "shell/kpTabBarController.h"
#include "ui/AlertView.h"
#include "ui/Orientation.h"
#include "ui/ViewController.h"

#include <cmath>

std::shared_ptr<ui::AlertView> ShowMessageAlert(const std::string& title, const std::string& message) {
    auto alert = ui::View::create<ui::AlertView>(title, message, nullptr, std::string("关闭"));
    if (!alert->show()) return nullptr;
    return alert;
}

bool IsPortrait() {
    // Without a kpTabBarController the delegate's tab controller is asked, and with neither the
    // answer is portrait.
    if (auto* tabs = kpTabBarController::tab()) return tabs->isPortrait();
    auto* delegate = AppDelegate();
    if (!delegate || !delegate->tab()) return true;
    return ui::isPortrait(delegate->tab()->interfaceOrientation());
}

float PointDistance(float x1, float y1, float x2, float y2) {
    float dx = x1 - x2;
    float dy = y1 - y2;
    return std::sqrt(dx * dx + dy * dy);
}

std::string CopyStockCode(const stockSelf* stock) {
    return stock ? stock->strCode : std::string();
}

std::string ExpandLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The bound check keeps a lone backslash at the very end as it is.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool ReconnectNetworkForStartup() {
    if (const auto& hook = QuorvelServices::shared().reconnectNetwork) return hook();
    auto& network = ZELNetwork::network();
    if (network.isConnected()) return true;
    // The answer stays false whatever this call achieves: it tells the state found on entry.
    network.contentOfFile();
    return false;
}
