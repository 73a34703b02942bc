/*
 * Shows one office on a map with a pin and a bubble. viewDidLoad makes the map and the bubble,
 * viewDidAppear centres the map and schedules the pin, and addCoordinate places it. The map then
 * asks viewForAnnotation for the pin's look and reports selections and moves, which are passed on
 * to bubble_. The map, the bubble and the office can each be null, hence the checks.
 */
#include "locator/StockExchangeDetailController.h"

#include "foundation/DelayedCall.h"
#include "gfx/Image.h"
#include "locator/LBSLocationAnnotation.h"
#include "shell/kpTabBarController.h"
#include "ui/MapPinAnnotationView.h"
#include "ui/NavigationController.h"

StockExchangeDetailController::StockExchangeDetailController(std::shared_ptr<LBSStockExchange> exchange)
    : exchage_(std::move(exchange)) {}

StockExchangeDetailController::~StockExchangeDetailController() {
    // The delayed pin call and the map's delegate both refer to this object by plain pointer, so
    // both are cut here. The map may already be gone after viewDidUnload.
    foundation::cancelPreviousPerformRequests(this);
    if (mapView_) mapView_->setDelegate(nullptr);
}

void StockExchangeDetailController::viewDidLoad() {
    kpBaseController::viewDidLoad();
    navigationItem().setRightBarButtonItem(nullptr);
    bubble_ = std::make_unique<LBSMarkBubble>(kReuseIdentifier);
    mapView_ = ui::View::create<ui::MapView>(view()->bounds());
    mapView_->setDelegate(this);
    mapView_->setShowsUserLocation(false);
    mapView_->setZoomLevel(kZoomLevel);
    mapView_->setZoomEnabled(true);
    mapView_->setScrollEnabled(true);
    view()->addSubview(mapView_);
    if (exchage_) setTitle(exchage_->exchageName);
}

void StockExchangeDetailController::viewDidUnload() {
    // Detached before the release, in case something else still holds the map; viewDidLoad builds
    // a new map and bubble.
    if (mapView_) mapView_->setDelegate(nullptr);
    mapView_.reset();
    bubble_.reset();
    kpBaseController::viewDidUnload();
}

void StockExchangeDetailController::layoutSubviewsForView(DelegatingView& root) {
    // A layout pass can come while there is no map.
    if (mapView_) mapView_->setFrame(root.bounds());
}

void StockExchangeDetailController::viewWillAppear(bool animated) {
    kpBaseController::viewWillAppear(animated);
    // The tab bar is touched only if its view is loaded already.
    if (auto* tabs = kpTabBarController::tab(); tabs && tabs->isViewLoaded()) tabs->makeTabBarHidden(true);
    mapView_->viewWillAppear();
    // Set again on each appearance because viewWillDisappear clears it; without this, pins and
    // selections would go unanswered after a return to this screen.
    mapView_->setDelegate(this);
    mapView_->setZoomEnabled(true);
    mapView_->setScrollEnabled(true);
}

void StockExchangeDetailController::viewWillDisappear(bool animated) {
    kpBaseController::viewWillDisappear(animated);
    mapView_->viewWillDisappear();
    mapView_->setDelegate(nullptr);
}

void StockExchangeDetailController::viewDidAppear(bool animated) {
    kpBaseController::viewDidAppear(animated);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(false, animated);
    if (!exchage_) return;
    // Centred without animation before the pin is scheduled, so the pin comes down on a map
    // already in place.
    mapView_->setCenterCoordinate(exchage_->coordinate, false);
    foundation::performAfterDelay(this, "addCoordinate", kPinDelay, [this] { addCoordinate(); });
}

void StockExchangeDetailController::addCoordinate() {
    // viewDidAppear schedules this each time, so a map that already has an annotation is left
    // alone; otherwise a return to the screen would add a second pin. The map may also have been
    // unloaded during the delay.
    if (!exchage_ || !mapView_ || !mapView_->annotations().empty()) return;
    mapView_->addAnnotation(LBSLocationAnnotation::initWithExchage(exchage_));
}

bool StockExchangeDetailController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) const {
    return o == ui::InterfaceOrientation::Portrait;
}

std::shared_ptr<ui::MapAnnotationView> StockExchangeDetailController::viewForAnnotation(
    ui::MapView&, const std::shared_ptr<ui::MapAnnotation>& annotation) {
    // Only office annotations get this pin; for others no view is supplied.
    if (!std::dynamic_pointer_cast<LBSLocationAnnotation>(annotation)) return nullptr;
    auto pin = ui::View::create<ui::MapPinAnnotationView>(annotation, kReuseIdentifier);
    pin->setImage(gfx::Image::named("icon_to_there"));
    pin->setAnimatesDrop(true);
    // The built-in callout stays off because didSelectAnnotationView has the bubble respond to the
    // selection.
    pin->setCanShowCallout(false);
    return pin;
}

void StockExchangeDetailController::didSelectAnnotationView(ui::MapView& map, ui::MapAnnotationView& view) {
    // No bubble exists before viewDidLoad or after viewDidUnload, so map events at such times are
    // dropped.
    if (!bubble_) return;
    bubble_->didSelect(map, view);
}

void StockExchangeDetailController::didDeselectAnnotationView(ui::MapView&, ui::MapAnnotationView& view) {
    if (!bubble_) return;
    bubble_->didDeselect(view);
}

// Paired with regionDidChangeAnimated: the bubble hears of both the start and the end of a map
// move, whether animated or not.
void StockExchangeDetailController::regionWillChangeAnimated(ui::MapView&, bool) {
    if (!bubble_) return;
    bubble_->regionWillChange();
}

void StockExchangeDetailController::regionDidChangeAnimated(ui::MapView&, bool) {
    if (!bubble_) return;
    bubble_->regionDidChange();
}
