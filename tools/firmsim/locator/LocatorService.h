#pragma once

#include "firmsim/Handlers.h"
#include "firmsim/WebRoutes.h"
#include "firmsim/locator/LocatorData.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace firmsim {

class Server;

namespace locator {

// Stand-in of the map vendor's place search ("/geosearch/poi") and geocoder
// ("/geocoder/v2/") over the demo offices, and the firm's city list (400/1)
// made from them. Replies are JSON as the vendor gives them: "status" 0 with
// "total", "size", "type" and "content" (offices, or areas for the country
// as a whole), or "result" with "location" for the geocoder; status 101
// without an access key, 2 for bad parameters, 1 for an unknown address.
class LocatorService {
public:
    struct Options {
        std::string dataBox = "77277";
        std::string cityListVersion = "2.0.0";
    };

    LocatorService();
    LocatorService(std::vector<Office> offices, Options options);

    // Installs the two web routes and the 400/1 handler. The service must
    // outlive the server's use of them.
    void install(Server& server);

    WebReply placeSearch(const WebRequest& request) const;
    WebReply geocode(const WebRequest& request) const;
    Reply cityList(const Call& call) const;

    // The web requests received, oldest first.
    std::vector<WebRequest> received() const;
    void clearReceived();

private:
    std::vector<Office> offices_;
    Options options_;
    mutable std::mutex mutex_;
    mutable std::vector<WebRequest> received_;

    void record(const WebRequest& request) const;
};

} // namespace locator
} // namespace firmsim
