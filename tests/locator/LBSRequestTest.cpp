// The locator's queries: parameter sets turned into web addresses, refused
// sets, and the JSON replies read into results and errors.
#include "LocatorTestSupport.h"

#include "locator/LBSReplyReader.h"
#include "locator/LocationString.h"
#include "net/HttpClient.h"
#include "support/HostileHttpServer.h"

namespace {

using namespace locatortest;
using Parameters = LBSRequest::Parameters;

// Keeps every answer in the order it arrives. It holds the requests as shared pointers, so a test
// can still read a request's error and identifier once the manager's queue has dropped it.
struct Heard : LBSRequestDelegate {
    std::vector<std::shared_ptr<LBSRequest>> requests;
    std::vector<LBSDataModel> results;
    void lbsRequest(const std::shared_ptr<LBSRequest>& request, const LBSDataModel& dataModel) override {
        requests.push_back(request);
        results.push_back(dataModel);
    }
};

// The addresses the data centre's queries become: the HTTP client's stand-in
// records them and sends nothing.
class LBSQueryTest : public ::testing::Test {
protected:
    // Addresses in the order the queries were made, filled by the stub that SetUp installs.
    std::vector<std::string> sent;
    std::shared_ptr<Heard> heard = std::make_shared<Heard>();

    // The data centre, the settings, the reachability override and the HTTP stub are shared by the
    // whole process, so each test starts from a reset locator. The data store id and the key are
    // set here because without them the queries are refused before an address is sent.
    void SetUp() override {
        resetLocator();
        foundation::UserDefaults::standard().setString(kLocatorWebHostSetting, "http://maps.test");
        device::Reachability::setOverride(device::NetworkStatus::ReachableViaWiFi);
        LBSDataCenter::defaultCenter().setDataBox(77277);
        LBSDataCenter::defaultCenter().setCloudKey(std::string(kTestKey));
        // The lambda captures this fixture, so the stub must be taken out in TearDown before the
        // fixture is destroyed.
        net::HttpClient::setStub([this](const net::HttpRequest& r) {
            sent.push_back(r.url);
            net::HttpStubReply reply;
            reply.result.response = net::HttpResponse{200, {}, {}};
            return reply;
        });
    }
    void TearDown() override {
        net::HttpClient::setStub({});
        device::Reachability::clearOverride();
        foundation::UserDefaults::standard().removeObjectForKey(kLocatorWebHostSetting);
        resetLocator();
    }
    LBSDataCenter& center() { return LBSDataCenter::defaultCenter(); }
    std::string key() const { return kTestKey; }
};

// Whole addresses are compared, so the order of the pairs counts as well as their values. A page
// size of 80 goes out as 50, and a page size of 0 leaves the page_size pair out altogether.
TEST_F(LBSQueryTest, QueriesBecomeTheServiceAddressesWithPaging) {
    const device::Coordinate2D square{31.2304, 121.4737};
    center().loadDataWithNearby(square, 100000, 0, 50, "Nearby", heard);
    center().loadDataWithNearby(square, 100000, 2, 80, "Nearby", heard);
    center().loadDataWithQuery("", std::string("杭州"), 0, 80, "regionModel", heard);
    center().loadDataWithQuery("", std::string("杭州"), 12, 0, "regionModel", heard);
    center().loadDataNationwideIdentifier("NationwideModel", heard);
    center().loadDataWithAddress(std::string("上海 浦东"), std::nullopt, heard);
    // The UTF-8 bytes of 杭州, three for each character, each written as a percent escape.
    const std::string hangzhou = "%E6%9D%AD%E5%B7%9E";
    const std::vector<std::string> expected = {
        // Nearby, first page: no page_index pair.
        "http://maps.test/geosearch/poi?q=&location=31.230400,121.473700&radius=100000&filter=databox:77277"
        "&scope=2&page_size=50&ak=" + key(),
        // Page sizes are held at 50.
        "http://maps.test/geosearch/poi?q=&location=31.230400,121.473700&radius=100000&filter=databox:77277"
        "&scope=2&page_index=2&page_size=50&ak=" + key(),
        // A city always carries its page index; "|" is escaped, ":" is not.
        "http://maps.test/geosearch/poi?q=&region=" + hangzhou +
            "&filter=databox:77277%7Csort_name:weight%7Csort_rule:1&scope=2&page_index=0&page_size=50&ak=" + key(),
        "http://maps.test/geosearch/poi?q=&region=" + hangzhou +
            "&filter=databox:77277%7Csort_name:weight%7Csort_rule:1&scope=2&page_index=12&ak=" + key(),
        "http://maps.test/geosearch/poi?q=&region=%E4%B8%AD%E5%9B%BD&filter=databox:77277&scope=2&ak=" + key(),
        "http://maps.test/geocoder/v2/?address=%E4%B8%8A%E6%B5%B7%20%E6%B5%A6%E4%B8%9C&output=json&ak=" + key(),
    };
    EXPECT_EQ(sent, expected);
    // The stub has already seen all six addresses, yet the requests are still queued at this
    // point, so their identifiers and functions can be read from the queue.
    const auto& queue = LBSRequestManager::defaultManager().requestsQueue();
    ASSERT_EQ(queue.size(), 6u);
    // A geocoding without an identifier is tagged with its address.
    EXPECT_EQ(queue.back().request->identifier(), "上海 浦东");
    EXPECT_EQ(queue.back().request->function(), LBSRequest::Geocoding);
}

TEST_F(LBSQueryTest, AValueCannotAddPairsToTheAddress) {
    // Left raw, the "&" would begin a second ak pair and the "#" would turn the rest of the
    // address into a fragment. Escaped as %26, %3D and %23, they stay inside the region's value.
    center().loadDataWithQuery("", std::string("杭州&ak=other#x"), 0, 50, "regionModel", heard);
    ASSERT_EQ(sent.size(), 1u);
    // The closing "&" in the searched text shows that the value ends where the next pair begins.
    EXPECT_NE(sent[0].find("region=%E6%9D%AD%E5%B7%9E%26ak%3Dother%23x&"), std::string::npos) << sent[0];
    EXPECT_EQ(sent[0].find("ak=other"), std::string::npos);
}

TEST_F(LBSQueryTest, RefusedQueriesAreAnsweredAtOnceWithAnError) {
    // Only the data centre is emptied. The network still counts as reachable, so the errors below
    // come from the refusal and not from being offline.
    LBSDataCenter::defaultCenter().resetForTesting(); // no data store id, no key
    center().loadDataWithNearby({31.2, 121.4}, 1000, 0, 50, "Nearby", heard);
    // An empty address is still an address: it is refused with an error, whereas the absent one
    // further down is passed over in silence.
    center().loadDataWithAddress(std::string(""), std::nullopt, heard);
    EXPECT_TRUE(sent.empty());
    // Nothing is waited for, so both answers must have come inside the calls themselves.
    ASSERT_EQ(heard->requests.size(), 2u);
    for (const auto& r : heard->requests) {
        ASSERT_TRUE(r->error());
        EXPECT_EQ(r->error()->code, LBSDataCenter::kRefusedErrorCode);
    }
    EXPECT_EQ(heard->requests[0]->identifier(), "Nearby");
    EXPECT_TRUE(LBSRequestManager::defaultManager().requestsQueue().empty());
    // A missing city or address asks nothing and answers nothing.
    center().loadDataWithQuery("", std::nullopt, 0, 50, "regionModel", heard);
    center().loadDataWithAddress(std::nullopt, std::nullopt, heard);
    EXPECT_EQ(heard->requests.size(), 2u);
}

TEST_F(LBSQueryTest, OfflineQueriesFailAtOnceWithCodeZero) {
    device::Reachability::setOverride(device::NetworkStatus::NotReachable);
    LBSRequestManager::resetForTesting();
    center().loadDataWithNearby({31.2, 121.4}, 100000, 0, 50, "Nearby", heard);
    // A location update fails with the same network error as a query, although it asks for a
    // position and not for a web address.
    center().updateCurrentLocationWithIdentifier(kLBSLocationUpdateMarker, heard);
    EXPECT_TRUE(sent.empty());
    ASSERT_EQ(heard->requests.size(), 2u);
    for (const auto& r : heard->requests)
        EXPECT_EQ(r->error(), (LBSError{kLBSOSStatusErrorDomain, 0, "the network is not reachable"}));
    EXPECT_TRUE(LBSRequestManager::defaultManager().requestsQueue().empty());
}

// A place-search reply that never ends fails at the set cap, while it
// arrives, as the request's error.
TEST(LBSRequestLimitTest, AReplyPastTheSetCapFailsAsItArrives) {
    qvtest::HostileHttpServer server;
    // The cap must be in place before the request is sent; 100000 bytes are soon passed by a reply
    // that has no end.
    foundation::UserDefaults::standard().setObject(kLocatorWebMaxBytesSetting, foundation::Value(std::int64_t(100000)));
    Heard heard;
    auto request = LBSRequest::initWithURL(server.url("/endless"));
    // The delegate is handed over as a plain pointer to a local, so the test waits for the answer
    // before heard goes out of scope.
    request->setDelegate(&heard);
    request->requestData();
    // The reply cannot finish by itself, so an answer within the 30 seconds means the request was
    // ended early; the error code then shows that the cap ended it.
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return !heard.requests.empty(); }, 30.0));
    ASSERT_TRUE(request->error());
    EXPECT_EQ(request->error()->code, net::HttpErrorDataLengthExceedsMaximum);
    foundation::UserDefaults::standard().removeObjectForKey(kLocatorWebMaxBytesSetting);
}

