/*
 * Declares a map screen controller for one LBSStockExchange, which it holds by shared pointer so
 * the record lives at least as long as the screen does. The class is also a ui::MapViewDelegate,
 * so requests for a pin's view, pin taps and region changes can be handled by the object that
 * holds the map, the office and the bubble.
 */
#pragma once

#include <memory>

#include "locator/LBSMarkBubble.h"
#include "locator/LBSStockExchange.h"
#include "shell/kpBaseController.h"
#include "ui/MapView.h"

// One branch office as a pin on a close-up map, titled with its name; a tap
// on the pin opens the bubble with the office's name, address and phone.
class StockExchangeDetailController : public kpBaseController, public ui::MapViewDelegate {
public:
    static constexpr const char* kReuseIdentifier = "LBSLocationDetailAnnotation";
    static constexpr double kZoomLevel = 19;
    static constexpr double kPinDelay = 0.1;

    explicit StockExchangeDetailController(std::shared_ptr<LBSStockExchange> exchange);
    // The pointer is moved all the way into the new object, so no extra reference to the office is
    // left behind, and the controller is owned by a shared_ptr from the start.
    static std::shared_ptr<StockExchangeDetailController> initWithExchange(std::shared_ptr<LBSStockExchange> exchange) {
        return std::make_shared<StockExchangeDetailController>(std::move(exchange));
    }
    ~StockExchangeDetailController() override;

    void viewDidLoad() override;
    void viewDidUnload() override;
    void layoutSubviewsForView(DelegatingView& view) override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidAppear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) const override;
    // Adds the office's pin once.
    void addCoordinate();

    // ui::MapViewDelegate
    std::shared_ptr<ui::MapAnnotationView> viewForAnnotation(
        ui::MapView& mapView, const std::shared_ptr<ui::MapAnnotation>& annotation) override;
    void didSelectAnnotationView(ui::MapView& mapView, ui::MapAnnotationView& view) override;
    void didDeselectAnnotationView(ui::MapView& mapView, ui::MapAnnotationView& view) override;
    void regionWillChangeAnimated(ui::MapView& mapView, bool animated) override;
    void regionDidChangeAnimated(ui::MapView& mapView, bool animated) override;

    // The raw pointers here and in bubble() are borrowed: null while the member is empty, and not
    // to be kept beyond the controller or a replacement of the member.
    ui::MapView* mapView() const { return mapView_.get(); }
    const std::shared_ptr<LBSStockExchange>& exchage() const { return exchage_; }
    LBSMarkBubble* bubble() const { return bubble_.get(); }

private:
    std::shared_ptr<ui::MapView> mapView_;
    std::shared_ptr<LBSStockExchange> exchage_;
    std::unique_ptr<LBSMarkBubble> bubble_;
};
