#pragma once

// The locator against a firmsim server that serves the map vendor's place
// search and geocoder (and the city list) over plain HTTP: the real HTTP
// client and libcurl on the client side, the demo offices on the server's.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/Wait.h"
#include "device/LocationManager.h"
#include "device/Reachability.h"
#include "firmsim/Server.h"
#include "firmsim/locator/LocatorService.h"
#include "foundation/AppHome.h"
#include "foundation/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "locator/BaseModel.h"
#include "locator/LBSDataCenter.h"
#include "locator/LBSRequest.h"
#include "locator/LBSRequestManager.h"
#include "locator/TimerPump.h"

namespace locatortest {

inline constexpr const char* kTestKey = "5f1c0a7e9b3d4c2a8e6f1b0d3c5a7e9f";
inline constexpr double kPeopleSquareLat = 31.2304;
inline constexpr double kPeopleSquareLng = 121.4737;

inline bool waitFor(const std::function<bool()>& done) { return testsupport::waitUntil(done); }

// The locator's shared objects as at a fresh start.
inline void resetLocator() {
    BaseModel::resetForTesting();
    TimerPump::sharedTimerPump().resetForTesting();
    LBSRequestManager::resetForTesting();
    LBSDataCenter::defaultCenter().resetForTesting();
    device::LocationManager::resetStandIn();
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(foundation::AppHome::libraryPath()) / "Documentation", ignored);
}

// What a bound screen hears.
struct Responder : IModelDelegate {
    std::vector<std::any> data;
    std::vector<LBSError> errors;
    void imodelDidFinish(BaseModel&, const std::any& d) override { data.push_back(d); }
    void imodelWithError(BaseModel&, const LBSError& e) override { errors.push_back(e); }
    std::size_t heard() const { return data.size() + errors.size(); }
};

// A firmsim server with the locator's services, the client pointed at it,
// the network reachable and the device at People's Square in Shanghai.
class LocatorServerTest : public ::testing::Test {
protected:
    firmsim::Server server;
    firmsim::locator::LocatorService service;

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server.start(&error)) << error;
        service.install(server);
        auto& defaults = foundation::UserDefaults::standard();
        defaults.setString(kLocatorWebHostSetting, "http://127.0.0.1:" + std::to_string(server.port()));
        device::Reachability::setOverride(device::NetworkStatus::ReachableViaWiFi);
        resetLocator();
        LBSDataCenter::defaultCenter().setDataBox(77277);
        LBSDataCenter::defaultCenter().setCloudKey(std::string(kTestKey));
        device::LocationManager::setDevicePosition(device::Coordinate2D{kPeopleSquareLat, kPeopleSquareLng});
    }

    void TearDown() override {
        resetLocator();
        device::Reachability::clearOverride();
        foundation::UserDefaults::standard().removeObjectForKey(kLocatorWebHostSetting);
        server.stop();
    }

    // Lets the stand-in's pending position fix arrive.
    static void locate() { foundation::RunLoop::main().advance(device::LocationManager::kFixDelaySeconds + 0.05); }

    // The web requests the server got on a path, newest last.
    std::vector<firmsim::WebRequest> received(const std::string& path) const {
        std::vector<firmsim::WebRequest> out;
        for (auto& r : service.received())
            if (r.path == path) out.push_back(r);
        return out;
    }
};

} // namespace locatortest