TEST(LBSBuilderTest, RefusesIncompleteAndOverlongSets) {
    auto region = [](Parameters p) { return LBSRequest::RequestWithRegionConfiguration(p); };
    auto distance = [](Parameters p) { return LBSRequest::RequestWithDistanceConfiguration(p); };
    auto geocoding = [](Parameters p) { return LBSRequest::RequestWithGeocodingConfiguration(p); };
    // The smallest complete sets. Both are first shown to pass, so each later refusal comes from
    // the one pair that was changed or removed.
    const Parameters city{{"ak", "k"}, {"databox", "77277"}, {"region", "上海"}};
    const Parameters near{{"ak", "k"}, {"databox", "77277"}, {"location", "31.230400,121.473700"}};
    // Takes the set by value, so the shared base set stays unchanged and calls can be nested to
    // change several pairs.
    auto with = [](Parameters p, const std::string& key, foundation::Value v) {
        p[key] = std::move(v);
        return p;
    };
    auto without = [](Parameters p, const std::string& key) {
        p.erase(key);
        return p;
    };
    EXPECT_TRUE(region(city));
    EXPECT_TRUE(distance(near));
    EXPECT_FALSE(LBSRequest::RequestWithRegionConfiguration(std::nullopt));
    for (const char* k : {"ak", "databox", "region"})
        EXPECT_FALSE(region(without(city, k))) << k;
    for (const char* k : {"ak", "databox", "location"})
        EXPECT_FALSE(distance(without(near, k))) << k;
    // A signature needs a time stamp other than 0.
    EXPECT_FALSE(region(with(city, "sn", "abc")));
    // Zero counts as no time stamp both as a number and as text.
    EXPECT_FALSE(region(with(with(city, "sn", "abc"), "timestamp", 0)));
    EXPECT_FALSE(region(with(with(city, "sn", "abc"), "timestamp", "0")));
    // Lengths in characters: 50 pass, 51 do not; a location passes at 25.
    const std::string fifty(50, 'a');
    EXPECT_TRUE(region(with(city, "ak", fifty)));
    EXPECT_FALSE(region(with(city, "ak", fifty + "a")));
    // 澄 takes three bytes in UTF-8, so this is 51 characters in 153 bytes. Dropping the first
    // three bytes below leaves 50 whole characters, which pass at 150 bytes: the limit is not
    // counted in bytes.
    std::string longCity;
    for (int i = 0; i < 51; ++i)
        longCity += "澄";
    EXPECT_FALSE(region(with(city, "region", longCity)));
    EXPECT_TRUE(region(with(city, "region", longCity.substr(3))));
    // Only the length is tested here, as a row of digits without a comma passes. The longest real
    // position, "-90.000000,-180.000000", has 22 characters and fits.
    EXPECT_TRUE(distance(with(near, "location", std::string(25, '1'))));
    EXPECT_FALSE(distance(with(near, "location", std::string(26, '1'))));
    EXPECT_FALSE(geocoding({{"ak", "k"}}));
    EXPECT_FALSE(geocoding({{"ak", "k"}, {"address", ""}}));
    EXPECT_FALSE(geocoding({{"address", "上海"}}));
    EXPECT_TRUE(geocoding({{"ak", "k"}, {"address", "上海"}}));
}

