// The shell's requests that change something at the server (the watch-list
// upload, the registration) against the test server: each is written once
// whatever becomes of its answer, and a screen that cannot know the outcome
// says so in its own words.
#if __has_include("firmsim/Server.h")

#include "StartupOnFirmsim.h"

#include "firmsim/Server.h"
#include "kit/ZELNetwork.h"
#include "kit/ZELSessionKey.h"
#include "shell/kpNetConfigController.h"
#include "shell/kpRegisterController.h"
#include "shell/kpTabBarController.h"
#include "support/ClientWait.h"
#include "support/KitOnFirmsim.h"

namespace {

class ShellWritesTest : public startuptest::StartupOnFirmsimTest {
protected:
    QuorvelAppDelegate delegate;

    void SetUp() override {
        StartupOnFirmsimTest::SetUp();
        delegate.setKtWindow(window);
        SetAppDelegate(&delegate);
        connectKit();
        manager.setBconnected(true);
        // A session, so that the sealed upload is read on any line.
        auto& network = ZELNetwork::network();
        network.sendRequestWithObserver(&network, ZELNetworkRefreshSession, 0);
        ASSERT_TRUE(testsupport::waitForClient([] { return ZELCurrentSessionToken().has_value(); }));
    }
};

} // namespace

TEST_F(ShellWritesTest, TheUploadAndTheRegistrationAreWrittenOnceAndAnUnknownOutcomeSaysSo) {
    auto tabs = std::make_shared<kpTabBarController>();
    auto registration = std::make_shared<kpRegisterController>();
    std::shared_ptr<kpNetConfigController> loading;
    // Start-up without a terminal id registers the device at its log-on step.
    auto startUp = [&] {
        manager.setBconnected(false); // until the loading screen has seen the connection
        loading = std::make_shared<kpNetConfigController>();
        loading->setBConnected(true);
        auto view = loading->viewShared();
        view->setFrame({0, 0, 320, 480});
        loading->beginAppearanceTransition(true, false);
        window->addSubview(view);
        loading->endAppearanceTransition();
    };
    struct Write {
        const char* name;
        const char* sfunc;
        const char* keyName;
        std::function<void()> send;
        std::string unknown;
    };
    const Write writes[] = {
        {"upload", "33", "ZELRequestUpLoad", [&] { tabs->upLoadZxg(foundation::Notification{}); },
         kpTabBarController::kUploadUnknownText},
        {"registration", "20", "ZELRequestRegister", [&] { registration->sendRegisterMsg(); },
         kpRegisterController::kRegisterUnknownText},
        {"registration at start-up", "20", "ZELRequestRegister", startUp, kpRegisterController::kRegisterUnknownText},
    };
    using firmsim::FaultMode;
    for (const auto& write : writes) {
        for (FaultMode mode : {FaultMode::NoReply, FaultMode::Silent, FaultMode::Close}) {
            SCOPED_TRACE(std::string(write.name) + ", " + firmsim::faultModeName(mode));
            ASSERT_TRUE(testsupport::waitForIdle());
            server.faults().add({firmsim::Fault(mode), "100", write.sfunc, 4, false});
            const auto asked = server.log().entriesFor("100", write.sfunc).size();
            write.send();
            // The clock moves only until the request has gone out (start-up
            // steps on it); then it stands until the server has it.
            ASSERT_TRUE(testsupport::waitForClient(
                [&] { return server.log().entriesFor("100", write.sfunc).size() > asked; }, 6));
            ASSERT_TRUE(testsupport::passUntil([&] { return !driver->modals().empty(); },
                                               ZELManager::kGiveUpSeconds + 6,
                                               testsupport::requestsOf(write.keyName)));
            EXPECT_EQ(driver->modals().back().message, write.unknown);
            driver->tapModalButton(0);
            if (loading) {
                loading->viewShared()->removeFromSuperview();
                loading.reset();
            }
            ASSERT_TRUE(testsupport::waitForIdle());
            EXPECT_EQ(server.log().entriesFor("100", write.sfunc).size(), asked + 1) << "written once";
            server.faults().clear();
        }
    }
}

#endif
