// The version page's "请稍候..." against the test server: it goes within the
// answer wait on every outcome of the version check (a silent server is
// asked again on a new line by the kit, which takes longer), the trip to
// the background included, after which the check can be made again.
#if __has_include("firmsim/Server.h")

#include "StartupOnFirmsim.h"

#include "firmsim/Server.h"
#include "kit/ZELNetwork.h"
#include "kit/ZELSessionKey.h"
#include "shell/kpAboutViewController.h"
#include "support/ClientWait.h"
#include "support/KitOnFirmsim.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"

namespace {

class AboutPageOnFirmsimTest : public startuptest::StartupOnFirmsimTest {
protected:
    QuorvelAppDelegate delegate;
    std::shared_ptr<kpAboutViewController> page;

    void SetUp() override {
        StartupOnFirmsimTest::SetUp();
        delegate.setKtWindow(window);
        SetAppDelegate(&delegate);
        Settings().startupComplete = true;
        connectKit();
        page = std::make_shared<kpAboutViewController>();
        window->setRootViewController(std::make_shared<ui::NavigationController>(page));
        window->layoutTree();
    }
    void TearDown() override {
        window->setRootViewController(nullptr);
        page.reset();
        StartupOnFirmsimTest::TearDown();
    }
    bool waiting() const { return page->HUD() != nullptr; }
    std::size_t asked() { return server.log().entriesFor("100", "35").size(); }
};

} // namespace

TEST_F(AboutPageOnFirmsimTest, TheWaitingSignGoesOnEveryOutcomeOfTheVersionCheck) {
    firmsim::Fault failure(firmsim::FaultMode::Failure);
    failure.status = 7;
    auto& app = ui::Application::sharedApplication();
    struct Case {
        const char* name;
        std::optional<firmsim::Fault> fault;
        // The server leaves the check unanswered: it does not hold the clock.
        bool unanswered;
        // What the client does while the check is out.
        std::function<void()> meanwhile;
    } cases[] = {
        {"answered", std::nullopt, false, nullptr},
        {"status 7", failure, false, nullptr},
        {"no answer", firmsim::Fault(firmsim::FaultMode::NoReply), true, nullptr},
        {"a closed line", firmsim::Fault(firmsim::FaultMode::Close), true, nullptr},
        {"a silent line", firmsim::Fault(firmsim::FaultMode::Silent), true, nullptr},
        {"a trip to the background", firmsim::Fault(firmsim::FaultMode::NoReply), true,
         [&] {
             delegate.applicationDidEnterBackground(app);
             // At once, not when the check's own answer wait runs out.
             EXPECT_FALSE(waiting());
             delegate.applicationWillEnterForeground(app);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(testsupport::connectKitTo(
            server, manager, [](const std::function<bool()>& done) { return testsupport::waitUntil(done); }));
        if (c.fault) server.faults().add({*c.fault, "100", "35", -1, false});
        const std::size_t before = asked();
        page->checkSoftWare();
        ASSERT_TRUE(waiting());
        ASSERT_TRUE(testsupport::waitUntil([&] { return asked() > before; }));
        if (c.meanwhile) c.meanwhile();
        // Within the answer wait of the check.
        ASSERT_TRUE(testsupport::passUntil([&] { return !waiting(); }, kpAboutViewController::kAnswerSeconds,
                                           [&](const std::string&) { return c.unanswered; }));
        server.faults().clear();
        while (!driver->modals().empty())
            ASSERT_TRUE(driver->tapModalButton(0));
    }
    // And the check can be made again.
    ASSERT_TRUE(testsupport::connectKitTo(
        server, manager, [](const std::function<bool()>& done) { return testsupport::waitUntil(done); }));
    page->checkSoftWare();
    EXPECT_TRUE(waiting());
    ASSERT_TRUE(
        testsupport::passUntil([&] { return !waiting(); }, 5, [](const std::string&) { return false; }));
}


// The server answers the check only after the page gave it up at the end of
// its answer wait: the check is no longer under way once its sign is gone,
// it was written once, and the late answer, a version or a refusal, shows
// nothing.
TEST_F(AboutPageOnFirmsimTest, ACheckGivenUpShowsNothingOfItsLateAnswer) {
    firmsim::Fault refusal(firmsim::FaultMode::Failure);
    refusal.status = 7;
    const struct {
        const char* name;
        firmsim::Fault fault;
    } cases[] = {{"a late version", firmsim::Fault(firmsim::FaultMode::Delay)}, {"a late refusal", refusal}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(testsupport::connectKitTo(
            server, manager, [](const std::function<bool()>& done) { return testsupport::waitUntil(done); }));
        auto gate = std::make_shared<firmsim::Gate>();
        auto held = c.fault;
        held.gate = gate;
        server.faults().add({held, "100", "35", -1, false});
        const std::size_t before = asked();
        page->checkSoftWare();
        ASSERT_TRUE(waiting());
        ASSERT_TRUE(testsupport::waitUntil([&] { return asked() > before; }));
        ASSERT_TRUE(testsupport::passUntil([&] { return !waiting(); }, kpAboutViewController::kAnswerSeconds,
                                           [](const std::string&) { return true; }));
        // Given up: nothing of the page waits on the line any more.
        EXPECT_TRUE(testsupport::clientIdle());
        // The held answer is for the line the check was written on, which
        // was dropped when it went silent; the check, its wait passed, was
        // never written again, so no answer of it is read.
        gate->open();
        EXPECT_TRUE(testsupport::waitForIdle());
        EXPECT_EQ(asked(), before + 1) << "written once";
        EXPECT_FALSE(waiting());
        EXPECT_TRUE(driver->modals().empty());
        EXPECT_FALSE(page->newVersion());
        server.faults().clear();
        while (!driver->modals().empty())
            ASSERT_TRUE(driver->tapModalButton(0));
    }
}

#endif