TEST(LBSBuilderTest, ASignedQueryEndsWithSignatureAndTimeStamp) {
    foundation::UserDefaults::standard().setString(kLocatorWebHostSetting, "http://maps.test");
    // The set has no scope or paging, and those pairs are missing from the address, while the
    // empty q pair is written all the same.
    auto request = LBSRequest::RequestWithRegionConfiguration(
        Parameters{{"ak", "k"}, {"databox", "1"}, {"region", "x"}, {"sn", "f00"}, {"timestamp", 1700000000}});
    // Removed before the ASSERT, which would leave the test on failure with the host still set.
    // The address read afterwards still has the host, so it was fixed when the request was built.
    foundation::UserDefaults::standard().removeObjectForKey(kLocatorWebHostSetting);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->requestURL(),
              "http://maps.test/geosearch/poi?q=&region=x&filter=databox:1&ak=k&sn=f00&timestamp=1700000000");
}

TEST(LBSBuilderTest, TheAccessKeyIsMaskedInDescriptions) {
    auto request = LBSRequest::initWithURL(std::string("http://h/geocoder/v2/?address=x&output=json&ak=secret"));
    EXPECT_EQ(request->description(), "LBSRequest - <http://h/geocoder/v2/?address=x&output=json&ak=***>");
    // Every ak pair loses its value, wherever it stands in the address, and the pair between them
    // is kept.
    EXPECT_EQ(LBSMaskAccessKey("http://h/p?ak=a1&task=2&ak=b2"), "http://h/p?ak=***&task=2&ak=***");
    EXPECT_EQ(LBSRequest::initWithURL(std::nullopt)->description(), "LBSRequest");
}

