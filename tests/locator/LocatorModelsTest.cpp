// The locator's models against firmsim: the city list over the firm's
// connection (400/1), offices and geocoding over the map vendor's services.
#include "LocatorTestSupport.h"

#include <atomic>

#include "firmsim/RecordSet.h"
#include "foundation/PropertyList.h"
#include "locator/CitysOfStockExchangeModel.h"
#include "locator/GeocodingModel.h"
#include "locator/LocalSerialization.h"
#include "locator/NationwideModel.h"
#include "locator/NearByModel.h"
#include "locator/RegionModel.h"
#include "quote/RecordSetBuilder.h"
#include "quote/ZELManager.h"
#include "readers/AnswerShapes.h"
#include "support/KitOnFirmsim.h"

namespace {

using namespace locatortest;

template <class T>
const T* as(const std::any& a) {
    return std::any_cast<T>(&a);
}

std::size_t cityCount(const LBSCityList& list) {
    std::size_t n = 0;
    for (const auto& g : list)
        n += g.city.size();
    return n;
}

// ---- City list (400/1)

class CityListTest : public LocatorServerTest {
protected:
    Responder screen;
    void SetUp() override {
        LocatorServerTest::SetUp();
        ASSERT_TRUE(testsupport::connectKitTo(server, ZELManager::sharedZELManager(), waitFor));
    }
    void TearDown() override {
        resetLocator();
        ZELNetwork::resetNetworkForTesting();
        ZELManager::sharedZELManager().resetForTesting();
        ZELResetSessionForTesting();
        for (const char* key : {"ZELUseAutoSelectSever", "ZELDefaultServer"})
            foundation::UserDefaults::standard().removeObjectForKey(key);
        LocatorServerTest::TearDown();
    }
    std::shared_ptr<CitysOfStockExchangeModel> model() { return BaseModel::model<CitysOfStockExchangeModel>(); }
    // Asks and waits for the answer to reach the screen.
    // Asks and waits for the answer to reach the screen (or, when none is
    // expected, for the reply to be read).
    void ask(CitysOfStockExchangeModel& m, bool answered = true) {
        const auto before = screen.heard();
        const auto replies = server.replyCount();
        m.requestData();
        if (answered) {
            ASSERT_TRUE(waitFor([&] { return screen.heard() > before; }));
            return;
        }
        ASSERT_TRUE(waitFor([&] { return server.replyCount() > replies; }));
        // Read and handled once the request has left the queue.
        ASSERT_TRUE(waitFor([] { return ZELManager::sharedZELManager().requestQueue().empty(); }));
    }
    static firmsim::RecordSet versionSet(const std::string& version) {
        firmsim::RecordSet set;
        set.column("version", firmsim::FieldType::Text).row({version});
        return set;
    }
    static firmsim::RecordSet citySet(std::vector<std::pair<std::string, std::string>> rows) {
        firmsim::RecordSet set;
        set.column("province", firmsim::FieldType::Unicode).column("city", firmsim::FieldType::Unicode);
        for (auto& [p, c] : rows)
            set.row({p, c});
        return set;
    }
};

TEST_F(CityListTest, FirstStartAsksWithTheBuiltInListsVersionAndStoresTheNewList) {
    auto m = model();
    EXPECT_EQ(m->version(), "1.0.0");
    EXPECT_EQ(m->cityArray().size(), 30u);
    EXPECT_EQ(cityCount(m->cityArray()), 90u);
    EXPECT_EQ(m->cityArray()[28].city[0], "长兴县");
    m->bind(&screen);
    ask(*m);
    const auto sent = server.log().entriesFor("400", "1");
    EXPECT_EQ(sent.back().envelope.value("version"), "1.0.0");
    ASSERT_EQ(screen.data.size(), 1u);
    const auto* list = as<LBSCityList>(screen.data[0]);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 6u); // the demo offices' provinces
    EXPECT_EQ((*list)[0], (LBSCityGroup{"上海", {"上海"}}));
    EXPECT_EQ((*list)[2].city, (std::vector<std::string>{"杭州", "宁波"}));
    EXPECT_EQ(m->version(), "2.0.0");
    // Released, the model writes its file; a new one reads it back.
    m->unbind(&screen);
    m.reset();
    BaseModel::removeIdleModel();
    auto again = model();
    EXPECT_EQ(again->version(), "2.0.0");
    EXPECT_EQ(again->cityArray().size(), 6u);
}

