// The branch-office screen: nearby offices on the map and in the list, the
// bubble and calling, alerts, the city picker, the map buttons and the
// office's own map.
#include "LocatorScreenSupport.h"

#include <atomic>
#include <set>

#include "device/PhoneCall.h"
#include "locator/CitysOfStockExchangeModel.h"
#include "locator/LBSLocationAnnotation.h"
#include "locator/NearByModel.h"
#include "locator/RegionModel.h"
#include "locator/StockExchangeCell.h"
#include "locator/StockExchangeDetailController.h"
#include "ui/ActionSheet.h"
#include "ui/Animation.h"
#include "ui/MapPinAnnotationView.h"

namespace {

using namespace locatortest;

std::shared_ptr<LBSStockExchange> office(const std::string& name, std::int32_t distance) {
    auto o = std::make_shared<LBSStockExchange>();
    o->exchageName = name;
    o->distance = distance;
    return o;
}

TEST(LBSMapOrderTest, TheListRunsByDistanceKeepingTheAnswersOrderForTies) {
    const auto ordered = LBSMapController::orderedByDistance(
        {office("a", 800), office("b", 300), office("c", 300), office("d", 1500)});
    std::vector<std::string> names;
    for (const auto& o : ordered)
        names.push_back(o->exchageName);
    EXPECT_EQ(names, (std::vector<std::string>{"b", "c", "a", "d"}));
}

class LBSMapControllerTest : public LocatorScreenTest {
protected:
    // Picks a province and a city in the city picker and presses "完成".
    void choose(const std::string& province, const std::string& city) {
        ASSERT_TRUE(driver().tap(screen->areaButton()));
        auto* picker = screen->cityPicker()->cityPickerView();
        ASSERT_TRUE(picker && LBSCityPicker::keptSheet());
        int p = 0;
        while (p < picker->numberOfRowsInComponent(0) && picker->titleForRow(p, 0) != province)
            ++p;
        picker->selectRow(p, 0, false);
        screen->cityPicker()->didSelectRow(*picker, p, 0);
        int c = 0;
        while (c < picker->numberOfRowsInComponent(1) && picker->titleForRow(c, 1) != city)
            ++c;
        picker->selectRow(c, 1, false);
        // The panel's button (the sheet's own lies under the panel).
        ASSERT_TRUE(driver().tap(driver().find<ui::Button>([](ui::Button& b) {
            return b.currentTitle() == "完成" && !dynamic_cast<ui::ActionSheet*>(b.superview());
        })));
        EXPECT_FALSE(LBSCityPicker::keptSheet());
    }
};

TEST_F(LBSMapControllerTest, NearbyOfficesShowOnTheMapAndInTheList) {
    openWithNearbyOffices();
    const auto& list = screen->listContent();
    ASSERT_EQ(list.size(), 9u);
    for (std::size_t i = 1; i < list.size(); ++i)
        EXPECT_LE(list[i - 1]->distance, list[i]->distance);
    auto* map = screen->mapView();
    ASSERT_EQ(map->annotations().size(), 9u);
    // Branch offices are numbered among themselves; the head office gets the
    // favourite pin and no number.
    int numbered = 0;
    for (const auto& a : map->annotations()) {
        auto mark = std::dynamic_pointer_cast<LBSLocationAnnotation>(a);
        ASSERT_TRUE(mark);
        if (mark->addressType() == 1)
            EXPECT_EQ(mark->showNo(), std::to_string(++numbered));
        else
            EXPECT_EQ(mark->showNo(), "");
    }
    EXPECT_EQ(numbered, 6);
    auto* head = markOf("澄屿证券上海分公司");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->image()->name(), "icon_show_favorite.png");
    EXPECT_EQ(head->reuseIdentifier(), "LBSLocationAnnotation");
    EXPECT_FALSE(head->canShowCallout());
    // A pin's tip, at the bottom of its picture, stands on its office.
    const gfx::Point tip = head->convertPointTo({head->bounds().midX(), head->bounds().maxY()}, map);
    const gfx::Point place = map->convertCoordinateToPoint(head->annotation()->coordinate(), map);
    EXPECT_NEAR(tip.x, place.x, 0.5);
    EXPECT_NEAR(tip.y, place.y, 0.5);
    // The map stands on the customer.
    EXPECT_NEAR(map->centerCoordinate().latitude, kPeopleSquareLat, 1e-9);
    EXPECT_TRUE(map->isUserLocationVisible());
    EXPECT_EQ(screen->mapShowType(), 2);
    EXPECT_TRUE(driver().renderPng(shotPath("map-nearby.png")));

    ASSERT_TRUE(driver().tap(screen->rightItemButton()));
    EXPECT_EQ(screen->rightItemButton()->currentTitle(), "地图");
    EXPECT_EQ(ui::Animation::lastAnimation()->transition, ui::AnimationTransition::FlipFromLeft);
    EXPECT_FALSE(map->superview());
    auto* first = dynamic_cast<StockExchangeCell*>(
        screen->tableView()->cellForRowAtIndexPath(ui::IndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->tagLabel().text(), "1");
    EXPECT_EQ(first->titleLabel().text(), list[0]->exchageName);
    EXPECT_EQ(first->distanceLabel().text(), StockExchangeCell::distanceText(list[0]->distance));
    EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath(ui::IndexPath::indexPathForRow(0, 0)).height(), 100);
    EXPECT_TRUE(driver().renderPng(shotPath("list-nearby.png")));

