/*
 * Shows a map that can be panned, pinched and tapped, with views for the marks near its visible
 * part. The state is a centre and a zoom level; touches and setters change it through moveTo,
 * which then brings the annotation views, callout and scale bar into line. Marks live in
 * annotations_, their current views in views_ keyed by the mark's address, and retired views in
 * pools by reuse identifier. Delegate calls can re-enter the map, so the methods work on copies,
 * look things up again and hold a reference to the map around such calls.
 */
#include "ui/MapView.h"

#include <algorithm>
#include <cmath>

#include "foundation/RunLoop.h"
#include "ui/Event.h"
#include "ui/MapBackground.h"
#include "ui/MapCalloutView.h"
#include "ui/MapPinAnnotationView.h"
#include "ui/MapProjection.h"
#include "ui/MapScaleBar.h"
#include "ui/MapUserLocationView.h"
#include "ui/Touch.h"

namespace ui {

namespace {

// Finger travel up to this many points still counts as a tap.
constexpr double kTapSlop = 6;
// Limit for each reuse identifier's pool, not for all pools together.
constexpr std::size_t kMaxReusable = 32;
constexpr const char* kDefaultPinIdentifier = "MapDefaultPin";

double distance(gfx::Point a, gfx::Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool isActive(const Touch& t) {
    return t.phase() != TouchPhase::Ended && t.phase() != TouchPhase::Cancelled;
}

} // namespace

MapView::MapView(const gfx::Rect& frame) : View(frame), userLocation_(std::make_shared<MapUserLocation>()) {
    setClipsToBounds(true);
    setMultipleTouchEnabled(true);
    setBackgroundColor(gfx::Color::hex(0xF3F0E8));
    // Marks and callout live in this transparent layer, under the scale bar and over the ground
    // that the map itself draws.
    layer_ = View::create(gfx::Rect{0, 0, frame.width(), frame.height()});
    layer_->setBackgroundColor(std::nullopt);
    layer_->setOpaque(false);
    layer_->setMultipleTouchEnabled(true);
    addSubview(layer_);
    scaleBar_ = View::create<MapScaleBar>();
    addSubview(scaleBar_);
    // Needs scaleBar_, so it comes last.
    updateScale();
}

MapView::~MapView() {
    // The scheduled callback and the location manager both refer back to this map, so they are
    // detached before it goes.
    if (pendingDidChange_) foundation::RunLoop::main().cancel(pendingDidChange_);
    if (locationManager_) locationManager_->setDelegate(nullptr);
}

// ---- Geometry

gfx::Point MapView::centerWorldPoint() const {
    return MapProjection::project(center_, zoom_);
}

gfx::Point MapView::convertCoordinateToPoint(device::Coordinate2D coordinate, const View* view) const {
    const gfx::Point c = centerWorldPoint();
    const gfx::Point p = MapProjection::project(coordinate, zoom_);
    const double world = MapProjection::worldSize(zoom_);
    double dx = p.x - c.x;
    // The shorter way round the earth.
    if (dx > world / 2) dx -= world;
    // With the centre at longitude 179 and a mark at -179, at zoom 0 the raw difference is about
    // -254.6 of 256 points; adding the world's width gives 1.4, just right of the centre.
    if (dx < -world / 2) dx += world;
    const gfx::Rect b = bounds();
    const gfx::Point local{b.midX() + dx, b.midY() + (p.y - c.y)};
    return view ? convertPointTo(local, view) : local;
}

device::Coordinate2D MapView::convertPointToCoordinate(gfx::Point point, const View* view) const {
    const gfx::Point local = view ? convertPointFrom(point, view) : point;
    const gfx::Point c = centerWorldPoint();
    const gfx::Rect b = bounds();
    const double world = MapProjection::worldSize(zoom_);
    gfx::Point p{c.x + local.x - b.midX(), c.y + local.y - b.midY()};
    // fmod keeps the sign of its argument, so the world's width is added and the remainder taken
    // again: in a world of 256, -10 becomes 246 and 300 becomes 44. Latitude has no way round and
    // is held at the edge.
    p.x = std::fmod(std::fmod(p.x, world) + world, world);
    p.y = std::clamp(p.y, 0.0, world);
    return MapProjection::unproject(p, zoom_);
}

// ---- Region

void MapView::moveTo(device::Coordinate2D center, double zoom) {
    // All changes of centre and zoom pass through here. Telling the delegate that the region
    // changes is left to the callers, since a gesture makes many moves between one start and one
    // end. The callout follows the annotation views because it hangs on the selected view's frame.
    center.latitude = std::clamp(center.latitude, -MapProjection::kMaxLatitude, MapProjection::kMaxLatitude);
    center_ = center;
    zoom_ = std::clamp(zoom, kMinZoomLevel, kMaxZoomLevel);
    setNeedsDisplay();
    updateAnnotationViews();
    updateCallout();
    updateScale();
}

void MapView::regionWillChange(bool animated) {
    if (delegate_) delegate_->regionWillChangeAnimated(*this, animated);
}

void MapView::regionDidChange(bool animated) {
    if (delegate_) delegate_->regionDidChangeAnimated(*this, animated);
}

// Delivers the outstanding end of an animated move ahead of time, so that the delegate gets it
// before the start of the next one. The handle is cleared first, so a delegate that moves the map
// again does not find it pending.
void MapView::finishPendingMove() {
    if (!pendingDidChange_) return;
    foundation::RunLoop::main().cancel(pendingDidChange_);
    pendingDidChange_ = 0;
    regionDidChange(true);
}

void MapView::setCenterCoordinate(device::Coordinate2D center, bool animated) {
    if (!device::isValidCoordinate(center)) return;
    // A repeated centre is no move and sends no notices.
    if (std::abs(center.latitude - center_.latitude) < 1e-12 &&
        std::abs(center.longitude - center_.longitude) < 1e-12)
        return;
    // Keeps the map alive should the delegate drop its last other reference during a callback.
    auto hold = sharedFromThis();
    finishPendingMove();
    regionWillChange(animated);
    moveTo(center, zoom_);
    if (!animated) {
        regionDidChange(false);
        return;
    }
    std::weak_ptr<View> self = weak_from_this();
    // The new region is in force already; what waits is the closing notice. The weak reference
    // guards the raw this in case the map is gone by then.
    pendingDidChange_ = foundation::RunLoop::main().schedule(kAnimationDuration, [this, self] {
        if (self.expired()) return;
        pendingDidChange_ = 0;
        regionDidChange(true);
    });
}

void MapView::setZoomLevel(double zoom) {
    setZoomLevel(zoom, false);
}

void MapView::setZoomLevel(double zoom, bool animated) {
    // Clamped before the comparison, so asking for more than the maximum while already there does
    // nothing.
    zoom = std::clamp(zoom, kMinZoomLevel, kMaxZoomLevel);
    if (zoom == zoom_) return;
    auto hold = sharedFromThis();
    finishPendingMove();
    regionWillChange(animated);
    moveTo(center_, zoom);
    if (!animated) {
        regionDidChange(false);
        return;
    }
    std::weak_ptr<View> self = weak_from_this();
    // As in setCenterCoordinate, the closing notice follows after the animation time, and a
    // further move brings it forward.
    pendingDidChange_ = foundation::RunLoop::main().schedule(kAnimationDuration, [this, self] {
        if (self.expired()) return;
        pendingDidChange_ = 0;
        regionDidChange(true);
    });
}

void MapView::setMapType(MapType type) {
    if (type == type_) return;
    type_ = type;
    setBackgroundColor(isSatellite(type) ? gfx::Color::hex(0x445238) : gfx::Color::hex(0xF3F0E8));
    // Switches the scale bar's ink to suit the new ground.
    updateScale();
    setNeedsDisplay();
}

// ---- User location

void MapView::setShowsUserLocation(bool on) {
    if (on == showsUserLocation_) return;
    showsUserLocation_ = on;
    // The manager is created on first use and then kept, stopped while the position is not shown.
    if (on && !locationManager_) {
        locationManager_ = std::make_unique<device::LocationManager>();
        locationManager_->setDelegate(this);
    }
    if (!on) {
        // Deselected while its view is still registered, so that the delegate hears of it.
        if (selected_ == userLocation_) deselectAnnotation(userLocation_, false);
        userLocation_->setLocation(std::nullopt);
        // With the flag off, updateAnnotationViews passes over this mark and would not retire its
        // view, so it is done here.
        if (views_.count(userLocation_.get())) retireView(userLocation_.get());
    }
    updateLocating();
}

bool MapView::isUserLocationVisible() const {
    if (!showsUserLocation_ || !userLocation_->location()) return false;
    return bounds().contains(convertCoordinateToPoint(userLocation_->coordinate()));
}

void MapView::updateLocating() {
    // Positioning runs while it is both wanted and on screen; whichever condition changes, this is
    // called to settle it again.
    const bool run = showsUserLocation_ && appeared_;
    if (locationManager_) {
        if (run)
            locationManager_->startUpdatingLocation();
        else
            locationManager_->stopUpdatingLocation();
    }
    userLocation_->setUpdating(run);
}

void MapView::viewWillAppear() {
    appeared_ = true;
    updateLocating();
}

void MapView::viewWillDisappear() {
    appeared_ = false;
    updateLocating();
}

void MapView::didUpdateToLocation(device::LocationManager&, const device::Location& newLocation,
                                  const std::optional<device::Location>&) {
    auto hold = sharedFromThis();
    userLocation_->setLocation(newLocation);
    // The first fix creates the position's view and later ones move it. The map's centre stays
    // where it is.
    updateAnnotationViews();
    if (delegate_) delegate_->didUpdateUserLocation(*this, *userLocation_);
}

void MapView::didFailWithError(device::LocationManager&, const device::LocationError& error) {
    auto hold = sharedFromThis();
    if (delegate_) delegate_->didFailToLocateUser(*this, error);
}

// ---- Marks

void MapView::addAnnotation(std::shared_ptr<MapAnnotation> annotation) {
    addAnnotations({std::move(annotation)});
}

void MapView::addAnnotations(const std::vector<std::shared_ptr<MapAnnotation>>& annotations) {
    bool added = false;
    for (const auto& a : annotations) {
        // Null, the map's own position and marks already present are passed over, including
        // repeats within the same list.
        if (!a || a == userLocation_ || std::find(annotations_.begin(), annotations_.end(), a) != annotations_.end())
            continue;
        annotations_.push_back(a);
        added = true;
    }
    // One update serves the whole batch.
    if (added) updateAnnotationViews();
}

void MapView::removeAnnotation(const std::shared_ptr<MapAnnotation>& annotation) {
    removeAnnotations({annotation});
}

void MapView::removeAnnotations(const std::vector<std::shared_ptr<MapAnnotation>>& annotations) {
    // A copy: the caller may hand in annotations() itself.
    const std::vector<std::shared_ptr<MapAnnotation>> going = annotations;
    for (const auto& a : going) {
        auto it = std::find(annotations_.begin(), annotations_.end(), a);
        if (it == annotations_.end()) continue;
        // Deselecting comes before the removal, while the mark's view can still be found and
        // handed to the delegate.
        if (selected_ == a) deselectAnnotation(a, false);
        // The delegate may have changed the list meanwhile.
        it = std::find(annotations_.begin(), annotations_.end(), a);
        if (it == annotations_.end()) continue;
        annotations_.erase(it);
        // Views are keyed by the raw address; the copied list keeps the mark alive until its view
        // is retired.
        if (views_.count(a.get())) retireView(a.get());
    }
}

MapAnnotationView* MapView::viewForAnnotation(const MapAnnotation* annotation) const {
    // Null for a mark without a view, as when it lies out of sight. The map keeps ownership of the
    // result.
    auto it = views_.find(annotation);
    return it == views_.end() ? nullptr : it->second.get();
}

std::shared_ptr<MapAnnotationView> MapView::dequeueReusableAnnotationViewWithIdentifier(
    const std::string& identifier) {
    auto it = reusable_.find(identifier);
    if (it == reusable_.end() || it->second.empty()) return nullptr;
    // Ownership passes to the caller and the view leaves the pool, so it cannot be handed out
    // twice.
    auto view = std::move(it->second.back());
    it->second.pop_back();
    return view;
}

std::shared_ptr<MapAnnotationView> MapView::makeView(const std::shared_ptr<MapAnnotation>& annotation) {
    std::shared_ptr<MapAnnotationView> view;
    // The delegate has the first say. Without a view from it, the position gets the dot and other
    // marks the default pin, each from its pool if one is waiting.
    if (delegate_) view = delegate_->viewForAnnotation(*this, annotation);
    if (!view && annotation == userLocation_) {
        view = dequeueReusableAnnotationViewWithIdentifier(MapUserLocationView::kReuseIdentifier);
        if (!view) view = View::create<MapUserLocationView>(annotation);
    }
    if (!view) {
        view = dequeueReusableAnnotationViewWithIdentifier(kDefaultPinIdentifier);
        if (!view) view = View::create<MapPinAnnotationView>(annotation, kDefaultPinIdentifier);
    }
    // Needed on every path, as pooled views had their mark cleared when they were retired.
    view->setAnnotation(annotation);
    return view;
}

void MapView::retireView(const MapAnnotation* annotation) {
    auto it = views_.find(annotation);
    if (it == views_.end()) return;
    // Moved out before the entry is erased, which keeps the view alive for the steps below.
    auto view = std::move(it->second);
    views_.erase(it);
    view->removeFromSuperview();
    // Without an identifier nobody could ask for the view again, so it is let go.
    if (view->reuseIdentifier().empty()) return;
    view->prepareForReuse();
    view->setAnnotation(nullptr);
    auto& pool = reusable_[view->reuseIdentifier()];
    // Beyond 32 waiting views of one kind, the surplus is released.
    if (pool.size() < kMaxReusable) pool.push_back(std::move(view));
}

void MapView::placeView(MapAnnotationView& view, const MapAnnotation& annotation) const {
    const gfx::Point p = convertCoordinateToPoint(annotation.coordinate());
    const gfx::Point offset = view.centerOffset();
    view.setCenter({p.x + offset.x, p.y + offset.y});
}

// Brings the views into line with the marks and the visible region: retires those out of sight,
// creates those now in sight and moves the rest. The margin around the bounds gives a mark its
// view a little before it scrolls in.
void MapView::updateAnnotationViews() {
    const gfx::Rect sight = bounds().insetBy(-kSightMargin, -kSightMargin);
    // A snapshot, since making a view calls the delegate, which may add or remove marks during the
    // loop.
    std::vector<std::shared_ptr<MapAnnotation>> all;
    if (showsUserLocation_ && userLocation_->location()) all.push_back(userLocation_);
    all.insert(all.end(), annotations_.begin(), annotations_.end());
    for (const auto& a : all) {
        // The selected mark keeps its view wherever it lies, so its selection state and callout
        // survive panning away.
        const bool inSight = a == selected_ || sight.contains(convertCoordinateToPoint(a->coordinate()));
        auto it = views_.find(a.get());
        if (!inSight) {
            if (it != views_.end()) retireView(a.get());
            continue;
        }
        if (it == views_.end()) {
            auto view = makeView(a);
            // The delegate may have changed the marks meanwhile.
            if (a != userLocation_ && std::find(annotations_.begin(), annotations_.end(), a) == annotations_.end())
                continue;
            views_[a.get()] = view;
            if (a == userLocation_)
                layer_->insertSubview(view, 0);
            else
                layer_->addSubview(view);
            // Placed before didAddToMap, so that hook finds the view at its final position.
            placeView(*view, *a);
            view->didAddToMap();
            continue;
        }
        placeView(*it->second, *a);
    }
}

// ---- Selection

void MapView::selectAnnotation(const std::shared_ptr<MapAnnotation>& annotation, bool animated) {
    if (!annotation || annotation == selected_) return;
    // The position can be selected while it is shown and has a fix; other marks must have been
    // added first.
    const bool known = annotation == userLocation_
                           ? showsUserLocation_ && userLocation_->location().has_value()
                           : std::find(annotations_.begin(), annotations_.end(), annotation) != annotations_.end();
    if (!known) return;
    auto hold = sharedFromThis();
    // The delegate thus hears of the old mark's deselection before the new one's selection.
    if (selected_) deselectAnnotation(selected_, animated);
    // Set before the update, which then makes a view even for a mark out of sight.
    selected_ = annotation;
    updateAnnotationViews();
    auto it = views_.find(annotation.get());
    if (it == views_.end()) {
        // No view came about, for instance because the delegate removed the mark while its view
        // was being made, so the selection is taken back.
        selected_.reset();
        return;
    }
    auto view = it->second;
    view->setSelected(true, animated);
    layer_->bringSubviewToFront(view.get());
    updateCallout();
    if (delegate_) delegate_->didSelectAnnotationView(*this, *view);
}

void MapView::deselectAnnotation(const std::shared_ptr<MapAnnotation>& given, bool animated) {
    // A copy: the caller may hand in selected_ itself, which is cleared here.
    const std::shared_ptr<MapAnnotation> annotation = given;
    if (!annotation || annotation != selected_) return;
    auto hold = sharedFromThis();
    // Cleared before the calls below, so that updateCallout takes the callout down and a nested
    // call for the same mark returns at once.
    selected_.reset();
    std::shared_ptr<MapAnnotationView> view;
    if (auto it = views_.find(annotation.get()); it != views_.end()) view = it->second;
    if (view) view->setSelected(false, animated);
    updateCallout();
    if (view && delegate_) delegate_->didDeselectAnnotationView(*this, *view);
    // Last, because a mark out of sight loses its view now that it is no longer selected, and the
    // delegate was still to be given that view.
    updateAnnotationViews();
}

std::vector<std::shared_ptr<MapAnnotation>> MapView::selectedAnnotations() const {
    if (!selected_) return {};
    return {selected_};
}

MapCalloutView* MapView::calloutView() const {
    // The callout object is kept after it is taken down; having a superview is what tells whether
    // it shows.
    return callout_ && callout_->superview() ? callout_.get() : nullptr;
}

void MapView::updateCallout() {
    MapAnnotationView* view = selected_ ? viewForAnnotation(selected_.get()) : nullptr;
    // A callout needs a selected mark with a view that allows it and a title; a subtitle alone is
    // not enough.
    if (!view || !view->canShowCallout() || selected_->title().empty()) {
        if (callout_) callout_->removeFromSuperview();
        return;
    }
    if (!callout_) {
        callout_ = View::create<MapCalloutView>();
        // Keeps it above the annotation views in the same layer, even when one is brought to the
        // front later.
        callout_->layer().setZPosition(2);
    }
    if (callout_->superview() != layer_.get()) layer_->addSubview(callout_);
    callout_->setTexts(selected_->title(), selected_->subtitle());
    const gfx::Rect f = view->frame();
    const gfx::Point offset = view->calloutOffset();
    // The tip goes to the middle of the view's top edge, moved by calloutOffset. On a map 320
    // points wide the callout may take up to 300.
    callout_->placeTip({f.midX() + offset.x, f.minY() + offset.y}, bounds().width() - 20);
}

void MapView::updateScale() {
    // Ground resolution depends on latitude as well as zoom, so moving north or south can change
    // the bar too.
    scaleBar_->setMetersPerPoint(MapProjection::metersPerPoint(center_.latitude, zoom_));
    scaleBar_->setDark(isSatellite(type_));
}

// ---- View

void MapView::setFrame(const gfx::Rect& frame) {
    View::setFrame(frame);
    // A new size changes both which marks are in sight and where they fall, which layoutSubviews
    // works out afresh.
    setNeedsLayout();
}

void MapView::setBounds(const gfx::Rect& bounds) {
    View::setBounds(bounds);
    setNeedsLayout();
}

void MapView::layoutSubviews() {
    const gfx::Rect b = bounds();
    layer_->setFrame(b);
    // Four points wider than the longest bar, to leave room for line ends and halo. On a map 320
    // wide it spans x = 228 to 312.
    scaleBar_->setFrame({b.maxX() - MapScaleBar::kMaxBarWidth - 12, b.maxY() - 30, MapScaleBar::kMaxBarWidth + 4, 24});
    updateAnnotationViews();
    updateCallout();
}

void MapView::drawRect(gfx::Context& context, const gfx::Rect& rect) {
    MapBackground::draw(context, bounds(), centerWorldPoint(), zoom_, type_);
}

// ---- Touches

std::vector<const Touch*> MapView::mapTouches(const Event& event) const {
    std::vector<const Touch*> out;
    for (const auto& t : event.allTouches()) {
        View* v = t->view();
        // Touches that began on a subview count as well, so a pan or pinch may start on a mark.
        if (v && (v == this || v->isDescendantOfView(this)) && isActive(*t)) out.push_back(t.get());
    }
    return out;
}

MapAnnotationView* MapView::annotationViewOf(const Touch& touch, bool& foreign) const {
    foreign = false;
    for (View* v = touch.view(); v && v != this; v = v->superview())
        if (auto* view = dynamic_cast<MapAnnotationView*>(v)) return view;
    // Foreign means a touch on something that is neither a mark's view, the map nor its layer,
    // such as the callout.
    foreign = touch.view() != this && touch.view() != layer_.get();
    return nullptr;
}

void MapView::tapped(const Touch& touch) {
    bool foreign = false;
    MapAnnotationView* view = annotationViewOf(touch, foreign);
    if (foreign) return;
    if (view) {
        if (view->isEnabled() && view->annotation()) selectAnnotation(view->annotation(), true);
        return;
    }
    if (touch.tapCount() >= 2 && zoomEnabled_) {
        // Goes to the next whole level: from 12.4 to 13, from 13 to 14.
        setZoomLevel(std::floor(zoom_) + 1, true);
        return;
    }
    if (selected_) deselectAnnotation(selected_, true);
}

void MapView::touchesBegan(const TouchSet& touches, const Event& event) {
    const auto active = mapTouches(event);
    // A touch that began on a mark's view arrives through the mark: the same
    // event may come here twice.
    if (gesture_.kind == Gesture::Kind::Pinch) return;
    if (active.size() >= 2) {
        if (!zoomEnabled_) {
            // With zooming off, a second finger still spoils the tap that the first might have
            // become.
            gesture_.moved = true;
            return;
        }
        // A pan has already announced its change, so turning it into a pinch continues the same
        // one.
        if (gesture_.kind != Gesture::Kind::Pan) regionWillChange(false);
        const gfx::Point a = active[0]->locationInView(this), b = active[1]->locationInView(this);
        gesture_.kind = Gesture::Kind::Pinch;
        gesture_.touches = {active[0], active[1]};
        // At least 1, since the pinch divides by it.
        gesture_.startDistance = std::max(1.0, distance(a, b));
        gesture_.startZoom = zoom_;
        // The place on earth between the fingers, which the pinch keeps under their midpoint.
        gesture_.anchor = convertPointToCoordinate({(a.x + b.x) / 2, (a.y + b.y) / 2});
        gesture_.moved = true;
        return;
    }
    if (gesture_.kind != Gesture::Kind::None || active.empty()) return;
    gesture_.kind = Gesture::Kind::Pending;
    gesture_.touches = {active[0]};
    gesture_.start = active[0]->locationInView(this);
    gesture_.startCenterWorld = centerWorldPoint();
    gesture_.moved = false;
}

void MapView::touchesMoved(const TouchSet& touches, const Event& event) {
    if (gesture_.kind == Gesture::Kind::Pinch) {
        const auto active = mapTouches(event);
        if (active.size() < 2) return;
        const gfx::Point a = active[0]->locationInView(this), b = active[1]->locationInView(this);
        // Zoom follows the logarithm of the spread: fingers going from 100 to 200 points apart add
        // one level, back to 50 takes one off from the start.
        const double zoom = std::clamp(gesture_.startZoom + std::log2(std::max(1.0, distance(a, b)) /
                                                                      gesture_.startDistance),
                                       kMinZoomLevel, kMaxZoomLevel);
        // Keep the place first under the fingers' midpoint under it.
        const gfx::Point mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
        const gfx::Point anchor = MapProjection::project(gesture_.anchor, zoom);
        const gfx::Rect bb = bounds();
        // The new centre is the anchor's plane point less the midpoint's distance from the view's
        // middle.
        const gfx::Point centre{anchor.x - (mid.x - bb.midX()), anchor.y - (mid.y - bb.midY())};
        moveTo(MapProjection::unproject(centre, zoom), zoom);
        return;
    }
    if (gesture_.kind != Gesture::Kind::Pending && gesture_.kind != Gesture::Kind::Pan) return;
    const Touch* touch = gesture_.touches.empty() ? nullptr : gesture_.touches.front();
    if (!touch) return;
    const gfx::Point at = touch->locationInView(this);
    const gfx::Point delta{at.x - gesture_.start.x, at.y - gesture_.start.y};
    if (gesture_.kind == Gesture::Kind::Pending) {
        if (std::hypot(delta.x, delta.y) <= kTapSlop) return;
        // Set even when scrolling is off, so that a drag does not end as a tap.
        gesture_.moved = true;
        if (!scrollEnabled_) return;
        gesture_.kind = Gesture::Kind::Pan;
        regionWillChange(false);
    }
    // Reckoned from where the finger started and not from the last move, so rounding does not add
    // up. A finger 30 points to the right moves the centre 30 to the left.
    const gfx::Point world{gesture_.startCenterWorld.x - delta.x, gesture_.startCenterWorld.y - delta.y};
    const double size = MapProjection::worldSize(zoom_);
    moveTo(MapProjection::unproject({std::fmod(std::fmod(world.x, size) + size, size), std::clamp(world.y, 0.0, size)},
                                    zoom_),
           zoom_);
}

void MapView::touchesEnded(const TouchSet& touches, const Event& event) {
    auto hold = sharedFromThis();
    switch (gesture_.kind) {
    case Gesture::Kind::Pinch:
        // The pinch lasts until the last finger lifts. With one finger left, its moves change
        // nothing, so the map does not jump.
        if (!mapTouches(event).empty()) return;
        // Reset before the notice, so that the delegate finds no gesture under way.
        gesture_ = {};
        regionDidChange(false);
        return;
    case Gesture::Kind::Pan:
        gesture_ = {};
        regionDidChange(false);
        return;
    case Gesture::Kind::Pending: {
        const bool moved = gesture_.moved;
        const Touch* touch = gesture_.touches.empty() ? nullptr : gesture_.touches.front();
        gesture_ = {};
        // A tap requires that the finger stayed within the slop and is among those lifted now.
        if (!moved && touch && std::find(touches.begin(), touches.end(), touch) != touches.end()) tapped(*touch);
        return;
    }
    case Gesture::Kind::None:
        return;
    }
}

void MapView::touchesCancelled(const TouchSet& touches, const Event& event) {
    // An announced region change is closed even when cancelled; a pending touch is dropped without
    // becoming a tap.
    const bool changing = gesture_.kind == Gesture::Kind::Pan || gesture_.kind == Gesture::Kind::Pinch;
    gesture_ = {};
    if (changing) regionDidChange(false);
}

} // namespace ui
