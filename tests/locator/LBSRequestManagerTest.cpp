// The request manager over the real HTTP path: the place search and the
// geocoder served by firmsim, the position from the device stand-in.
#include "LocatorTestSupport.h"

namespace {

using namespace locatortest;

// Records each answer as a pair of entries pushed together, so index i in requests and in results
// speaks of the same delivery. The tests read the two lists side by side, and their length tells
// how many answers have arrived.
struct Heard : LBSRequestDelegate {
    std::vector<std::shared_ptr<LBSRequest>> requests;
    std::vector<LBSDataModel> results;
    void lbsRequest(const std::shared_ptr<LBSRequest>& request, const LBSDataModel& dataModel) override {
        requests.push_back(request);
        results.push_back(dataModel);
    }
    // Gives null when the answer holds another alternative, such as a position or nothing at all,
    // so callers check the pointer before using it. An index past the last answer throws from
    // at().
    const foundation::Value* value(std::size_t i) const { return std::get_if<foundation::Value>(&results.at(i)); }
};

class LBSRequestManagerTest : public LocatorServerTest {
protected:
    // The test framework builds a new fixture for each test, so the recorder starts empty and
    // counts such as size() == 1 refer to the current test alone.
    std::shared_ptr<Heard> heard = std::make_shared<Heard>();
    LBSDataCenter& center() { return LBSDataCenter::defaultCenter(); }
    LBSRequestManager& manager() { return LBSRequestManager::defaultManager(); }
};

TEST_F(LBSRequestManagerTest, NearbyOfficesComeBackOverHttpSortedByDistance) {
    center().loadDataWithNearby({kPeopleSquareLat, kPeopleSquareLng}, 100000, 0, 50, "Nearby", heard);
    // HTTP answers arrive only while waiting. The fatal assertion also protects the indexing
    // below: without an answer, requests[0] would read past the end.
    ASSERT_TRUE(waitFor([&] { return !heard->requests.empty(); }));
    const auto& request = heard->requests[0];
    EXPECT_FALSE(request->error());
    EXPECT_EQ(request->identifier(), "Nearby");
    ASSERT_TRUE(heard->value(0) && heard->value(0)->isArray());
    const auto& offices = *heard->value(0)->arrayPtr();
    ASSERT_GE(offices.size(), 5u);
    EXPECT_EQ(request->availableItemCount(), offices.size());
    EXPECT_EQ(request->contentType(), 2u);
    // Starts at 1 to compare each office with the one before it. Equal distances pass, since the
    // order need not be strict.
    for (std::size_t i = 1; i < offices.size(); ++i)
        EXPECT_LE(offices[i - 1]["distance"].integerValue(), offices[i]["distance"].integerValue());
    EXPECT_TRUE(manager().requestsQueue().empty());
    // What went over the wire.
    const auto got = received("/geosearch/poi");
    ASSERT_EQ(got.size(), 1u);
    // Latitude goes first and both numbers carry six decimals, so 31.2304 is sent as 31.230400.
    EXPECT_EQ(got[0].params.at("location"), "31.230400,121.473700");
    EXPECT_EQ(got[0].params.at("filter"), "databox:77277");
    EXPECT_EQ(got[0].params.at("ak"), kTestKey);
    // Page indexes count from zero, and for the first page the parameter is left out altogether
    // rather than sent as 0.
    EXPECT_EQ(got[0].params.count("page_index"), 0u);
}

TEST_F(LBSRequestManagerTest, CityPagesAndGeocodingComeBackOverHttp) {
    // Page index 1 with a page size of 3 asks for the fourth to sixth matches.
    center().loadDataWithQuery("", std::string("上海"), 1, 3, "regionModel", heard);
    // Without an identifier of its own, a geocoding request is known by its address, which is how
    // the loop below finds this one.
    center().loadDataWithAddress(std::string("杭州"), std::nullopt, heard);
    center().loadDataWithAddress(std::string("火星"), std::string("mars"), heard);
    // The three answers may come in any order, so the loop picks the checks by identifier and not
    // by position.
    ASSERT_TRUE(waitFor([&] { return heard->requests.size() == 3; }));
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& r = heard->requests[i];
        if (r->identifier() == "regionModel") {
            ASSERT_TRUE(heard->value(i));
            const auto& page = *heard->value(i)->arrayPtr();
            ASSERT_EQ(page.size(), 3u); // the second page of three
            EXPECT_EQ(page[0]["name"].stringValue(), "澄屿证券上海徐家汇营业部");
            // The count covers all matches, not the page delivered: 8 offices make pages of 3, 3
            // and 2.
            EXPECT_EQ(r->availableItemCount(), 8u);
        } else if (r->identifier() == "杭州") {
            ASSERT_TRUE(heard->value(i));
            EXPECT_NEAR((*heard->value(i))["location"]["lat"].realValue(), 30.2741, 1e-6);
        } else {
            EXPECT_EQ(r->identifier(), "mars");
            ASSERT_TRUE(r->error());
            EXPECT_EQ(r->error()->code, 1); // the geocoder's "no result" status
            EXPECT_EQ(r->error()->domain, kLBSOSStatusErrorDomain);
        }
    }
}