    ASSERT_TRUE(driver().tap(screen->rightItemButton()));
    EXPECT_EQ(screen->rightItemButton()->currentTitle(), "列表");
    EXPECT_EQ(screen->view()->subviews().back().get(), screen->locationButton());
}

TEST_F(LBSMapControllerTest, AnOfficeMarkOpensTheBubbleWhosePhoneCallsTheOffice) {
    openWithNearbyOffices();
    auto* map = screen->mapView();
    auto& bubble = screen->bubble()->bubbleView();
    auto* mark = markOf("澄屿证券上海南京西路营业部");
    ASSERT_TRUE(mark);
    tapView(mark);
    // Off centre: the map moves first, then the bubble pops in under it.
    EXPECT_TRUE(bubble.isHidden());
    advance(ui::MapView::kAnimationDuration + 0.5);
    ASSERT_FALSE(bubble.isHidden());
    EXPECT_EQ(screen->bubble()->selectedAnnotationView(), mark);
    EXPECT_EQ(bubble.titleLabel().text(), "澄屿证券上海南京西路营业部");
    EXPECT_EQ(bubble.detailLabel().text(), "上海市静安区南京西路1515号3楼");
    EXPECT_EQ(bubble.phoneLabel().text(), "021-62881088");
    EXPECT_EQ(bubble.superview(), mark->superview());
    EXPECT_NEAR(bubble.frame().minY(), mark->frame().maxY() + 2, 0.5);
    EXPECT_NEAR(bubble.frame().midX(), mark->frame().midX(), 0.5);
    EXPECT_NEAR(map->centerCoordinate().latitude, 31.2297, 1e-9);
    EXPECT_TRUE(driver().renderPng(shotPath("map-bubble.png")));

    tapView(&bubble.phoneClickButton());
    EXPECT_EQ(device::PhoneCall::dialedNumbers(), std::vector<std::string>{"02162881088"});
    EXPECT_EQ(ui::Application::sharedApplication().openedURLs().back(), "tel:02162881088");
    EXPECT_FALSE(bubble.isHidden()); // a tap on the bubble keeps it

    // Dragging the map hides the bubble for good.
    driver().drag({60, 300}, {140, 330});
    advance(1);
    EXPECT_TRUE(bubble.isHidden());
    EXPECT_FALSE(screen->bubble()->selectedAnnotationView());

    // A mark that lies at the centre shows its bubble at once; a tap on the
    // bare map closes it.
    map->deselectAnnotation(mark->annotation(), false);
    map->setCenterCoordinate(mark->annotation()->coordinate(), false);
    tapView(markOf("澄屿证券上海南京西路营业部"));
    EXPECT_FALSE(bubble.isHidden());
    driver().tapAt({30, 200});
    EXPECT_TRUE(bubble.isHidden());
}

// An office whose address runs to 600 characters: its bubble keeps its
// phone strip on the map (the address cut short), and its row in the list
// grows to show the whole address with the phone line inside the row.
TEST_F(LBSMapControllerTest, ALongAddressKeepsTheCallWithinReach) {
    const std::string name = "澄屿证券上海南京西路营业部";
    std::string address;
    while (address.size() < 600 * 3) address += "上海市静安区南京西路";
    auto offices = firmsim::locator::demoOffices();
    for (auto& o : offices)
        if (o.name == name) o.address = address;
    firmsim::locator::LocatorService longer(offices, {});
    longer.install(server);
    device::PhoneCall::resetForTesting();
    openWithNearbyOffices();

    auto& bubble = screen->bubble()->bubbleView();
    tapView(markOf(name));
    advance(ui::MapView::kAnimationDuration + 0.5);
    ASSERT_FALSE(bubble.isHidden());
    EXPECT_EQ(bubble.detailLabel().text(), address);
    const gfx::Rect map = screen->mapView()->convertRectTo(screen->mapView()->bounds(), nullptr);
    const gfx::Rect strip = bubble.phoneBackground().convertRectTo(bubble.phoneBackground().bounds(), nullptr);
    EXPECT_LE(strip.maxY(), map.maxY());
    EXPECT_GE(bubble.detailLabel().frame().height(), 2 * bubble.detailLabel().font().lineHeight());
    EXPECT_TRUE(driver().renderPng(shotPath("map-bubble-long-address.png")));
    tapView(&bubble.phoneClickButton());
    EXPECT_EQ(device::PhoneCall::dialedNumbers(), std::vector<std::string>{"02162881088"});

    ASSERT_TRUE(driver().tap(screen->rightItemButton()));
    advance(0.5);
    const auto& list = screen->listContent();
    int row = 0;
    while (row < int(list.size()) && list[std::size_t(row)]->exchageName != name) ++row;
    ASSERT_LT(row, int(list.size()));
    const auto path = ui::IndexPath::indexPathForRow(row, 0);
    screen->tableView()->scrollToRowAtIndexPath(path, ui::TableViewScrollPosition::Bottom, false);
    phone->window->layoutTree();
    auto* cell = dynamic_cast<StockExchangeCell*>(screen->tableView()->cellForRowAtIndexPath(path));
    ASSERT_TRUE(cell);
    EXPECT_GT(screen->tableView()->rectForRowAtIndexPath(path).height(), 100);
    EXPECT_GE(cell->detailLabel().frame().height(),
              cell->detailLabel().sizeThatFits({cell->detailLabel().frame().width(), 999}).height);
    EXPECT_LE(cell->phoneButton().frame().maxY(), cell->bounds().height());
    EXPECT_LE(cell->phoneLabel().frame().maxY(), cell->bounds().height());
    EXPECT_TRUE(driver().renderPng(shotPath("list-long-address.png")));
    tapView(&cell->phoneButton());
    EXPECT_EQ(device::PhoneCall::dialedNumbers().size(), 2u);
}