// A reply whose cities all name one long text made the model's file hold
// the text once a province (300 of 256 KiB: a file of 157 MB). The list is
// shown; past twice the reply's bytes it is not written, and the next start
// asks again from the version the file holds.
TEST_F(CityListTest, AListNamingOneTextOverAndOverIsShownButNotWritten) {
    auto m = model();
    m->respondWithRecordSet(ZELTCRS::splitBody(answershapes::cities(300, 256 << 10)),
                            CitysOfStockExchangeModel::kRequestKey);
    EXPECT_EQ(m->version(), "2.0");
    EXPECT_EQ(m->cityArray().size(), 300u);
    m.reset();
    BaseModel::removeIdleModel();
    auto again = model();
    EXPECT_EQ(again->version(), "1.0.0");
    EXPECT_EQ(again->cityArray().size(), 30u);
}

TEST_F(CityListTest, RepliesReplaceTheListOnlyWithANewVersionAndItsCities) {
    struct Case {
        const char* name;
        std::vector<firmsim::RecordSet> sets;
        std::string version;
        std::size_t provinces;
        std::optional<LBSError> error; // what the responders hear instead of the list
        std::size_t cut = 0;           // bytes the body lacks at its end
    };
    const LBSError unreadable{kLBSServerErrorDomain, ZELErrorCodeIllegalData,
                              "the city list could not be read"};
    // From the end of the city set into its text area, 3 bytes deep.
    const auto cityBytes = citySet({{"上海", "上海"}}).bytes();
    const std::size_t cutIntoNames = cityBytes.size() - (RecordSetBuilder::areasOf(cityBytes, 0).extWord - 3);
    const std::vector<Case> cases = {
        {"same version", {versionSet("1.0.0"), citySet({{"甲", "a"}})}, "1.0.0", 30, std::nullopt},
        {"new version, two rows",
         {versionSet("1.1"), citySet({{"上海", "上海"}, {"浙江", "杭州|宁波"}})},
         "1.1",
         2,
         std::nullopt},
        {"new version without its list", {versionSet("1.2")}, "1.0.0", 30, std::nullopt},
        {"empty version", {versionSet(""), citySet({{"甲", "a"}})}, "1.0.0", 30, std::nullopt},
        {"error set",
         {firmsim::RecordSet::error("维护中")},
         "1.0.0",
         30,
         LBSError{kLBSServerErrorDomain, 101, "维护中"}},
        {"no record sets: not an empty list", {}, "1.0.0", 30, unreadable},
        // A list whose reply came cut (its provinces and cities, or its
        // names, in the area left out) is no new list: its version is not
        // kept. Bytes after it that form no set (a set cut in its header)
        // end the reply: the list is whole.
        {"new version, its list cut in its texts",
         {versionSet("1.3"), citySet({{"上海", "上海"}, {"浙江", "杭州|宁波"}})},
         "1.0.0",
         30,
         std::nullopt,
         3},
        {"new version, its list cut in its names",
         {versionSet("1.3"), citySet({{"上海", "上海"}})},
         "1.0.0",
         30,
         std::nullopt,
         cutIntoNames},
        {"new version and its list, then a set cut in its descriptors",
         {versionSet("1.3"), citySet({{"上海", "上海"}}), citySet({{"上海", "上海"}})},
         "1.3",
         1,
         std::nullopt,
         cityBytes.size() - 12},
    };
    for (const auto& c : cases) {
        resetLocator();
        LBSDataCenter::defaultCenter().setDataBox(77277);
        screen = Responder{};
        auto reply = firmsim::Reply::ok(c.sets);
        if (c.cut) {
            reply.body = firmsim::joinSets(c.sets);
            reply.body->resize(reply.body->size() - c.cut);
        }
        server.handlers().setReply("400", "1", reply);
        auto m = model();
        m->bind(&screen);
        ask(*m);
        EXPECT_EQ(m->version(), c.version) << c.name;
        EXPECT_EQ(m->cityArray().size(), c.provinces) << c.name;
        EXPECT_EQ(screen.data.size(), c.error ? 0u : 1u) << c.name;
        if (c.error) {
            EXPECT_EQ(screen.errors, std::vector<LBSError>{*c.error}) << c.name;
        }
        EXPECT_FALSE(m->isAsking()) << c.name;
        m->unbind(&screen);
    }
}