TEST_F(LBSRequestManagerTest, BadBodiesAndUnreachableHostsAreDeliveredAsErrors) {
    // Replaces the place search with a reply that arrives intact but whose body is HTML, so the
    // error has to come from reading the body and not from the connection.
    server.web().set("/geosearch/poi", [](const firmsim::WebRequest&) -> std::optional<firmsim::WebReply> {
        return firmsim::WebReply::text("<html><body>gateway</body></html>");
    });
    center().loadDataWithNearby({kPeopleSquareLat, kPeopleSquareLng}, 1000, 0, 10, "Nearby", heard);
    ASSERT_TRUE(waitFor([&] { return heard->requests.size() == 1; }));
    ASSERT_TRUE(heard->requests[0]->error());
    EXPECT_EQ(heard->requests[0]->error()->code, net::HttpErrorBadServerResponse);
    EXPECT_TRUE(manager().requestsQueue().empty()); // no entry left waiting

    // A host where nothing listens.
    const auto port = server.port();
    // The port is read before the server stops, so the address set below points at a port that has
    // just been closed and the connection is refused.
    server.stop();
    foundation::UserDefaults::standard().setString(kLocatorWebHostSetting, "http://127.0.0.1:" + std::to_string(port));
    center().loadDataWithAddress(std::string("上海"), std::nullopt, heard);
    ASSERT_TRUE(waitFor([&] { return heard->requests.size() == 2; }));
    ASSERT_TRUE(heard->requests[1]->error());
    EXPECT_EQ(heard->requests[1]->error()->domain, kLBSURLErrorDomain);
    EXPECT_EQ(heard->requests[1]->error()->code, net::HttpErrorCannotConnectToHost);
    // A failed request still reaches its delegate once, with the error on the request and an empty
    // data model.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(heard->results[1]));
}

TEST_F(LBSRequestManagerTest, OneFixAnswersEveryWaitingPositionRequestAndStopsLocating) {
    // A second recorder shows that each delegate gets only the answer to its own request.
    auto other = std::make_shared<Heard>();
    center().updateCurrentLocationWithIdentifier("first", heard);
    center().updateCurrentLocationWithIdentifier("second", other);
    EXPECT_EQ(manager().locationRequestCount(), 2u);
    EXPECT_TRUE(manager().locationManager().isUpdatingLocation());
    // The fix is handed out within this call, so the counts are checked straight after it without
    // waitFor.
    locate();
    ASSERT_EQ(heard->requests.size(), 1u);
    ASSERT_EQ(other->requests.size(), 1u);
    const auto* fix = std::get_if<device::Location>(&other->results[0]);
    ASSERT_TRUE(fix);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(fix->coordinate, (device::Coordinate2D{kPeopleSquareLat, kPeopleSquareLng}));
    EXPECT_EQ(other->requests[0]->identifier(), "second");
    EXPECT_EQ(manager().locationRequestCount(), 0u);
    EXPECT_FALSE(manager().locationManager().isUpdatingLocation());
}