TEST_F(LBSMapControllerTest, NoOfficesOrLocationOffAlertOnTheMapAndOnlyEmptyTheList) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        bool fromList;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"location off", [] { device::LocationManager::setServicesEnabled(false); }, false,
         "您已经关闭定位，请选择“确定”，进入地区界面。"},
        {"nobody near", [] { device::LocationManager::setDevicePosition(device::Coordinate2D{43.8, 87.6}); }, false,
         "您周边没有营业部，选择“确定”，进入地区界面。"},
        {"location refused on the list page",
         [] { device::LocationManager::setAuthorization(device::AuthorizationStatus::Denied); }, true, nullptr},
    };
    for (const auto& c : cases) {
        nav.reset();
        screen.reset();
        resetLocator();
        LBSDataCenter::defaultCenter().setDataBox(77277);
        LBSDataCenter::defaultCenter().setCloudKey(std::string(kTestKey));
        device::LocationManager::setDevicePosition(device::Coordinate2D{kPeopleSquareLat, kPeopleSquareLng});
        c.setUp();
        screen = std::make_shared<LBSMapController>();
        nav = kpNavigationController::initWithRootViewController(screen);
        screen->view();
        // The list may show before the answer comes in.
        if (c.fromList) screen->itemButtonTouched(screen->rightItemButton());
        phone->window->setRootViewController(nav);
        foundation::RunLoop::main().poll();
        locate();
        if (c.message) waitFor([&] { return !driver().modals().empty(); });
        if (!c.message) {
            advance(0.5);
            EXPECT_TRUE(driver().modals().empty()) << c.name;
            EXPECT_TRUE(screen->listContent().empty()) << c.name;
            continue;
        }
        ASSERT_EQ(driver().modals().size(), 1u) << c.name;
        EXPECT_EQ(driver().modals()[0].title, "温馨提示");
        EXPECT_EQ(driver().modals()[0].message, c.message) << c.name;
        EXPECT_EQ(driver().modals()[0].buttons, std::vector<std::string>{"确定"});
        ASSERT_TRUE(driver().tapModalButton(0));
        EXPECT_EQ(screen->rightItemButton()->tag(), LBSMapController::kListPageTag) << c.name;
        EXPECT_TRUE(screen->mapView()->annotations().empty());
    }
}

// An office list that cannot be had (a reply past the 1 MiB cap, no
// network) left the list empty without a word: the customer is told, on the
// map and on the list, for the nearby offices and for a city's; what the
// list held before goes.
TEST_F(LBSMapControllerTest, AnOfficeListThatCannotBeHadIsSaid) {
    // The place search's answer past the cap, still good JSON.
    std::atomic<bool> oversized{true};
    server.web().set("/geosearch/poi", [&](const firmsim::WebRequest& request) -> std::optional<firmsim::WebReply> {
        auto reply = service.placeSearch(request);
        if (oversized) reply.body.insert(reply.body.begin() + 1, kLocatorWebMaxBytesDefault, ' ');
        return reply;
    });
    auto toldOnce = [&](const char* message) {
        ASSERT_TRUE(waitFor([&] { return !driver().modals().empty(); })) << message;
        ASSERT_EQ(driver().modals().size(), 1u);
        EXPECT_EQ(driver().modals()[0].title, "温馨提示");
        EXPECT_EQ(driver().modals()[0].message, message);
        EXPECT_EQ(driver().modals()[0].buttons, std::vector<std::string>{"确定"});
        EXPECT_TRUE(screen->listContent().empty());
        EXPECT_TRUE(screen->mapView()->annotations().empty());
    };

    open();
    locate();
    toldOnce("营业部列表过大，无法显示。");
    ASSERT_TRUE(driver().tapModalButton(0));
    EXPECT_EQ(screen->rightItemButton()->tag(), LBSMapController::kMapPageTag); // it only closes

    // On the list page, a city's offices.
    ASSERT_TRUE(waitFor([&] { return !screen->citysContent().empty(); }));
    ASSERT_TRUE(driver().tap(screen->rightItemButton()));
    advance(0.5);
    oversized = false;
    choose("浙江", "杭州");
    ASSERT_TRUE(waitFor([&] { return screen->listContent().size() == 4; }));
    oversized = true;
    choose("上海", "上海");
    toldOnce("营业部列表过大，无法显示。");
    EXPECT_EQ(screen->areaLabel()->text(), "上海");
    EXPECT_TRUE(driver().renderPng(shotPath("list-too-large.png")));
    ASSERT_TRUE(driver().tapModalButton(0));
    EXPECT_EQ(screen->rightItemButton()->tag(), LBSMapController::kListPageTag);

    // No network: the nearby offices are not asked for, and that is said too.
    device::Reachability::setOverride(device::NetworkStatus::NotReachable);
    foundation::RunLoop::main().poll(); // the manager hears of it
    choose("身边", "营业部");
    toldOnce("网络不可用，无法查询营业部，请检查网络后重试。");
    ASSERT_TRUE(driver().tapModalButton(0));
}

