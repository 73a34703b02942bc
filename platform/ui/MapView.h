#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/LocationManager.h"
#include "ui/MapAnnotation.h"
#include "ui/MapAnnotationView.h"
#include "ui/MapType.h"
#include "ui/View.h"

namespace ui {

class MapCalloutView;
class MapScaleBar;
class MapView;

// Told of a map's marks, selection, region and user location. Only the
// members a delegate overrides do anything. Not owned: the owner clears it
// (setDelegate(nullptr)) before it goes away.
class MapViewDelegate {
public:
    virtual ~MapViewDelegate() = default;
    // The view for a mark coming into sight; null for the map's default (a
    // pin, or the blue dot of the user location).
    virtual std::shared_ptr<MapAnnotationView> viewForAnnotation(MapView& mapView,
                                                                 const std::shared_ptr<MapAnnotation>& annotation) {
        return nullptr;
    }
    virtual void didSelectAnnotationView(MapView& mapView, MapAnnotationView& view) {}
    virtual void didDeselectAnnotationView(MapView& mapView, MapAnnotationView& view) {}
    virtual void regionWillChangeAnimated(MapView& mapView, bool animated) {}
    virtual void regionDidChangeAnimated(MapView& mapView, bool animated) {}
    virtual void didUpdateUserLocation(MapView& mapView, const MapUserLocation& userLocation) {}
    virtual void didFailToLocateUser(MapView& mapView, const device::LocationError& error) {}
};

// A map drawn on the Web-Mercator plane (see MapProjection): a generated
// ground per map type (MapBackground), a scale, marks with their views and
// callouts, and the device's position when asked to show it.
//
// A finger drags the map (when scrolling is on), two fingers pinch its zoom
// and a double tap zooms in (when zooming is on); a tap on a mark's view
// selects it, a tap on the bare map clears the selection. Programmatic
// moves report regionWillChange at once and regionDidChange at once (no
// animation) or after kAnimationDuration on the run loop (animated); a drag
// or pinch reports them at its start and end.
//
// Views exist only for marks in sight (and the selected one); a view that
// leaves the sight is kept under its reuse identifier and handed out again
// by dequeueReusableAnnotationViewWithIdentifier.
class MapView : public View, private device::LocationManagerDelegate {
public:
    static constexpr double kMinZoomLevel = 3;
    static constexpr double kMaxZoomLevel = 19;
    static constexpr double kAnimationDuration = 0.3;
    // How far beyond the edges a mark keeps its view.
    static constexpr double kSightMargin = 60;

    explicit MapView(const gfx::Rect& frame = {});
    ~MapView() override;

    MapViewDelegate* delegate() const { return delegate_; }
    void setDelegate(MapViewDelegate* delegate) { delegate_ = delegate; }

    // ---- Region
    device::Coordinate2D centerCoordinate() const { return center_; }
    void setCenterCoordinate(device::Coordinate2D center, bool animated = false);
    double zoomLevel() const { return zoom_; }
    // Held between kMinZoomLevel and kMaxZoomLevel.
    void setZoomLevel(double zoom);
    void setZoomLevel(double zoom, bool animated);
    bool isZoomEnabled() const { return zoomEnabled_; }
    void setZoomEnabled(bool on) { zoomEnabled_ = on; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool on) { scrollEnabled_ = on; }
    MapType mapType() const { return type_; }
    void setMapType(MapType type);

    // Point in view's coordinates (this map's when null) of a coordinate,
    // and back.
    gfx::Point convertCoordinateToPoint(device::Coordinate2D coordinate, const View* view = nullptr) const;
    device::Coordinate2D convertPointToCoordinate(gfx::Point point, const View* view = nullptr) const;

    // ---- User location
    bool showsUserLocation() const { return showsUserLocation_; }
    void setShowsUserLocation(bool on);
    const MapUserLocation& userLocation() const { return *userLocation_; }
    const std::shared_ptr<MapUserLocation>& userLocationAnnotation() const { return userLocation_; }
    // Shown, fixed and inside the map's bounds.
    bool isUserLocationVisible() const;