// A list that cannot be had is an error for the responders whatever went
// wrong, the list held staying: a reply that cannot be read, a connection
// lost under the request, no answer within the wait, no connection at all.
TEST_F(CityListTest, AListThatCannotBeHadIsAnError) {
    for (firmsim::FaultMode fault :
         {firmsim::FaultMode::Failure, firmsim::FaultMode::Truncated, firmsim::FaultMode::NoReply}) {
        SCOPED_TRACE(firmsim::faultModeName(fault));
        resetLocator();
        screen = Responder{};
        server.faults().add({firmsim::Fault(fault), "400", "1", -1, false}); // every try
        auto m = model();
        m->bind(&screen);
        m->requestData();
        EXPECT_TRUE(m->isAsking());
        // The clock moves: a request that is not answered times out.
        ASSERT_TRUE(testsupport::waitUntilMovingClock([&] { return screen.heard() == 1; },
                                                      [] { return false; }, 200));
        ASSERT_EQ(screen.errors.size(), 1u);
        EXPECT_EQ(screen.errors[0].domain, kLBSServerErrorDomain);
        EXPECT_FALSE(m->isAsking());
        EXPECT_EQ(m->cityArray().size(), 30u);
        m->unbind(&screen);
        server.faults().clear();
    }
    // No connection: told at once.
    resetLocator();
    screen = Responder{};
    ZELNetwork::network().disconnect();
    auto m = model();
    m->bind(&screen);
    m->requestData();
    ASSERT_EQ(screen.errors.size(), 1u);
    EXPECT_EQ(screen.errors[0].code, kLBSOfflineCode);
    EXPECT_FALSE(m->isAsking());
    m->unbind(&screen);
}

// ---- Offices and geocoding over the vendor's services

class LocatorModelTest : public LocatorServerTest {
protected:
    Responder screen;
};

TEST_F(LocatorModelTest, NearbyLocatesThenHandsOnTheOfficesAround) {
    auto nearby = BaseModel::model<NearByModel>();
    nearby->bind(&screen);
    nearby->requestData();
    EXPECT_TRUE(received("/geosearch/poi").empty());
    locate();
    ASSERT_TRUE(waitFor([&] { return screen.heard() > 0; }));
    ASSERT_EQ(screen.data.size(), 1u);
    const auto* offices = as<LBSStockExchangeList>(screen.data[0]);
    ASSERT_TRUE(offices);
    ASSERT_EQ(offices->size(), 9u); // Shanghai's offices and Suzhou's, 85 km away
    const LBSStockExchange& first = *offices->front();
    EXPECT_EQ(first.exchageName, "澄屿证券上海南京西路营业部");
    EXPECT_EQ(first.locationName, "上海市静安区南京西路1515号3楼");
    EXPECT_EQ(first.phoneNo, "021-62881088");
    EXPECT_EQ(first.addressType, 1);
    EXPECT_EQ(first.city, "上海");
    EXPECT_GT(first.distance, 1000);
    EXPECT_LT(first.distance, 2000);
    EXPECT_NEAR(first.coordinate.latitude, 31.2297, 1e-9);
    const auto got = received("/geosearch/poi");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].params.at("radius"), "100000");
    EXPECT_EQ(got[0].params.at("page_size"), "50");
    nearby->unbind(&screen);
}

TEST_F(LocatorModelTest, NearbyPassesLocationAndNetworkErrorsOn) {
    auto nearby = BaseModel::model<NearByModel>();
    nearby->bind(&screen);
    device::LocationManager::setServicesEnabled(false);
    nearby->requestData();
    ASSERT_EQ(screen.errors.size(), 1u);
    EXPECT_EQ(screen.errors[0].code, 100);
    // A position of exactly 0, 0 sends nothing and answers nothing.
    nearby->requestNearby({0, 0});
    EXPECT_EQ(screen.heard(), 1u);
    server.web().set("/geosearch/poi", [](const firmsim::WebRequest&) -> std::optional<firmsim::WebReply> {
        return firmsim::WebReply::text(R"({"status":5,"message":"AK无效"})", "application/json");
    });
    nearby->requestNearby({31.2, 121.4});
    ASSERT_TRUE(waitFor([&] { return screen.heard() == 2; }));
    ASSERT_EQ(screen.errors.size(), 2u);
    EXPECT_EQ(screen.errors[1], (LBSError{kLBSOSStatusErrorDomain, 5, "map service status"}));
    nearby->unbind(&screen);
}