TEST_F(LBSMapControllerTest, TheCityPickerShowsTheOfficesOfTheChosenCity) {
    openWithNearbyOffices();
    ASSERT_TRUE(driver().tap(screen->rightItemButton()));
    // The picker opens on the current choice.
    ASSERT_TRUE(driver().tap(screen->areaButton()));
    EXPECT_EQ(screen->cityPicker()->cityPickerView()->selectedRowInComponent(0), 0);
    EXPECT_EQ(screen->cityPicker()->pickerSecondArray(), std::vector<std::string>{"营业部"});
    EXPECT_EQ(screen->citysContent().size(), 7u); // nearby and the server's six provinces
    EXPECT_TRUE(driver().renderPng(shotPath("city-picker.png")));
    screen->closeView();

    choose("浙江", "杭州");
    ASSERT_TRUE(waitFor([&] { return screen->listContent().size() == 4; }));
    EXPECT_EQ(screen->areaLabel()->text(), "浙江杭州");
    EXPECT_EQ(screen->listContent()[0]->exchageName, "澄屿证券浙江分公司"); // the data store's order
    EXPECT_NEAR(screen->mapView()->centerCoordinate().latitude, 30.2741, 1e-9);
    EXPECT_TRUE(driver().renderPng(shotPath("list-hangzhou.png")));

    choose("上海", "上海");
    ASSERT_TRUE(waitFor([&] { return screen->listContent().size() == 8; }));
    EXPECT_EQ(screen->areaLabel()->text(), "上海");
    EXPECT_TRUE(RegionModel::modeWithRegionName("杭州")->isIdleModel());

    // The same choice again asks nothing.
    const auto asked = received("/geosearch/poi").size();
    choose("上海", "上海");
    advance(0.5);
    EXPECT_EQ(received("/geosearch/poi").size(), asked);

    // A city, the nearby row, the same city again: shown, bound once.
    choose("身边", "营业部");
    locate();
    ASSERT_TRUE(waitFor([&] { return screen->listContent().size() == 9; }));
    EXPECT_EQ(screen->areaLabel()->text(), "身边营业部");
    choose("上海", "上海");
    ASSERT_TRUE(waitFor([&] { return screen->listContent().size() == 8; }));
    EXPECT_EQ(RegionModel::modeWithRegionName("上海")->bindings().size(), 1u);
}

// A new choice takes the offices of the one before off the list and the map
// at once, and shows its own when its answer comes: a city picked, the
// nearby row picked, the locate button (on the nearby offices too, where it
// used to leave them standing for as long as the search took) and the
// device moved and located again. An answer that belongs to an earlier
// choice is never drawn, however late it comes: not after the customer
// moved on, nor on top of the answer to the same city asked again. The map
// host holds every answer 2 s.
TEST_F(LBSMapControllerTest, ANewChoiceShowsOnlyItsOwnOffices) {
    constexpr double kHeld = 2;
    HeldMapHost host(service);
    openWithNearbyOffices();
    ASSERT_EQ(screen->listContent().size(), 9u);
    host.delay = kHeld;
    auto showPage = [&](bool map) {
        if (screen->showsMap() == map) return;
        ASSERT_TRUE(driver().tap(screen->rightItemButton()));
        advance(0.4);
    };
    auto locateButton = [&] {
        showPage(true);
        ASSERT_TRUE(driver().tap(screen->locationButton()));
    };
    struct Case {
        const char* name;
        std::function<void()> choose; // leaves the list page showing
        std::set<std::string> cities; // where its offices are
        std::size_t offices;
    };
    const Case cases[] = {
        {"a city", [&] { choose("浙江", "杭州"); }, {"杭州"}, 4},
        {"the nearby row", [&] { choose("身边", "营业部"); }, {"上海", "苏州"}, 9},
        {"the locate button on the nearby offices",
         [&] {
             locateButton();
             showPage(false);
         },
         {"上海", "苏州"},
         9},
        {"the device moved and located again while the last search waits",
         [&] {
             locateButton();
             advance(0.3);
             device::LocationManager::setDevicePosition(device::Coordinate2D{39.9042, 116.4074});
             advance(0.3); // the map follows the device
             locateButton();
             showPage(false);
         },
         {"北京"},
         5},
        {"the same city asked again while its first answer waits",
         [&] {
             choose("上海", "上海");
             advance(0.3);
             choose("身边", "营业部");
             advance(0.3);
             choose("上海", "上海");
         },
         {"上海"},
         8},
        {"the locate button on a city's offices",
         [&] {
             locateButton();
             showPage(false);
         },
         {"北京"},
         5},
    };
    // The offices of the case alone, on the list and on the map.
    auto showsItsOwn = [&](const Case& c) {
        EXPECT_EQ(screen->listContent().size(), c.offices);
        for (const auto& o : screen->listContent())
            EXPECT_TRUE(c.cities.count(o->city)) << o->exchageName;
        EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), int(c.offices));
        EXPECT_EQ(screen->mapView()->annotations().size(), c.offices);
    };
    showPage(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.choose();
        EXPECT_TRUE(screen->listContent().empty());
        EXPECT_TRUE(screen->mapView()->annotations().empty());
        EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);
        if (&c == &cases[2]) {
            EXPECT_TRUE(driver().renderPng(shotPath("list-locating-again.png")));
        }
        // The first offices to come are the choice's own.
        for (double waited = 0; waited < 2 * kHeld && screen->listContent().empty(); waited += 0.1)
            advance(0.1);
        showsItsOwn(c);
        // Every earlier answer is in by now: none changed the list.
        advance(2 * kHeld);
        showsItsOwn(c);
        EXPECT_TRUE(driver().modals().empty());
    }
}

