#pragma once

// Points the kit at a running firmsim server, from a clean session: the
// server list holds only that server, the menu cache is gone, and the
// network and the quote service start afresh. Returns whether the
// connection came up within what `waitFor` allows.
#include "firmsim/Server.h"
#include "foundation/UserDefaults.h"
#include "kit/ZELNetwork.h"
#include "kit/ZELSessionKey.h"
#include "quote/ZELLogonAnswers.h"
#include "quote/ZELManager.h"

#include <filesystem>
#include <functional>
#include <string>

namespace testsupport {

inline bool connectKitTo(const firmsim::Server& server, ZELManager& manager,
                         const std::function<bool(const std::function<bool()>&)>& waitFor) {
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setBool("ZELUseAutoSelectSever", false);
    defaults.setString("ZELDefaultServer", "127.0.0.1:" + std::to_string(server.port()));
    std::error_code ignored;
    std::filesystem::remove(ZELMenuCachePath(), ignored);
    ZELResetSessionForTesting();
    ZELNetwork::resetNetworkForTesting();
    manager.resetForTesting();
    ZELNetwork::network();
    return waitFor([] { return ZELNetwork::network().isConnected(); });
}

} // namespace testsupport