TEST_F(LocatorModelTest, ACityModelServesWhatItHoldsAndAsksForTheRest) {
    std::vector<firmsim::locator::Office> offices;
    for (int i = 1; i <= 12; ++i)
        offices.push_back({"营业部" + std::to_string(i), "路" + std::to_string(i), "0571-1", "浙江", "湖州", 1, "", 0,
                           30.8 + i * 0.001, 120.1, 1, i});
    firmsim::locator::LocatorService twelve(offices, {});
    twelve.install(server);
    auto city = RegionModel::modeWithRegionName("湖州");
    EXPECT_EQ(city->modelName(), "RegionModel.湖州");
    EXPECT_EQ(RegionModel::modeWithRegionName("湖州"), city);
    city->bind(&screen);
    city->setPageSize(12);
    city->requestWithIndex(0);
    ASSERT_TRUE(waitFor([&] { return screen.heard() == 1; }));
    ASSERT_EQ(city->stockExchangeArray().size(), 12u);

    // Holding 12, a first page of 50 asks from index 12 for 38 more.
    city->setPageSize(80); // held at 50
    EXPECT_EQ(city->pageSize(), 50u);
    city->requestWithIndex(0);
    ASSERT_TRUE(waitFor([&] { return screen.heard() == 2; }));
    const auto got = twelve.received();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].params.at("page_index"), "12");
    EXPECT_EQ(got[1].params.at("page_size"), "38");
    const auto* all = as<LBSStockExchangeList>(screen.data[1]);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->size(), 12u);
    EXPECT_EQ(all->front()->exchageName, "营业部1");

    // Beyond what it holds plus a page: nothing, at once.
    city->requestWithIndex(63);
    ASSERT_EQ(screen.data.size(), 3u);
    EXPECT_FALSE(screen.data[2].has_value());
    // Within what it holds: served at once without asking.
    city->setPageSize(5);
    city->requestWithIndex(3);
    ASSERT_EQ(screen.data.size(), 4u);
    const auto* page = as<LBSStockExchangeList>(screen.data[3]);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->size(), 5u);
    EXPECT_EQ(page->front()->exchageName, "营业部4");
    EXPECT_EQ(twelve.received().size(), 2u);
    city->setPageSize(0); // ignored
    EXPECT_EQ(city->pageSize(), 5u);
    city->unbind(&screen);
}

TEST_F(LocatorModelTest, GeocodingCachesPlacesAcrossLaunches) {
    auto geo = BaseModel::model<GeocodingModel>();
    geo->bind(&screen);
    geo->requestWithRegion("杭州");
    ASSERT_TRUE(waitFor([&] { return screen.heard() == 1; }));
    const auto* first = as<GeocodingData>(screen.data[0]);
    ASSERT_TRUE(first && first->location);
    EXPECT_EQ(first->region, "杭州");
    EXPECT_NEAR(first->location->coordinate.longitude, 120.1551, 1e-9);
    // A known place is answered in the same call, without a query.
    geo->requestWithRegion("杭州");
    ASSERT_EQ(screen.data.size(), 2u);
    EXPECT_EQ(received("/geocoder/v2/").size(), 1u);
    // An unknown place is the geocoder's status 1.
    geo->requestWithRegion("火星");
    ASSERT_TRUE(waitFor([&] { return screen.heard() == 3; }));
    EXPECT_EQ(screen.errors.at(0).code, 1);
    EXPECT_EQ(geo->regionArray(), std::vector<std::string>{"杭州"});

    geo->unbind(&screen);
    geo.reset();
    BaseModel::removeIdleModel();
    auto stored = foundation::readPropertyList(foundation::AppHome::libraryPath() + "/Documentation/GeocodingModel.plist");
    ASSERT_TRUE(stored);
    EXPECT_NEAR((*stored)["regionCoordinate"]["杭州"]["latitude"].realValue(), 30.2741, 1e-9);
    EXPECT_TRUE(BaseModel::model<GeocodingModel>()->geocodingWithRegion("杭州"));
}