// The customer changes the choice again and again while the answers wait:
// after each change the locator waits only for what the choice shown asks
// (its city's search, or the nearby fix or search), never for a city or a
// nearby search left behind. What was let go never reaches its model: the
// last city's offices are the only ones fetched, once. The map host holds
// every answer 5 s.
TEST_F(LBSMapControllerTest, RepeatedChoicesLeaveOnlyTheLastOnesAsksWaiting) {
    constexpr double kHeld = 5;
    HeldMapHost host(service);
    openWithNearbyOffices();
    host.delay = kHeld;
    ASSERT_TRUE(driver().tap(screen->rightItemButton()));
    advance(0.4);
    auto& manager = LBSRequestManager::defaultManager();
    const LBSRequestDelegate* nearby = BaseModel::model<NearByModel>().get();
    auto city = [](const char* name) -> const LBSRequestDelegate* {
        return RegionModel::modeWithRegionName(name).get();
    };
    auto waitedFor = [&] {
        std::vector<const LBSRequestDelegate*> askers;
        for (const auto& entry : manager.requestsQueue())
            askers.push_back(entry.delegate.get());
        return askers;
    };
    struct Step {
        const char* province;
        const char* city;
        bool located; // the nearby fix comes, and its search waits
        // What the locator then waits for: the search of that city (none:
        // the nearby one's), and whether a position fix.
        const char* waitedCity;
        std::size_t fixes;
    };
    const Step steps[] = {
        {"浙江", "杭州", false, "杭州", 0}, {"江苏", "南京", false, "南京", 0},
        {"身边", "营业部", true, nullptr, 0}, {"上海", "上海", false, "上海", 0},
        {"身边", "营业部", false, nullptr, 1}, {"浙江", "杭州", false, "杭州", 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.province) + step.city);
        choose(step.province, step.city);
        // Less than a fix takes: a nearby choice not located still waits
        // for its fix.
        if (step.located) locate();
        advance(0.1);
        std::vector<const LBSRequestDelegate*> wanted;
        if (step.waitedCity) {
            wanted = {city(step.waitedCity)};
        } else if (step.located) {
            wanted = {nearby};
        }
        EXPECT_EQ(waitedFor(), wanted);
        EXPECT_EQ(manager.locationRequestCount(), step.fixes);
    }
    // Every answer is in by now: only the last city's reached anyone.
    advance(2 * kHeld);
    EXPECT_TRUE(manager.requestsQueue().empty());
    EXPECT_EQ(screen->listContent().size(), 4u);
    for (const auto& o : screen->listContent())
        EXPECT_EQ(o->city, "杭州") << o->exchageName;
    EXPECT_EQ(RegionModel::modeWithRegionName("杭州")->stockExchangeArray().size(), 4u);
    for (const char* left : {"南京", "上海"})
        EXPECT_TRUE(RegionModel::modeWithRegionName(left)->stockExchangeArray().empty()) << left;
    EXPECT_TRUE(driver().modals().empty());
    EXPECT_TRUE(driver().renderPng(shotPath("list-after-repeated-choices.png")));
}

