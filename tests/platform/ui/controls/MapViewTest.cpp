// The map view: its plane, marks and their views, selection and callouts,
// region callbacks for moves, drags and pinches, the four display modes and
// the user location.
#include "ControlsTestSupport.h"

#include "device/LocationManager.h"
#include "gfx/Surface.h"
#include "ui/MapCalloutView.h"
#include "ui/MapPinAnnotationView.h"
#include "ui/MapProjection.h"
#include "ui/MapScaleBar.h"
#include "ui/MapUserLocationView.h"
#include "ui/MapView.h"
#include "ui/Renderer.h"
#include "ui/TestDriver.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using device::Coordinate2D;
using ui::MapAnnotation;
using ui::MapAnnotationView;
using ui::MapPointAnnotation;
using ui::MapProjection;
using ui::MapView;

// Latitude first, then longitude. The fixture centres the map here.
constexpr Coordinate2D kBund{31.2400, 121.4900};

// Writes each callback as a short string, so a test can compare the exact order of events in one
// go. It also supplies the pin views and counts how many it had to make.
struct Events : ui::MapViewDelegate {
    std::vector<std::string> log;
    std::string reuse = "office";
    int made = 0;
    std::shared_ptr<MapAnnotationView> viewForAnnotation(MapView& map,
                                                         const std::shared_ptr<MapAnnotation>& a) override {
        // Returning null for the user's own mark leaves the map to draw it with its built-in view.
        if (a.get() == map.userLocationAnnotation().get()) return nullptr;
        auto view = map.dequeueReusableAnnotationViewWithIdentifier(reuse);
        if (!view) {
            // Reached only when no retired view could be reused, so an unchanged count proves
            // reuse.
            ++made;
            view = ui::View::create<ui::MapPinAnnotationView>(a, reuse);
        }
        // Set on reused views as well as new ones, so it does not depend on what the view was used
        // for before.
        view->setCanShowCallout(true);
        return view;
    }
    void didSelectAnnotationView(MapView&, MapAnnotationView& v) override {
        log.push_back("select " + v.annotation()->title());
    }
    void didDeselectAnnotationView(MapView&, MapAnnotationView& v) override {
        log.push_back("deselect " + v.annotation()->title());
    }
    void regionWillChangeAnimated(MapView&, bool animated) override {
        log.push_back(animated ? "will animated" : "will");
    }
    void regionDidChangeAnimated(MapView&, bool animated) override { log.push_back(animated ? "did animated" : "did"); }
    void didUpdateUserLocation(MapView&, const ui::MapUserLocation&) override { log.push_back("located"); }
};

// Gives each test a 320 by 400 map at the window's origin, centred on one place at zoom 14. Points
// in the map are therefore also points in the window, and fingers can use them as they are.
class MapViewTest : public ::testing::Test {
protected:
    uitest::TestWindow window;
    std::shared_ptr<MapView> map = ui::View::create<MapView>(gfx::Rect{0, 0, 320, 400});
    Events events;

    void SetUp() override {
        window->addSubview(map);
        map->setCenterCoordinate(kBund);
        map->setZoomLevel(14);
        // Set after the centre and zoom, so the region callbacks of the setup stay out of the log
        // and each test starts with an empty one.
        map->setDelegate(&events);
        map->layoutIfNeeded();
    }
    void TearDown() override {
        // The events object is declared after the map and is destroyed before it, so the map must
        // drop its delegate here.
        map->setDelegate(nullptr);
        // The simulated device position is shared state and would carry over into the next test.
        device::LocationManager::resetStandIn();
    }
    // The subtitle is built from the title, so "甲" gets "甲路1号", which the callout test looks for.
    std::shared_ptr<MapPointAnnotation> mark(const std::string& title, Coordinate2D c) {
        auto a = std::make_shared<MapPointAnnotation>(c, title, title + "路1号");
        map->addAnnotation(a);
        return a;
    }
    // A coordinate dx, dy points from the map's centre.
    Coordinate2D at(double dx, double dy) const { return map->convertPointToCoordinate({160 + dx, 200 + dy}); }
};