    // ---- Marks (the user location is not among them)
    void addAnnotation(std::shared_ptr<MapAnnotation> annotation);
    void addAnnotations(const std::vector<std::shared_ptr<MapAnnotation>>& annotations);
    void removeAnnotation(const std::shared_ptr<MapAnnotation>& annotation);
    void removeAnnotations(const std::vector<std::shared_ptr<MapAnnotation>>& annotations);
    // In the order added.
    const std::vector<std::shared_ptr<MapAnnotation>>& annotations() const { return annotations_; }
    // The view of a mark in sight, or null.
    MapAnnotationView* viewForAnnotation(const MapAnnotation* annotation) const;
    std::shared_ptr<MapAnnotationView> dequeueReusableAnnotationViewWithIdentifier(const std::string& identifier);
    // The view that carries the marks' views (callers may add their own
    // views to it, above or among the marks).
    View& annotationLayer() const { return *layer_; }

    // ---- Selection (one mark at a time)
    void selectAnnotation(const std::shared_ptr<MapAnnotation>& annotation, bool animated);
    void deselectAnnotation(const std::shared_ptr<MapAnnotation>& annotation, bool animated);
    std::vector<std::shared_ptr<MapAnnotation>> selectedAnnotations() const;
    // The map's own callout while one shows, else null.
    MapCalloutView* calloutView() const;

    // ---- Appearance hooks of the screen that shows the map: locating runs
    // while the map shows the user location and is not hidden by them.
    void viewWillAppear();
    void viewWillDisappear();

    // ---- View
    void layoutSubviews() override;
    void setFrame(const gfx::Rect& frame) override;
    void setBounds(const gfx::Rect& bounds) override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

    // The centre's point on the plane at the current zoom.
    gfx::Point centerWorldPoint() const;

private:
    MapViewDelegate* delegate_ = nullptr;
    device::Coordinate2D center_{39.915, 116.404};
    double zoom_ = 12;
    MapType type_ = MapType::Standard;
    bool zoomEnabled_ = true;
    bool scrollEnabled_ = true;
    bool showsUserLocation_ = false;
    bool appeared_ = true;
    std::shared_ptr<MapUserLocation> userLocation_;
    std::unique_ptr<device::LocationManager> locationManager_;

    std::shared_ptr<View> layer_;
    std::shared_ptr<MapScaleBar> scaleBar_;
    std::shared_ptr<MapCalloutView> callout_;
    std::vector<std::shared_ptr<MapAnnotation>> annotations_;
    std::map<const MapAnnotation*, std::shared_ptr<MapAnnotationView>> views_;
    std::map<std::string, std::vector<std::shared_ptr<MapAnnotationView>>> reusable_;
    std::shared_ptr<MapAnnotation> selected_;

    // A programmatic animated move whose end is still to be reported.
    std::uint64_t pendingDidChange_ = 0;

    // The gesture in progress.
    struct Gesture {
        enum class Kind { None, Pending, Pan, Pinch } kind = Kind::None;
        std::vector<const Touch*> touches;
        gfx::Point start;
        gfx::Point startCenterWorld;
        double startZoom = 0;
        double startDistance = 0;
        device::Coordinate2D anchor;
        bool moved = false;
    } gesture_;

    void regionWillChange(bool animated);
    void regionDidChange(bool animated);
    void finishPendingMove();
    void moveTo(device::Coordinate2D center, double zoom);
    void updateAnnotationViews();
    void placeView(MapAnnotationView& view, const MapAnnotation& annotation) const;
    std::shared_ptr<MapAnnotationView> makeView(const std::shared_ptr<MapAnnotation>& annotation);
    void retireView(const MapAnnotation* annotation);
    void updateCallout();
    void updateScale();
    void updateLocating();
    MapAnnotationView* annotationViewOf(const Touch& touch, bool& foreign) const;
    void tapped(const Touch& touch);
    std::vector<const Touch*> mapTouches(const Event& event) const;

    // device::LocationManagerDelegate
    void didUpdateToLocation(device::LocationManager& manager, const device::Location& newLocation,
                             const std::optional<device::Location>& oldLocation) override;
    void didFailWithError(device::LocationManager& manager, const device::LocationError& error) override;
};

} // namespace ui