// Locator models are shared by name: what this screen's last choice asked
// is let go on a new choice only when no other screen waits for the same
// model. Another screen bound to the nearby offices, or to the city this
// screen leaves, still hears its answer. The map host holds every answer 2 s.
TEST_F(LBSMapControllerTest, ANewChoiceLeavesWhatAnotherScreenWaitsFor) {
    constexpr double kHeld = 2;
    HeldMapHost host(service);
    host.delay = kHeld;
    open();
    ASSERT_TRUE(waitFor([&] { return !screen->citysContent().empty(); }));
    ASSERT_TRUE(driver().tap(screen->rightItemButton()));
    advance(0.4);
    struct Case {
        const char* name;
        std::function<void()> ask; // this screen's, whose answer waits
        std::function<std::shared_ptr<BaseModel>()> shared;
        std::function<void()> next; // this screen's new choice
        std::size_t offices;        // what the other screen hears
    };
    const Case cases[] = {
        {"the nearby search, left for a city", [] { locate(); },
         [] { return BaseModel::model<NearByModel>(); }, [&] { choose("浙江", "杭州"); }, 9},
        {"a city, left for another city", [&] { choose("上海", "上海"); },
         [] { return RegionModel::modeWithRegionName("上海"); }, [&] { choose("广东", "深圳"); }, 8},
        {"a city, left for the nearby row", [&] { choose("北京", "北京"); },
         [] { return RegionModel::modeWithRegionName("北京"); }, [&] { choose("身边", "营业部"); }, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.ask();
        advance(0.1);
        Responder other;
        const auto shared = c.shared();
        shared->bind(&other);
        c.next();
        advance(2 * kHeld);
        shared->unbind(&other);
        EXPECT_TRUE(other.errors.empty());
        EXPECT_EQ(other.data.size(), 1u) << "the other screen hears its answer";
        const auto* offices =
            other.data.empty() ? nullptr : std::any_cast<LBSStockExchangeList>(&other.data[0]);
        EXPECT_EQ(offices ? offices->size() : 0u, c.offices);
    }
    EXPECT_TRUE(driver().modals().empty());
}

// The nearby offices' answer or failure that comes after the customer chose
// a city is not drawn under the city's name.
TEST_F(LBSMapControllerTest, ALateNearbyAnswerLeavesTheChosenCitysList) {
    openWithNearbyOffices();
    ASSERT_TRUE(driver().tap(screen->rightItemButton()));
    choose("浙江", "杭州");
    ASSERT_TRUE(waitFor([&] { return screen->listContent().size() == 4; }));
    const auto hangzhou = screen->listContent();
    auto nearby = BaseModel::model<NearByModel>();
    screen->imodelDidFinish(*nearby, LBSStockExchangeList{office("身边的营业部", 300)});
    screen->imodelWithError(*nearby, LBSError{"LBS", 2, "查询失败"});
    foundation::RunLoop::main().poll();
    EXPECT_EQ(screen->listContent(), hangzhou);
    EXPECT_EQ(screen->mapView()->annotations().size(), 4u);
    EXPECT_TRUE(driver().modals().empty());
    EXPECT_EQ(screen->areaLabel()->text(), "浙江杭州");
}

// Whatever failed at the map host, the customer reads that the offices
// could not be had, never that there are none: a failure is not an empty
// answer. An empty answer that is good keeps its own words.
TEST_F(LBSMapControllerTest, EveryFailureOfTheMapHostIsSaidAsAFailure) {
    constexpr const char* kFailed = "查询营业部失败，请稍后重试。";
    struct Case {
        const char* name;
        int status;
        const char* body; // null: the service's own offices, under this status
        bool failure;
    };
    static const Case cases[] = {
        {"HTTP 500 without a body", 500, "", true},
        {"HTTP 500 with the offices in JSON", 500, nullptr, true},
        {"HTTP 502 with an error page", 502, "<html>Bad Gateway</html>", true},
        {"HTTP 200 without a body", 200, "", true},
        {"HTTP 200 that is not JSON", 200, R"({"status":0,"content":[)", true},
        {"the service's status", 200, R"({"status":2,"message":"参数错误"})", true},
        {"no office at all", 200, R"({"status":0,"total":0,"content":[]})", false},
    };
    std::atomic<int> broken{0}; // the case the place search answers; -1: its offices
    std::atomic<std::size_t> asked{0};
    auto placeSearch = [&](const firmsim::WebRequest& request) -> std::optional<firmsim::WebReply> {
        ++asked;
        const int at = broken;
        if (at < 0) return service.placeSearch(request);
        firmsim::WebReply reply = cases[at].body ? firmsim::WebReply::text(cases[at].body, "application/json")
                                                 : service.placeSearch(request);
        reply.status = cases[at].status;
        return reply;
    };
    server.web().set("/geosearch/poi", placeSearch);
    auto saidOnce = [&](const Case& c) {
        // The answer is read once its request has left the manager's queue.
        ASSERT_TRUE(waitFor([] { return LBSRequestManager::defaultManager().requestsQueue().empty(); }));
        if (!c.failure) {
            EXPECT_TRUE(driver().modals().empty());
        } else {
            ASSERT_EQ(driver().modals().size(), 1u);
            EXPECT_EQ(driver().modals()[0].message, kFailed);
            ASSERT_TRUE(driver().tapModalButton(0));
        }
        EXPECT_TRUE(screen->listContent().empty());
        EXPECT_TRUE(screen->mapView()->annotations().empty());
    };

    // On the map: an error page is no "您周边没有营业部".
    open();
    locate();
    ASSERT_TRUE(waitFor([&] { return !driver().modals().empty(); }));
    EXPECT_EQ(driver().modals()[0].message, kFailed);
    EXPECT_TRUE(driver().renderPng(shotPath("map-nearby-failed.png")));
    ASSERT_TRUE(driver().tapModalButton(0));
    EXPECT_TRUE(screen->showsMap()); // it only closes

    // On the list, a city's offices and the nearby ones.
    ASSERT_TRUE(waitFor([&] { return !screen->citysContent().empty(); }));
    ASSERT_TRUE(driver().tap(screen->rightItemButton()));
    advance(0.5);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].name);
        broken = i;
        const std::size_t before = asked;
        choose("浙江", "杭州");
        ASSERT_TRUE(waitFor([&] { return asked == before + 1; }));
        saidOnce(cases[i]);
        choose("身边", "营业部");
        locate();
        ASSERT_TRUE(waitFor([&] { return asked == before + 2; }));
        saidOnce(cases[i]);
    }
    // The service answers again.
    broken = -1;
    choose("浙江", "杭州");
    ASSERT_TRUE(waitFor([&] { return screen->listContent().size() == 4; }));
    EXPECT_TRUE(driver().modals().empty());
}