TEST(MapProjectionTest, ProjectsOnTheWebMercatorPlane) {
    // At zoom 0 the whole world is a square of 256 points, so latitude 0 and longitude 0 fall in
    // its middle at 128. The y value passes through the Mercator formula and is compared with a
    // small tolerance.
    const gfx::Point origin = MapProjection::project({0, 0}, 0);
    EXPECT_DOUBLE_EQ(origin.x, 128);
    EXPECT_NEAR(origin.y, 128, 1e-9);
    // The greatest latitude is the top edge of the square, so y is 0 there at this zoom too.
    EXPECT_NEAR(MapProjection::project({MapProjection::kMaxLatitude, -180}, 3).y, 0, 1e-6);
    const Coordinate2D back = MapProjection::unproject(MapProjection::project(kBund, 17.5), 17.5);
    EXPECT_NEAR(back.latitude, kBund.latitude, 1e-9);
    EXPECT_NEAR(back.longitude, kBund.longitude, 1e-9);
    EXPECT_NEAR(MapProjection::metersPerPoint(0, 0), 156543.03, 0.01);
    // At 60 degrees the cosine halves the ground distance per point, and one zoom level halves it
    // again, hence a quarter of the value at the equator.
    EXPECT_NEAR(MapProjection::metersPerPoint(60, 1), 156543.03 / 4, 0.01);
    struct Case {
        double metersPerPoint;
        double meters;
        const char* label;
    };
    // The bar takes the largest round distance that fits in 80 points. At 10 metres a point 800
    // metres would fit, so it shows 500; at 0.26 there is room for 20.8, so 20; at 30 for 2400, so
    // 2000. From the thousands on, the label is in kilometres.
    const Case cases[] = {{10, 500, "500米"}, {100, 5000, "5公里"}, {0.26, 20, "20米"}, {30, 2000, "2公里"}};
    for (const auto& c : cases) {
        const auto bar = MapProjection::scaleBar(c.metersPerPoint, 80);
        EXPECT_EQ(bar.meters, c.meters) << c.label;
        EXPECT_EQ(bar.label, c.label);
        EXPECT_LE(bar.width, 80);
    }
}

TEST_F(MapViewTest, MarksInSightGetViewsThatAreReusedWhenTheyLeave) {
    auto near = mark("近", at(50, 0));
    // Two thousand points to the right is far outside a map 320 wide, so this mark is kept in the
    // list but gets no view.
    auto far = mark("远", at(2000, 0));
    EXPECT_EQ(map->annotations().size(), 2u);
    ASSERT_TRUE(map->viewForAnnotation(near.get()));
    EXPECT_FALSE(map->viewForAnnotation(far.get()));
    // The pin stands on its point.
    const gfx::Rect pin = map->viewForAnnotation(near.get())->frame();
    // The mark is 50 points right of the centre at {160, 200}. The pin is centred on x 210 and its
    // bottom edge rests on y 200.
    EXPECT_NEAR(pin.midX(), 210, 0.5);
    EXPECT_NEAR(pin.maxY(), 200, 0.5);
    EXPECT_EQ(events.made, 1);
    // Moving to the far mark retires the near one's view and reuses it.
    map->setCenterCoordinate(far->coordinate());
    EXPECT_FALSE(map->viewForAnnotation(near.get()));
    ASSERT_TRUE(map->viewForAnnotation(far.get()));
    // Still one: the view that served the near mark now serves the far one.
    EXPECT_EQ(events.made, 1);
    // Removing the marks drops their views as well, not just their entries in the list.
    map->removeAnnotations(map->annotations());
    EXPECT_TRUE(map->annotations().empty());
    EXPECT_FALSE(map->viewForAnnotation(far.get()));
}

