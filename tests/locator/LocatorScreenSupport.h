#pragma once

// The locator's screens in a phone window, bound to their models, against
// firmsim: the city list over the firm's connection, offices over HTTP.
#include "LocatorTestSupport.h"

#include <filesystem>

#include "firmsim/WebRoutes.h"
#include "kit/ZELNetwork.h"
#include "kit/ZELSessionKey.h"
#include "locator/LBSMapController.h"
#include "net/HttpClient.h"
#include "quote/ZELManager.h"
#include "shell/kpNavigationController.h"
#include "support/KitOnFirmsim.h"
#include "support/PhoneWindow.h"

namespace locatortest {

inline std::string shotPath(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / "quorvel-locator-shots";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// The map host's answers held on the client's own clock: while it stands,
// nothing goes over the wire, and each place search is answered as the
// locator service answers it, `delay` seconds of the run loop after it was
// asked. A test lets the answers in by moving the clock, in the order of
// their times.
class HeldMapHost {
public:
    double delay = 0;

    explicit HeldMapHost(const firmsim::locator::LocatorService& service) {
        net::HttpClient::setStub([this, &service](const net::HttpRequest& request) {
            const auto host = request.url.find("://");
            const auto path = request.url.find('/', host == std::string::npos ? 0 : host + 3);
            const auto asked = firmsim::parseWebTarget(path == std::string::npos ? "/" : request.url.substr(path));
            net::HttpStubReply reply;
            reply.delaySeconds = delay;
            if (asked.path != "/geosearch/poi") {
                reply.result.response = net::HttpResponse{404, {}, {}};
                return reply;
            }
            auto answer = service.placeSearch(asked);
            reply.result.response =
                net::HttpResponse{answer.status, {{"Content-Type", answer.contentType}}, std::move(answer.body)};
            return reply;
        });
    }
    ~HeldMapHost() { net::HttpClient::setStub({}); }
    HeldMapHost(const HeldMapHost&) = delete;
    HeldMapHost& operator=(const HeldMapHost&) = delete;
};

class LocatorScreenTest : public LocatorServerTest {
protected:
    std::unique_ptr<testsupport::PhoneWindow> phone;
    std::shared_ptr<kpNavigationController> nav;
    std::shared_ptr<LBSMapController> screen;

    void SetUp() override {
        LocatorServerTest::SetUp();
        ASSERT_TRUE(testsupport::connectKitTo(server, ZELManager::sharedZELManager(), waitFor));
        phone = std::make_unique<testsupport::PhoneWindow>();
    }
    void TearDown() override {
        nav.reset();
        screen.reset();
        phone.reset();
        resetLocator();
        ZELNetwork::resetNetworkForTesting();
        ZELManager::sharedZELManager().resetForTesting();
        ZELResetSessionForTesting();
        for (const char* key : {"ZELUseAutoSelectSever", "ZELDefaultServer"})
            foundation::UserDefaults::standard().removeObjectForKey(key);
        LocatorServerTest::TearDown();
    }
    ui::TestDriver& driver() { return *phone->driver; }
    // Moves the clock, then lays the window out as the host does before it
    // paints: what a finger meets is what the screen shows.
    void advance(double seconds) {
        phone->advance(seconds);
        phone->window->layoutTree();
    }

    // Shows the screen as the root of its navigation stack; it binds its
    // models, asks for the city list and starts locating.
    void open() {
        screen = std::make_shared<LBSMapController>();
        nav = kpNavigationController::initWithRootViewController(screen);
        phone->window->setRootViewController(nav);
        foundation::RunLoop::main().poll();
        phone->window->layoutTree();
    }
    // Opens the screen and waits until the nearby offices and the city list
    // are shown.
    void openWithNearbyOffices() {
        open();
        locate();
        ASSERT_TRUE(waitFor([&] { return !screen->listContent().empty() && !screen->citysContent().empty(); }));
        advance(0.5); // animations end
    }
    // The on-screen view of the office mark of an office.
    ui::MapAnnotationView* markOf(const std::string& name) const {
        for (const auto& a : screen->mapView()->annotations())
            if (a->title() == name) return screen->mapView()->viewForAnnotation(a.get());
        return nullptr;
    }
    void tapView(ui::View* v) {
        ASSERT_TRUE(v);
        driver().tapAt(v->convertPointTo(v->bounds().center(), nullptr));
    }
};

} // namespace locatortest