// The city list (400/1) that could not be had: the area button says so and
// asks again; tapped while the list is on its way, it opens the picker once
// the list is in.
TEST_F(LBSMapControllerTest, TheAreaButtonSaysTheCityListCouldNotBeHadAndAsksAgain) {
    const auto cityList = server.handlers().find("400", "1");
    ASSERT_TRUE(cityList);
    server.handlers().setReply("400", "1", firmsim::Reply::ok({firmsim::RecordSet::error("维护中")}));
    open();
    ASSERT_TRUE(waitFor([&] {
        return server.log().entriesFor("400", "1").size() == 1 &&
               !BaseModel::model<CitysOfStockExchangeModel>()->isAsking();
    }));
    screen->itemButtonTouched(screen->rightItemButton());
    advance(0.5);
    EXPECT_TRUE(driver().modals().empty()); // not asked for by the customer yet
    ASSERT_TRUE(driver().tap(screen->areaButton()));
    EXPECT_FALSE(LBSCityPicker::keptSheet());
    ASSERT_EQ(driver().modals().size(), 1u);
    EXPECT_EQ(driver().modals()[0].message, "查询营业部失败，请稍后重试。");
    EXPECT_TRUE(driver().renderPng(shotPath("city-list-failed.png")));
    ASSERT_TRUE(driver().tapModalButton(0));
    ASSERT_TRUE(waitFor([&] { return server.log().entriesFor("400", "1").size() == 2; }));

    // The server's list comes back, held until the customer has tapped.
    server.handlers().set("400", "1", *cityList);
    auto gate = std::make_shared<firmsim::Gate>();
    firmsim::Fault held(firmsim::FaultMode::Delay);
    held.gate = gate;
    server.faults().add({held, "400", "1", 1, false});
    ASSERT_TRUE(waitFor([&] { return !BaseModel::model<CitysOfStockExchangeModel>()->isAsking(); }));
    ASSERT_TRUE(driver().tap(screen->areaButton()));
    ASSERT_TRUE(driver().tapModalButton(0)); // the last ask had failed
    ASSERT_TRUE(waitFor([&] { return server.log().entriesFor("400", "1").size() == 3; }));
    ASSERT_TRUE(driver().tap(screen->areaButton()));
    EXPECT_TRUE(driver().modals().empty());
    EXPECT_FALSE(LBSCityPicker::keptSheet());
    gate->open();
    ASSERT_TRUE(waitFor([&] { return LBSCityPicker::keptSheet() != nullptr; }));
    EXPECT_EQ(screen->citysContent().size(), 7u);
    screen->closeView();

    // Without a connection to the firm's server the list cannot be asked.
    ZELNetwork::network().disconnect();
    BaseModel::model<CitysOfStockExchangeModel>()->requestData();
    EXPECT_FALSE(BaseModel::model<CitysOfStockExchangeModel>()->isAsking());
}