TEST_F(MapViewTest, TapsSelectMarksShowTheirCalloutAndTheBareMapDeselects) {
    auto a = mark("甲", at(-60, 40));
    auto b = mark("乙", at(60, 40));
    const auto* viewA = map->viewForAnnotation(a.get());
    // Aims at the middle of the pin's view and not at the mark's coordinate, which lies on the
    // pin's bottom edge.
    uitest::tap(*window.window, viewA->convertPointTo(viewA->bounds().center(), nullptr));
    EXPECT_EQ(map->selectedAnnotations(), std::vector<std::shared_ptr<MapAnnotation>>{a});
    ASSERT_TRUE(map->calloutView());
    EXPECT_EQ(map->calloutView()->title(), "甲");
    EXPECT_EQ(map->calloutView()->subtitle(), "甲路1号");
    // The callout's tip touches the pin's top.
    EXPECT_NEAR(map->calloutView()->frame().maxY(), viewA->frame().minY(), 0.5);
    const auto* viewB = map->viewForAnnotation(b.get());
    // Tapping a second mark swaps the selection, and the log below expects the first to be
    // deselected before the second is selected.
    uitest::tap(*window.window, viewB->convertPointTo(viewB->bounds().center(), nullptr));
    // A tap on the callout itself changes nothing.
    uitest::tap(*window.window, map->calloutView()->convertPointTo(map->calloutView()->bounds().center(), nullptr));
    // A point near the lower left corner, clear of both pins and the callout. The pins stand at x
    // 100 and x 220, on y 240.
    uitest::tap(*window.window, {20, 380});
    EXPECT_EQ(events.log, (std::vector<std::string>{"select 甲", "deselect 甲", "select 乙", "deselect 乙"}));
    EXPECT_FALSE(map->calloutView());
    // Removing the selected mark deselects it first.
    map->selectAnnotation(a, false);
    map->removeAnnotation(a);
    EXPECT_EQ(events.log.back(), "deselect 甲");
    EXPECT_TRUE(map->selectedAnnotations().empty());
}

TEST_F(MapViewTest, MovesReportRegionChangesAtOnceOrAfterTheAnimation) {
    // Without animation both callbacks come before the call returns, with no need to advance the
    // clock.
    map->setCenterCoordinate(at(10, 10), false);
    EXPECT_EQ(events.log, (std::vector<std::string>{"will", "did"}));
    events.log.clear();
    map->setCenterCoordinate(at(100, 0), true);
    // The animated move has announced its start only; the end waits for the run loop to pass the
    // animation's duration.
    EXPECT_EQ(events.log, std::vector<std::string>{"will animated"});
    foundation::RunLoop::main().advance(MapView::kAnimationDuration);
    EXPECT_EQ(events.log, (std::vector<std::string>{"will animated", "did animated"}));
    events.log.clear();
    map->setCenterCoordinate(map->centerCoordinate(), true); // no change: no callbacks
    // Zoom 25 and zoom 1 are both clamped. Each still changes the level, so each reports a pair,
    // while the move to the same centre above adds nothing to the log.
    map->setZoomLevel(25);
    EXPECT_EQ(map->zoomLevel(), MapView::kMaxZoomLevel);
    map->setZoomLevel(1);
    EXPECT_EQ(map->zoomLevel(), MapView::kMinZoomLevel);
    EXPECT_EQ(events.log, (std::vector<std::string>{"will", "did", "will", "did"}));
}

TEST_F(MapViewTest, ADragPansThePlaceUnderTheFingerAndAPinchZooms) {
    // Remembers the place under the finger before the drag. Afterwards that same place has to lie
    // where the finger lifted.
    const Coordinate2D grabbed = map->convertPointToCoordinate({100, 100});
    uitest::drag(*window.window, {100, 100}, {180, 250});
    const gfx::Point now = map->convertCoordinateToPoint(grabbed);
    EXPECT_NEAR(now.x, 180, 0.5);
    EXPECT_NEAR(now.y, 250, 0.5);
    // The drag sends ten moves but reports one change: a start and an end, not a pair for each
    // move.
    EXPECT_EQ(events.log, (std::vector<std::string>{"will", "did"}));

    ui::TestDriver driver(window.window.get());
    // Spreading the fingers from 60 to 120 points doubles the scale, which is one zoom level: 14
    // becomes 15.
    driver.pinch({160, 200}, 60, 120);
    EXPECT_NEAR(map->zoomLevel(), 15, 1e-6);
    events.log.clear();
    // With both gestures off, the same kind of drag and pinch must leave centre and zoom alone and
    // send no callbacks.
    map->setScrollEnabled(false);
    map->setZoomEnabled(false);
    const Coordinate2D before = map->centerCoordinate();
    uitest::drag(*window.window, {100, 100}, {200, 200});
    driver.pinch({160, 200}, 60, 120);
    EXPECT_EQ(map->centerCoordinate(), before);
    EXPECT_NEAR(map->zoomLevel(), 15, 1e-6);
    EXPECT_TRUE(events.log.empty());
}

