#pragma once

// Start-up tests against the test server: the server runs for each test, and
// what the test left of the kit (its network, its session, the server it
// chose) goes with it.

#include "StartupTestSupport.h"

#include "firmsim/Server.h"
#include "foundation/UserDefaults.h"
#include "kit/ZELNetwork.h"
#include "kit/ZELSessionKey.h"
#include "support/KitOnFirmsim.h"
#include "support/Wait.h"

namespace startuptest {

class StartupOnFirmsimTest : public StartupTest {
protected:
    firmsim::Server server;

    void SetUp() override {
        StartupTest::SetUp();
        ASSERT_TRUE(server.start());
    }
    void TearDown() override {
        ZELNetwork::resetNetworkForTesting();
        ZELResetSessionForTesting();
        server.stop();
        for (const char* key : {"ZELUseAutoSelectSever", "ZELDefaultServer"})
            foundation::UserDefaults::standard().removeObjectForKey(key);
        StartupTest::TearDown();
    }
    // The kit on a new line to the server.
    void connectKit() {
        ASSERT_TRUE(testsupport::connectKitTo(
            server, manager, [](const std::function<bool()>& done) { return testsupport::waitUntil(done); }));
    }
};

} // namespace startuptest