// A place whose position comes without numbers (a flag in the place of
// one) is not kept: asked again, it goes to the geocoder again, and the file
// never holds it.
TEST_F(LocatorModelTest, APlaceGeocodedWithoutNumbersIsNotKept) {
    auto queries = std::make_shared<std::atomic<int>>(0);
    server.web().set("/geocoder/v2/", [queries](const firmsim::WebRequest&) -> std::optional<firmsim::WebReply> {
        ++*queries;
        return firmsim::WebReply::text(R"({"status":0,"result":{"location":{"lng":120.1551,"lat":true}}})",
                                       "application/json");
    });
    auto geo = BaseModel::model<GeocodingModel>();
    geo->bind(&screen);
    for (int asked = 1; asked <= 2; ++asked) {
        geo->requestWithRegion("杭州");
        ASSERT_TRUE(waitFor([&] {
            return *queries == asked && LBSRequestManager::defaultManager().requestsQueue().empty();
        }));
        EXPECT_FALSE(geo->geocodingWithRegion("杭州"));
        EXPECT_TRUE(geo->regionArray().empty());
    }
    geo->unbind(&screen);
    geo.reset();
    BaseModel::removeIdleModel();
    auto stored =
        foundation::readPropertyList(foundation::AppHome::libraryPath() + "/Documentation/GeocodingModel.plist");
    EXPECT_FALSE(stored && (*stored)["regionCoordinate"].contains("杭州"));
    EXPECT_FALSE(BaseModel::model<GeocodingModel>()->geocodingWithRegion("杭州"));
}

TEST_F(LocatorModelTest, NationwideAreasArePlacedByGeocodingBeforeTheyAreHandedOn) {
    auto nation = BaseModel::model<NationwideModel>();
    nation->bind(&screen);
    nation->requestData();
    ASSERT_TRUE(waitFor([&] { return screen.heard() == 1; }));
    const auto* areas = as<LBSNationwideList>(screen.data[0]);
    ASSERT_TRUE(areas);
    ASSERT_EQ(areas->size(), 9u);
    for (const auto& area : *areas) {
        EXPECT_TRUE(area->isRequestedCoordinate) << area->areaName;
        EXPECT_NE(area->coordinate.latitude, 0) << area->areaName;
    }
    EXPECT_EQ((*areas)[0]->areaName, "上海");
    EXPECT_EQ((*areas)[0]->poiSize, 8u);
    const auto regionQueries = received("/geosearch/poi");
    ASSERT_EQ(regionQueries.size(), 1u);
    EXPECT_EQ(regionQueries[0].params.at("region"), "中国");
    EXPECT_EQ(received("/geocoder/v2/").size(), 9u);
    // Asked again, the held areas come back without a query.
    nation->requestData();
    ASSERT_EQ(screen.data.size(), 2u);
    EXPECT_EQ(as<LBSNationwideList>(screen.data[1])->size(), 9u);
    EXPECT_EQ(received("/geocoder/v2/").size(), 9u);
    nation->unbind(&screen);
}

// A geocoder that fails (here an error page without a body) is an error for
// the geocoding model's responders, and ends the nationwide list's wait for
// its areas with that error: no area goes out without its place.
TEST_F(LocatorModelTest, AFailedGeocodingIsAnErrorAndEndsTheNationwideWait) {
    server.web().set("/geocoder/v2/", [](const firmsim::WebRequest&) -> std::optional<firmsim::WebReply> {
        firmsim::WebReply reply = firmsim::WebReply::text("", "application/json");
        reply.status = 500;
        return reply;
    });
    auto nation = BaseModel::model<NationwideModel>();
    nation->bind(&screen);
    nation->requestData();
    ASSERT_TRUE(waitFor([&] { return screen.heard() > 0; }));
    ASSERT_TRUE(waitFor([] { return LBSRequestManager::defaultManager().requestsQueue().empty(); }));
    EXPECT_TRUE(screen.data.empty());
    ASSERT_EQ(screen.errors.size(), 1u);
    EXPECT_EQ(screen.errors[0].domain, kLBSURLErrorDomain);
    EXPECT_TRUE(nation->identifierArray().empty());
    nation->unbind(&screen);
}

} // namespace