// The share of the map's pixels near a colour.
double shareNear(const gfx::Surface& s, gfx::Color c, double tolerance = 0.08) {
    // Looks at 350 rows of 320 points, 112000 samples in all. The rows run from y 70 to 419,
    // inside the map's frame of 60 to 420 that the caller sets. A sample counts when each of its
    // three channels is within the tolerance.
    int near = 0, all = 0;
    for (double y = 70; y < 420; y += 1)
        for (double x = 0; x < 320; x += 1) {
            const gfx::Color p = s.pixelAt({x, y});
            ++all;
            if (std::abs(p.r - c.r) < tolerance && std::abs(p.g - c.g) < tolerance && std::abs(p.b - c.b) < tolerance)
                ++near;
        }
    return double(near) / all;
}

TEST_F(MapViewTest, EachDisplayModeDrawsItsOwnGround) {
    map->setFrame({0, 60, 320, 360});
    ui::Renderer renderer(*window.window, 1);
    const gfx::Color plan = gfx::Color::hex(0xF3F0E8), flowing = gfx::Color::hex(0x3CB371);
    struct Case {
        ui::MapType type;
        bool satellite;
        bool traffic;
    };
    const Case cases[] = {{ui::MapType::Standard, false, false},
                          {ui::MapType::StandardTraffic, false, true},
                          {ui::MapType::Satellite, true, false},
                          {ui::MapType::SatelliteTraffic, true, true}};
    for (const auto& c : cases) {
        map->setMapType(c.type);
        renderer.renderAll();
        // The thresholds ask whether a colour is present, not how much of it there is. A plain
        // ground must fill over a tenth of the samples, about 11200, while thin traffic lines need
        // more than 0.2 percent, or 224.
        const double ground = shareNear(renderer.surface(), plan);
        EXPECT_EQ(ground > 0.1, !c.satellite) << int(c.type);
        EXPECT_EQ(shareNear(renderer.surface(), flowing) > 0.002, c.traffic) << int(c.type);
    }
}

TEST_F(MapViewTest, ShowsTheUserLocationWhileTheScreenShowsIt) {
    device::LocationManager::setDevicePosition(kBund);
    map->setShowsUserLocation(true);
    // Turning the option on does not give a position at once. The first fix comes after a delay,
    // and the extra 0.01 seconds below carries the clock safely past it.
    EXPECT_FALSE(map->userLocation().location());
    foundation::RunLoop::main().advance(device::LocationManager::kFixDelaySeconds + 0.01);
    ASSERT_TRUE(map->userLocation().location());
    EXPECT_EQ(map->userLocation().coordinate(), kBund);
    EXPECT_TRUE(map->isUserLocationVisible());
    EXPECT_EQ(events.log, std::vector<std::string>{"located"});
    auto* dot = map->viewForAnnotation(map->userLocationAnnotation().get());
    // The delegate returned null for this mark, so the view is the map's own kind.
    ASSERT_TRUE(dynamic_cast<ui::MapUserLocationView*>(dot));
    // The user's own mark has a view but is not listed among the annotations added by the caller.
    EXPECT_TRUE(map->annotations().empty());
    // Hidden by its screen, it stops locating.
    map->viewWillDisappear();
    // The device moves while the map is hidden. A second later the map still holds the old place,
    // and once it appears again it picks up the new one.
    device::LocationManager::setDevicePosition(Coordinate2D{30.27, 120.15});
    foundation::RunLoop::main().advance(1);
    EXPECT_EQ(map->userLocation().coordinate(), kBund);
    map->viewWillAppear();
    foundation::RunLoop::main().advance(1);
    EXPECT_EQ(map->userLocation().coordinate(), (Coordinate2D{30.27, 120.15}));
}

} // namespace
