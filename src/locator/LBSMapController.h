#pragma once

#include <memory>
#include <string>
#include <vector>

#include "locator/CSPopoverView.h"
#include "locator/IModelDelegate.h"
#include "locator/LBSCityGroup.h"
#include "locator/LBSCityPicker.h"
#include "locator/LBSMarkBubble.h"
#include "locator/LBSNationwide.h"
#include "locator/LBSStockExchange.h"
#include "shell/kpBaseController.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/MapView.h"
#include "ui/TableView.h"

class CitysOfStockExchangeModel;
class NationwideModel;
class NearByModel;
class RegionModel;

// "身边澄屿": the firm's branch offices near the customer, or in a city the
// customer picks, on a map and (after a flip) in a list. A tap on an office
// mark opens the bubble whose phone strip calls the office; a list row
// opens the office alone on a map. Three buttons on the map switch the
// traffic, open the map-type popover and return to the customer's place.
//
// The screen fetches nothing itself: it is bound to the nationwide, nearby
// and city-list models (and, while a city is chosen, to that city's model)
// and draws what they hand it.
class LBSMapController : public kpBaseController,
                         public IModelDelegate,
                         public ui::MapViewDelegate,
                         public CSPopoverViewDelegate,
                         public ui::TableViewDataSource,
                         public ui::TableViewDelegate,
                         public ui::AlertViewDelegate {
public:
    // The right button's tag: the map (200) or the list (201) shows.
    static constexpr int kMapPageTag = 200;
    static constexpr int kListPageTag = 201;
    static constexpr int kNoOfficeAlertTag = 101;
    // The alert that says the offices could not be had; it only closes.
    static constexpr int kFailureAlertTag = 102;
    static constexpr double kZoomLevel = 12;
    static constexpr double kFlipDuration = 0.3;
    static constexpr const char* kNearbyProvince = "身边";
    static constexpr const char* kNearbyCity = "营业部";

    LBSMapController();
    ~LBSMapController() override;

    void viewDidLoad() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void layoutSubviewsForView(DelegatingView& view) override;
    void backButtonTouched() override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) const override;

    void loadData();
    int getMapShowType() const { return isNearby_ ? 2 : 3; }
    void itemButtonTouched(ui::Button* button);
    void clickSetting(ui::Button* sender);
    void clickSelectArea(ui::Button* sender);
    void closeView();
    void loadAnnotationWithArray(const LBSStockExchangeList& offices);
    void loadAreaAnnotationWithArray(const LBSNationwideList& areas);

    // The offices in the order the list shows them: by distance, those of
    // equal distance in the answer's order.
    static LBSStockExchangeList orderedByDistance(const LBSStockExchangeList& offices);

    // ---- IModelDelegate
    void imodelDidFinish(BaseModel& model, const std::any& data) override;
    void imodelWithError(BaseModel& model, const LBSError& error) override;
    // ---- ui::MapViewDelegate
    std::shared_ptr<ui::MapAnnotationView> viewForAnnotation(
        ui::MapView& mapView, const std::shared_ptr<ui::MapAnnotation>& annotation) override;
    void didSelectAnnotationView(ui::MapView& mapView, ui::MapAnnotationView& view) override;
    void didDeselectAnnotationView(ui::MapView& mapView, ui::MapAnnotationView& view) override;
    void regionWillChangeAnimated(ui::MapView& mapView, bool animated) override;
    void regionDidChangeAnimated(ui::MapView& mapView, bool animated) override;
    // ---- CSPopoverViewDelegate
    int countFromPopoverView(CSPopoverView& popover) override;
    gfx::ImagePtr popoverView(CSPopoverView& popover, int index) override;
    int selectedImageFromPopoverView(CSPopoverView& popover) override;
    void popoverViewSetIndex(CSPopoverView& popover, int index) override;
    // ---- Table
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath path) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath path) override;
    // ---- ui::AlertViewDelegate
    void clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;

    // ---- State
    ui::MapView* mapView() const { return mapView_.get(); }
    ui::TableView* tableView() const { return tableView_.get(); }
    ui::View* tableBackgroud() const { return tableBackgroud_.get(); }
    ui::Label* areaLabel() const { return areaLabel_.get(); }
    ui::Button* areaButton() const { return areaButton_.get(); }
    ui::Button* rightItemButton() const { return rightItemButton_.get(); }
    ui::Button* trafficButton() const { return trafficButton_.get(); }
    ui::Button* mapTypeButton() const { return mapTypeButton_.get(); }
    ui::Button* locationButton() const { return locationButton_.get(); }
    CSPopoverView* popoverView() const { return popoverView_.get(); }
    LBSMarkBubble* bubble() const { return bubble_.get(); }
    LBSCityPicker* cityPicker() const { return picker_.get(); }
    int mapShowType() const { return mapShowType_; }
    const std::string& city() const { return city_; }
    const std::string& province() const { return province_; }
    const LBSCityList& citysContent() const { return citysContent_; }
    const LBSStockExchangeList& listContent() const { return listContent_; }
    const LBSNationwideList& areaContent() const { return areaContent_; }
    bool showsMap() const;

private:
    std::shared_ptr<ui::MapView> mapView_;
    bool isNearby_ = false;
    int mapShowType_ = 0;
    std::shared_ptr<ui::View> tableBackgroud_;
    std::shared_ptr<ui::Label> areaLabel_;
    std::shared_ptr<ui::Button> areaButton_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::ImageView> titleBackground_;
    std::shared_ptr<ui::Button> mapTypeButton_;
    std::shared_ptr<ui::Button> trafficButton_;
    std::shared_ptr<ui::Button> locationButton_;
    std::shared_ptr<CSPopoverView> popoverView_;
    std::vector<std::string> mapTypeArray_;
    std::unique_ptr<LBSMarkBubble> bubble_;
    std::shared_ptr<ui::Button> rightItemButton_;
    std::unique_ptr<LBSCityPicker> picker_;
    std::string city_;
    std::string province_;
    // The area button was tapped before the city list came: the picker
    // opens with the list, or the failure is said.
    bool cityListWanted_ = false;
    LBSCityList citysContent_;
    LBSStockExchangeList listContent_;
    LBSNationwideList areaContent_;

    std::shared_ptr<NationwideModel> nationwideModel_;
    std::shared_ptr<NearByModel> nearByModel_;
    std::shared_ptr<CitysOfStockExchangeModel> cityModel_;
    std::shared_ptr<RegionModel> regionModel_;

    void buildListPage();
    void buildMapButtons();
    void unbindModels();
    void setChoice(const std::string& province, const std::string& city);
    bool isCityChoice() const;
    void unbindRegion();
    void flip();
    void showTrafficState();
    void showAlert(const std::string& message, int tag);
    void removeMarks();
    void nearbyAnswer(const std::any& data);
    void regionAnswer(const std::any& data);
    void emptyList();
    std::optional<device::Coordinate2D> knownUserPlace() const;
};