TEST_F(LBSMapControllerTest, MapButtonsSwitchTrafficAndModesAndReturnToTheCustomer) {
    openWithNearbyOffices();
    auto* map = screen->mapView();
    ASSERT_TRUE(driver().tap(screen->trafficButton()));
    EXPECT_EQ(map->mapType(), ui::MapType::StandardTraffic);
    EXPECT_EQ(screen->trafficButton()->currentImage()->name(), "icon_traffic_control_enable.png");
    EXPECT_TRUE(driver().renderPng(shotPath("map-traffic.png")));

    ASSERT_TRUE(driver().tap(screen->mapTypeButton()));
    auto* popover = screen->popoverView();
    ASSERT_TRUE(popover->isShown());
    ASSERT_EQ(popover->imagesArray().size(), 2u);
    EXPECT_EQ(popover->contentView().frame().size, (gfx::Size{220, 89}));
    EXPECT_EQ(popover->cancelButton().convertRectTo(popover->cancelButton().bounds(), nullptr),
              screen->mapTypeButton()->convertRectTo(screen->mapTypeButton()->bounds(), nullptr));
    // Satellite chosen: traffic goes off (and its button says so), the
    // popover stays.
    ASSERT_TRUE(driver().tap(popover->imagesArray()[1].get()));
    EXPECT_EQ(map->mapType(), ui::MapType::Satellite);
    EXPECT_EQ(screen->trafficButton()->currentImage()->name(), "icon_traffic_control.png");
    EXPECT_TRUE(popover->isShown());
    EXPECT_EQ(popover->selectedImage().center(), popover->imagesArray()[1]->center());
    EXPECT_TRUE(driver().renderPng(shotPath("map-popover.png")));
    // A tap beside the panel closes it after its shrinking.
    driver().tapAt({20, 400});
    advance(CSPopoverView::kAnimationDuration + 0.01);
    EXPECT_FALSE(popover->isShown());
    // With traffic again, the popover marks satellite.
    ASSERT_TRUE(driver().tap(screen->trafficButton()));
    EXPECT_EQ(map->mapType(), ui::MapType::SatelliteTraffic);
    EXPECT_EQ(screen->selectedImageFromPopoverView(*popover), 1);
    EXPECT_TRUE(driver().renderPng(shotPath("map-satellite.png")));

    // The locate button goes back to the customer and the nearby offices.
    screen->itemButtonTouched(screen->rightItemButton());
    ASSERT_TRUE(driver().tap(screen->areaButton()));
    auto* picker = screen->cityPicker()->cityPickerView();
    picker->selectRow(1, 0, false);
    screen->cityPicker()->didSelectRow(*picker, 1, 0);
    screen->closeView();
    ASSERT_TRUE(waitFor([&] { return screen->listContent().size() == 8; }));
    screen->itemButtonTouched(screen->rightItemButton());
    map->setCenterCoordinate({39.9, 116.4}, false);
    ASSERT_TRUE(driver().tap(screen->locationButton()));
    EXPECT_EQ(screen->areaLabel()->text(), "身边营业部");
    EXPECT_NEAR(map->centerCoordinate().latitude, kPeopleSquareLat, 1e-9);
    locate();
    ASSERT_TRUE(waitFor([&] { return screen->listContent().size() == 9; }));
    EXPECT_TRUE(RegionModel::modeWithRegionName("上海")->isIdleModel());
}

TEST_F(LBSMapControllerTest, TheLocateButtonWaitsForAFix) {
    device::LocationManager::setDevicePosition(std::nullopt);
    open();
    locate();
    // Locating failed: the alert says so.
    ASSERT_EQ(driver().modals().size(), 1u);
    const auto before = screen->mapView()->centerCoordinate();
    screen->clickSetting(screen->locationButton());
    locate();
    EXPECT_EQ(screen->mapView()->centerCoordinate(), before);
    EXPECT_EQ(driver().modals().size(), 1u);
    EXPECT_TRUE(received("/geosearch/poi").empty());
}

TEST_F(LBSMapControllerTest, AnOfficeOpensOnItsOwnMapAndComingBackKeepsTheList) {
    openWithNearbyOffices();
    screen->itemButtonTouched(screen->rightItemButton());
    const auto asked = received("/geosearch/poi").size();
    // The phone icon of a row calls without opening the office.
    auto* row = dynamic_cast<StockExchangeCell*>(
        screen->tableView()->cellForRowAtIndexPath(ui::IndexPath::indexPathForRow(1, 0)));
    ASSERT_TRUE(row);
    tapView(&row->phoneButton());
    ASSERT_EQ(device::PhoneCall::dialedNumbers().size(), 1u);
    EXPECT_EQ(nav->viewControllers().size(), 1u);

    driver().tapAt(row->convertPointTo({40, 20}, nullptr));
    advance(0.5);
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    auto detail = std::dynamic_pointer_cast<StockExchangeDetailController>(nav->viewControllers().back());
    ASSERT_TRUE(detail);
    const auto& office = *screen->listContent()[1];
    EXPECT_EQ(detail->title(), office.exchageName);
    EXPECT_EQ(detail->mapView()->zoomLevel(), 19);
    ASSERT_EQ(detail->mapView()->annotations().size(), 1u);
    auto* pin = dynamic_cast<ui::MapPinAnnotationView*>(
        detail->mapView()->viewForAnnotation(detail->mapView()->annotations()[0].get()));
    ASSERT_TRUE(pin);
    EXPECT_TRUE(pin->animatesDrop());
    EXPECT_EQ(pin->reuseIdentifier(), "LBSLocationDetailAnnotation");
    EXPECT_TRUE(ui::Animation::findAnimation(ui::MapPinAnnotationView::kDropAnimation));
    tapView(pin); // at the centre: the bubble shows at once
    advance(0.5);
    EXPECT_FALSE(detail->bubble()->bubbleView().isHidden());
    EXPECT_EQ(detail->bubble()->bubbleView().titleLabel().text(), office.exchageName);
    EXPECT_TRUE(driver().renderPng(shotPath("detail.png")));

    // Covered and shown again: still one pin.
    detail->viewWillDisappear(false);
    detail->viewWillAppear(false);
    detail->viewDidAppear(false);
    advance(0.5);
    EXPECT_EQ(detail->mapView()->annotations().size(), 1u);

    nav->popViewControllerAnimated(false);
    advance(0.5);
    EXPECT_EQ(received("/geosearch/poi").size(), asked);
    EXPECT_EQ(screen->listContent().size(), 9u);
    EXPECT_EQ(screen->rightItemButton()->tag(), LBSMapController::kListPageTag);
}

} // namespace