TEST(LBSDataCenterTest, KeepsTheFirstKeyAndIgnoresAZeroDataStore) {
    auto& center = LBSDataCenter::defaultCenter();
    center.resetForTesting();
    center.setDataBox(0);
    center.setCloudKey(std::nullopt);
    EXPECT_FALSE(center.dataBoxIDStr());
    EXPECT_FALSE(center.cloudKey());
    center.setDataBox(77277);
    center.setCloudKey(std::string("first"));
    center.setCloudKey(std::string("second"));
    // A zero does not clear an id already held, just as it did not set one above.
    center.setDataBox(0);
    EXPECT_EQ(center.dataBoxIDStr(), "77277");
    EXPECT_EQ(center.cloudKey(), "first");
    // A key once held is not replaced, so one left here would win over any key set later on the
    // shared centre.
    center.resetForTesting();
}

TEST(LocationStringTest, WritesLatitudeFirstWithSixDecimals) {
    EXPECT_EQ(locationToString({31.2304, 121.4737}), "31.230400,121.473700");
    // Signs are kept and short fractions are padded with zeros.
    EXPECT_EQ(locationToString({-0.5, -179.25}), "-0.500000,-179.250000");
}

std::vector<std::uint8_t> bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

TEST(LBSReplyReaderTest, ReadsResultsStatusesAndBadBodies) {
    // An empty errorCode or result means that the reply must have none, so each case checks both
    // what is read and what is left out.
    struct Case {
        const char* name;
        std::string body;
        int function;
        std::optional<int> errorCode;
        std::optional<foundation::Value> result;
    };
    const auto office = foundation::Value::array({foundation::Value::dictionary({{"name", "A"}})});
    // Text that cannot be parsed is a bad server response, but valid JSON of an unexpected shape
    // gives neither error nor result. The 200 nested brackets are balanced, so that body is
    // refused for its depth. Function 0 takes its result from "content", function 1 from "result".
    const std::vector<Case> cases = {
        {"empty body", "", 0, std::nullopt, std::nullopt},
        {"offices", R"({"status":0,"total":7,"type":2,"content":[{"name":"A"}]})", 0, std::nullopt, office},
        {"geocoding", R"({"status":0,"result":{"location":{"lat":1.5,"lng":2}}})", 1, std::nullopt,
         foundation::Value::dictionary(
             {{"location", foundation::Value::dictionary({{"lat", 1.5}, {"lng", 2}})}})},
        {"service status", R"({"status":2,"message":"参数错误"})", 0, 2, std::nullopt},
        {"status as text", R"({"status":"3"})", 1, 3, std::nullopt},
        {"not JSON", "<html>502 Bad Gateway</html>", 0, net::HttpErrorBadServerResponse, std::nullopt},
        {"truncated JSON", R"({"status":0,"content":[)", 0, net::HttpErrorBadServerResponse, std::nullopt},
        {"top-level list", "[1,2]", 0, std::nullopt, std::nullopt},
        {"no content", R"({"status":0})", 0, std::nullopt, std::nullopt},
        {"nested too deep", std::string(200, '[') + std::string(200, ']'), 0, net::HttpErrorBadServerResponse,
         std::nullopt},
    };
    for (const auto& c : cases) {
        const LBSReply reply = LBSReadReply(bytes(c.body), c.function);
        // A missing error becomes an empty optional, so replies with and without errors go through
        // the same comparison.
        EXPECT_EQ(reply.error ? std::optional<int>(reply.error->code) : std::nullopt, c.errorCode) << c.name;
        EXPECT_EQ(reply.result, c.result) << c.name;
    }
    // Taken by position, so the offices case must stay second in the table. Its total of 7 beside
    // a single office shows that the total is read from the reply and not counted.
    const LBSReply offices = LBSReadReply(bytes(cases[1].body), 0);
    EXPECT_EQ(offices.total, 7u);
    EXPECT_EQ(offices.type, 2u);
    // A status without a message is still an error.
    EXPECT_EQ(LBSReadReply(bytes(R"({"status":2})"), 0).error->domain, kLBSOSStatusErrorDomain);
}

} // namespace