TEST_F(LBSRequestManagerTest, LocationOffRefusedOrFailingIsLocationUnavailable) {
    const LBSError unavailable{kLBSLocationUnavailable, kLBSLocationUnavailableCode, ""};
    // Reduces a request to its error domain and code, leaving the message out of the comparison. A
    // request without an error gives an empty domain and -1, so the check fails instead of reading
    // a missing error.
    auto code = [](const std::shared_ptr<LBSRequest>& r) {
        return r->error() ? std::make_pair(r->error()->domain, r->error()->code) : std::make_pair(std::string(), -1);
    };
    // Refused: answered at once, locating never starts.
    device::LocationManager::setAuthorization(device::AuthorizationStatus::Denied);
    center().updateCurrentLocationWithIdentifier("refused", heard);
    ASSERT_EQ(heard->requests.size(), 1u);
    EXPECT_EQ(code(heard->requests[0]), std::make_pair(unavailable.domain, unavailable.code));
    EXPECT_FALSE(manager().locationManager().isUpdatingLocation());
    // Switched off.
    device::LocationManager::setAuthorization(device::AuthorizationStatus::Authorized);
    device::LocationManager::setServicesEnabled(false);
    center().updateCurrentLocationWithIdentifier("off", heard);
    ASSERT_EQ(heard->requests.size(), 2u);
    EXPECT_EQ(code(heard->requests[1]), std::make_pair(unavailable.domain, unavailable.code));
    // No position known: locating fails later.
    device::LocationManager::setServicesEnabled(true);
    // Authorization and services are both on again, so the request is accepted and waits. The
    // count stays at 2 until locate() reports the failure.
    device::LocationManager::setDevicePosition(std::nullopt);
    center().updateCurrentLocationWithIdentifier("lost", heard);
    EXPECT_EQ(heard->requests.size(), 2u);
    locate();
    ASSERT_EQ(heard->requests.size(), 3u);
    EXPECT_EQ(code(heard->requests[2]), std::make_pair(unavailable.domain, unavailable.code));
    EXPECT_FALSE(manager().locationManager().isUpdatingLocation());
}

TEST_F(LBSRequestManagerTest, UnbindingDropsTheLatestRequestOnly) {
    center().loadDataWithAddress(std::string("上海"), std::nullopt, heard);
    center().loadDataWithAddress(std::string("北京"), std::nullopt, heard);
    ASSERT_EQ(manager().requestsQueue().size(), 2u);
    // Matches by the delegate's address. Both requests belong to the same recorder, yet one call
    // removes just the newer one, and the older is still answered.
    center().unbindDelegate(heard.get());
    ASSERT_EQ(manager().requestsQueue().size(), 1u);
    EXPECT_EQ(manager().requestsQueue()[0].request->identifier(), "上海");
    ASSERT_TRUE(waitFor([&] { return heard->requests.size() == 1; }));
    // Nothing is left to answer: the dropped request never went out.
    EXPECT_TRUE(manager().requestsQueue().empty());
    ASSERT_EQ(heard->requests.size(), 1u);
    EXPECT_EQ(heard->requests[0]->identifier(), "上海");
    // With no web request left, a waiting position request goes.
    center().updateCurrentLocationWithIdentifier("here", heard);
    center().unbindDelegate(heard.get());
    EXPECT_EQ(manager().locationRequestCount(), 0u);
    // A fix arriving now would be recorded if the request were still waiting, so the unchanged
    // count proves it was dropped.
    locate();
    EXPECT_EQ(heard->requests.size(), 1u);
}

TEST_F(LBSRequestManagerTest, AnAnswerForARequestNoLongerQueuedReachesNobody) {
    auto stray = LBSRequest::initWithURL(std::string("http://127.0.0.1:1/"));
    // Calls the manager's own delegate method directly with a request that was never queued, so
    // there is no entry from which to find a receiver.
    manager().lbsRequest(stray, foundation::Value("x"));
    EXPECT_TRUE(manager().requestsQueue().empty());
    // A position request with another address is answered with nothing.
    auto odd = LBSRequest::initWithURL(std::string("http://example.invalid/"));
    // The answer comes within the call and carries neither an error nor data, unlike a failed
    // request, which has its error set.
    manager().addRequestLocationUpdateComplete(odd, heard);
    ASSERT_EQ(heard->requests.size(), 1u);
    EXPECT_FALSE(heard->requests[0]->error());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(heard->results[0]));
}

} // namespace
