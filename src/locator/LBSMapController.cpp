/*
 * Runs the branch-office screen: a map page and a list page, with flip swapping one for the other.
 * Three models made at load and one made per chosen city answer through imodelDidFinish and
 * imodelWithError, which tell them apart by address. Office answers end in listContent_, from
 * which both the marks and the rows are drawn. province_ and city_ hold the current choice and
 * decide whether a nearby answer is still wanted. Views and models are given the screen as a plain
 * pointer, so delegates and bindings are cleared before the screen goes.
 */
#include "locator/LBSMapController.h"

#include <utility>

#include "foundation/Format.h"
#include "gfx/Image.h"
#include "locator/CitysOfStockExchangeModel.h"
#include "locator/LBSDataCenter.h"
#include "locator/LBSError.h"
#include "locator/LBSAnnotationImage.h"
#include "locator/LBSLocationAnnotation.h"
#include "locator/LBSNationwideAnnotation.h"
#include "locator/NationwideModel.h"
#include "locator/NearByModel.h"
#include "locator/RegionModel.h"
#include "locator/StockExchangeCell.h"
#include "locator/StockExchangeDetailController.h"
#include "net/HttpClient.h"
#include "shell/kpTabBarController.h"
#include "ui/Animation.h"
#include "ui/BarButtonItem.h"
#include "ui/MapPinAnnotationView.h"
#include "ui/NavigationController.h"

namespace {

// What a model still waits for is let go once the screen no longer wants
// its answer and no other responder is bound to it: the ask leaves the
// request queue and its transfer ends.
template <class Model>
void letGoOfAsks(Model& model, const IModelDelegate* screen) {
    // One binding to another responder is enough to keep the asks, since ending them would cost
    // that responder its answer. A model without bindings passes the loop, so unbindRegion can
    // unbind the screen first.
    for (const auto& binding : model.bindings())
        if (binding.responder() != screen) return;
    LBSDataCenter::defaultCenter().unbindDelegateFromAll(&model);
}

constexpr const char* kNoOfficeNearby = "您周边没有营业部，选择“确定”，进入地区界面。";
constexpr const char* kLocationOff = "您已经关闭定位，请选择“确定”，进入地区界面。";
constexpr const char* kListTooLarge = "营业部列表过大，无法显示。";
constexpr const char* kOffline = "网络不可用，无法查询营业部，请检查网络后重试。";
constexpr const char* kQueryFailed = "查询营业部失败，请稍后重试。";

// What the customer is told when the offices of the current choice could
// not be had.
const char* failureText(const LBSError& error) {
    // Domain and code are compared together because a code alone is ambiguous: 0 under
    // kLBSOSStatusErrorDomain means offline, while a map service status such as 2 in that same
    // domain falls through to the general text.
    if (error.domain == kLBSURLErrorDomain && error.code == net::HttpErrorDataLengthExceedsMaximum)
        return kListTooLarge;
    if (error.domain == kLBSOSStatusErrorDomain && error.code == kLBSOfflineCode) return kOffline;
    return kQueryFailed;
}

std::shared_ptr<ui::Button> mapButton(const char* image) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    auto background = gfx::Image::named("icon_main_button_bg.png");
    // A missing background picture must not leave a button of no size, so 60 by 40 stands in.
    const gfx::Size size = background ? background->size() : gfx::Size{60, 40};
    button->setFrame({0, 0, size.width, size.height});
    button->setBackgroundImage(background, ui::ControlState::Normal);
    button->setImage(gfx::Image::named(image), ui::ControlState::Normal);
    return button;
}

} // namespace

LBSMapController::LBSMapController() {
    setTitle("身边澄屿");
}

// The views were given a plain pointer to this screen, so it is taken back before the members go.
// Each view is tested first because viewDidUnload may already have dropped it.
LBSMapController::~LBSMapController() {
    unbindModels();
    if (mapView_) mapView_->setDelegate(nullptr);
    if (tableView_) {
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
    if (popoverView_) {
        popoverView_->setDelegate(nullptr);
        popoverView_->dismissPopover();
    }
}

// ---- Building

void LBSMapController::viewDidLoad() {
    kpBaseController::viewDidLoad();
    setTitle("身边澄屿");
    ui::View& root = *view();

    // The map/list switch replaces the search button.
    auto background = gfx::Image::named("blackbutton.png");
    const gfx::Size itemSize = background ? background->size() : gfx::Size{50, 30};
    rightItemButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    rightItemButton_->setFrame({0, 0, itemSize.width, itemSize.height});
    rightItemButton_->setBackgroundImage(background, ui::ControlState::Normal);
    rightItemButton_->titleLabel().setFont(gfx::Font::boldSystem(14));
    rightItemButton_->setTitle("列表", ui::ControlState::Normal);
    // The tag is the record of which page is showing: showsMap compares it and flip changes it, so
    // it has to change together with the page.
    rightItemButton_->setTag(kMapPageTag);
    rightItemButton_->addTarget(this, &LBSMapController::itemButtonTouched, ui::ControlEvents::TouchUpInside);
    auto holder = ui::View::create(gfx::Rect{0, 0, itemSize.width, itemSize.height});
    holder->setBackgroundColor(std::nullopt);
    holder->addSubview(rightItemButton_);
    navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(holder));

    // Made before the map gets its delegate, because the selection and region calls pass on to the
    // bubble and are dropped while there is none.
    bubble_ = std::make_unique<LBSMarkBubble>(LBSLocationAnnotation::kReuseIdentifier);
    mapView_ = ui::View::create<ui::MapView>(root.bounds());
    mapView_->setDelegate(this);
    mapView_->setShowsUserLocation(true);
    mapView_->setZoomLevel(kZoomLevel);
    root.addSubview(mapView_);

    buildListPage();
    buildMapButtons();

    mapShowType_ = 0;
    listContent_.clear();
    areaContent_.clear();
    citysContent_.clear();
    setChoice(kNearbyProvince, kNearbyCity);

    popoverView_ = ui::View::create<CSPopoverView>();
    popoverView_->setDelegate(this);
    mapTypeArray_ = {"map_setting_view_btn_normal.png", "map_setting_view_btn_satellite.png"};
    isNearby_ = true;
    picker_ = std::make_unique<LBSCityPicker>([this] { closeView(); });
    // The picker keeps the address of citysContent_, so a list that arrives later reaches the
    // wheels without another call. The member therefore has to be changed in place.
    picker_->setCitysContent(&citysContent_);

    nationwideModel_ = BaseModel::model<NationwideModel>();
    nearByModel_ = BaseModel::model<NearByModel>();
    cityModel_ = BaseModel::model<CitysOfStockExchangeModel>();
    // All three models are bound before anything is asked, so an answer that comes at once is not
    // lost. Only the city list is asked for here; the offices wait for loadData, once the screen
    // has appeared.
    nationwideModel_->bind(this);
    nearByModel_->bind(this);
    cityModel_->bind(this);
    cityModel_->requestData();
}

// Builds the list page without adding it to the screen's view; flip does that when the customer
// first switches over. The table starts 40 points down to leave room for the bar with the area
// label and button.
void LBSMapController::buildListPage() {
    const gfx::Rect b = view()->bounds();
    tableBackgroud_ = ui::View::create(b);
    tableBackgroud_->setBackgroundColor(gfx::Color::whiteColor());
    tableView_ = ui::View::create<ui::TableView>(gfx::Rect{0, 40, b.width(), b.height() - 40},
                                                 ui::TableViewStyle::Plain);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    tableBackgroud_->addSubview(tableView_);

    auto barImage = gfx::Image::named("icon_tabletitle_backgournd");
    const double barHeight = barImage ? barImage->size().height : 40;
    titleBackground_ = ui::View::create<ui::ImageView>(barImage ? barImage->stretchable(barImage->size().width / 2, 0)
                                                                : nullptr);
    titleBackground_->setFrame({0, 0, b.width(), barHeight});
    tableBackgroud_->addSubview(titleBackground_);

    areaLabel_ = ui::View::create<ui::Label>(gfx::Rect{10, 0, b.width() - 20, 40});
    areaLabel_->setText(foundation::format("%@%@", kNearbyProvince, kNearbyCity));
    areaLabel_->setTextColor(gfx::Color::whiteColor());
    areaLabel_->setFont(gfx::Font::system(16));
    areaLabel_->setBackgroundColor(gfx::Color::clear());
    tableBackgroud_->addSubview(areaLabel_);

    areaButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    auto more = gfx::Image::named("icon_morearea_button");
    const gfx::Size size = more ? more->size() : gfx::Size{30, 30};
    areaButton_->setImage(more, ui::ControlState::Normal);
    areaButton_->setImage(more, ui::ControlState::Highlighted);
    // Right-aligned with a margin of 10 and centred in the bar: a width of 320, a 30 by 30 picture
    // and a bar of 40 give x 280 and y 5.
    areaButton_->setFrame({b.width() - 10 - size.width, (barHeight - size.height) / 2, size.width, size.height});
    areaButton_->addTarget(this, &LBSMapController::clickSelectArea, ui::ControlEvents::TouchUpInside);
    tableBackgroud_->addSubview(areaButton_);
}

void LBSMapController::buildMapButtons() {
    const gfx::Rect b = view()->bounds();
    trafficButton_ = mapButton("icon_traffic_control");
    mapTypeButton_ = mapButton("icon_map_setting_normal");
    locationButton_ = mapButton("icon_location_button");
    for (auto* button : {trafficButton_.get(), mapTypeButton_.get(), locationButton_.get()}) {
        button->addTarget(this, &LBSMapController::clickSetting, ui::ControlEvents::TouchUpInside);
        view()->addSubview(button->sharedFromThis());
    }
    // One size serves all three buttons, since mapButton takes it from the same background
    // picture. With 60 by 40 in a view 320 wide, the traffic button lands at x 256, y 10, and the
    // map-type button below it at y 60.
    const gfx::Size s = trafficButton_->frame().size;
    trafficButton_->setFrame({b.width() - s.width - 4, 10, s.width, s.height});
    mapTypeButton_->setFrame({b.width() - s.width - 4, trafficButton_->frame().maxY() + 10, s.width, s.height});
    locationButton_->setFrame({4, b.height() - s.height - 10, s.width, s.height});
}

void LBSMapController::layoutSubviewsForView(DelegatingView& root) {
    // Layout can be asked for before viewDidLoad has built the parts or after viewDidUnload has
    // dropped them; the map stands for all of them here.
    if (!mapView_) return;
    const gfx::Rect b = root.bounds();
    mapView_->setFrame(b);
    tableBackgroud_->setFrame(b);
    const gfx::Size s = trafficButton_->frame().size;
    // Placed before the map-type button, whose position is worked out from this one's new lower
    // edge.
    trafficButton_->setFrame({b.width() - s.width - 4, 10, s.width, s.height});
    mapTypeButton_->setFrame({b.width() - s.width - 4, trafficButton_->frame().maxY() + 10, s.width, s.height});
    locationButton_->setFrame({4, b.height() - s.height - 10, s.width, s.height});
    const gfx::Rect bar = titleBackground_->frame();
    titleBackground_->setFrame({0, 0, b.width(), bar.height()});
    const gfx::Rect label = areaLabel_->frame();
    areaLabel_->setFrame({label.x(), label.y(), b.width() - label.x(), label.height()});
    const gfx::Rect area = areaButton_->frame();
    areaButton_->setFrame({area.x(), (bar.height() - area.height()) / 2, area.width(), area.height()});
    const gfx::Rect table = tableView_->frame();
    tableView_->setFrame({0, table.y(), b.width(), b.height() - table.y()});
}

// Can be called twice, as happens when viewDidUnload is followed by the destructor: models already
// reset are skipped, and unbindRegion returns when there is no city model.
void LBSMapController::unbindModels() {
    for (BaseModel* m : std::initializer_list<BaseModel*>{nationwideModel_.get(), nearByModel_.get(), cityModel_.get()})
        if (m) m->unbind(this);
    unbindRegion();
    nationwideModel_.reset();
    nearByModel_.reset();
    cityModel_.reset();
}

void LBSMapController::viewDidUnload() {
    unbindModels();
    // Delegates are cleared before the references are dropped, because a view that something else
    // still holds would go on calling this screen.
    if (mapView_) mapView_->setDelegate(nullptr);
    if (tableView_) {
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
    if (popoverView_) popoverView_->setDelegate(nullptr);
    mapView_.reset();
    popoverView_.reset();
    mapTypeArray_.clear();
    bubble_.reset();
    picker_.reset();
    tableBackgroud_.reset();
    titleBackground_.reset();
    areaLabel_.reset();
    tableView_.reset();
    listContent_.clear();
    areaContent_.clear();
    citysContent_.clear();
    province_.clear();
    city_.clear();
    // A tap that was waiting for the city list belongs to the old view and must not open a picker
    // after a reload.
    cityListWanted_ = false;
    kpBaseController::viewDidUnload();
}

// ---- Appearing

void LBSMapController::viewWillAppear(bool animated) {
    kpBaseController::viewWillAppear(animated);
    if (auto* tabs = kpTabBarController::tab(); tabs && tabs->isViewLoaded()) tabs->makeTabBarHidden(true);
    mapView_->viewWillAppear();
    // Pairs with viewWillDisappear, which takes the delegate away: while the screen is hidden the
    // map calls nothing here, and without this line marks would stay without views or bubbles
    // after a return.
    mapView_->setDelegate(this);
    mapView_->setZoomEnabled(true);
    mapView_->setScrollEnabled(true);
}

void LBSMapController::viewDidAppear(bool animated) {
    kpBaseController::viewDidAppear(animated);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(false, animated);
    loadData();
}

void LBSMapController::viewWillDisappear(bool animated) {
    kpBaseController::viewWillDisappear(animated);
    mapView_->viewWillDisappear();
    mapView_->setDelegate(nullptr);
}

void LBSMapController::backButtonTouched() {
    // Going back here means selecting another tab, the one the tab controller names; nothing is
    // popped from the navigation stack.
    if (auto* tabs = kpTabBarController::tab()) tabs->setSelectedIndex(std::size_t(tabs->lastIndexBeforeTrade()));
}

bool LBSMapController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) const {
    return o == ui::InterfaceOrientation::Portrait;
}

void LBSMapController::loadData() {
    const int type = getMapShowType();
    // Runs at each appearance, but an unchanged type ends it here, so coming back from an office's
    // detail page keeps the offices and the chosen city. viewDidLoad sets the held type to 0,
    // which lets type 1 or 2 through the first time.
    if (type == mapShowType_) return;
    removeMarks();
    mapShowType_ = type;
    if (type == 2) nearByModel_->requestData();
    if (type == 1) nationwideModel_->requestData();
}

// ---- The choice

bool LBSMapController::isCityChoice() const {
    // Both names have to match for the nearby choice; a difference in either one makes it a city
    // choice.
    return !(province_ == kNearbyProvince && city_ == kNearbyCity);
}

void LBSMapController::setChoice(const std::string& province, const std::string& city) {
    province_ = province;
    city_ = city;
    if (!areaLabel_) return;
    // A city that bears its province's name is shown once: "北京" and "北京" give "北京", while "身边" and
    // "营业部" give "身边营业部".
    areaLabel_->setText(province == city ? foundation::format("%@", city) : foundation::format("%@%@", province, city));
}

// Unbinding comes first so that no answer reaches the screen any more, then the pending asks are
// let go while the model still exists, and only then is it dropped. With the pointer reset,
// imodelDidFinish and imodelWithError no longer take any model for the region model.
void LBSMapController::unbindRegion() {
    if (!regionModel_) return;
    regionModel_->unbind(this);
    letGoOfAsks(*regionModel_, this);
    regionModel_.reset();
}

// ---- Model answers

void LBSMapController::imodelDidFinish(BaseModel& model, const std::any& data) {
    // Models are recognised by address, not by the type of their data: the nearby and region
    // answers both carry an LBSStockExchangeList.
    if (&model == nearByModel_.get()) {
        nearbyAnswer(data);
    } else if (regionModel_ && &model == regionModel_.get()) {
        regionAnswer(data);
    } else if (&model == cityModel_.get()) {
        // The list is rebuilt from the nearby entry at each answer, so repeated answers do not
        // pile up. That entry has to stay first, because closeView takes province row 0 for the
        // nearby choice. Data of another type leaves it as the only entry.
        citysContent_ = {LBSCityGroup{kNearbyProvince, {kNearbyCity}}};
        if (const auto* list = std::any_cast<LBSCityList>(&data))
            citysContent_.insert(citysContent_.end(), list->begin(), list->end());
        // The area button was tapped while the list was on its way.
        if (std::exchange(cityListWanted_, false) && !showsMap()) clickSelectArea(nullptr);
    } else if (&model == nationwideModel_.get()) {
        if (const auto* areas = std::any_cast<LBSNationwideList>(&data)) {
            areaContent_ = *areas;
            loadAreaAnnotationWithArray(areaContent_);
        }
    }
}

// Insertion into a sorted list, nearest first. Each office goes before the first held one that is
// farther away, so equal distances keep their incoming order: 300, 100, 300 becomes 100, then the
// first 300, then the second. Null entries are dropped.
LBSStockExchangeList LBSMapController::orderedByDistance(const LBSStockExchangeList& offices) {
    LBSStockExchangeList ordered;
    for (const auto& office : offices) {
        if (!office) continue;
        auto at = std::find_if(ordered.begin(), ordered.end(),
                               [&](const auto& held) { return held->distance > office->distance; });
        ordered.insert(at, office);
    }
    return ordered;
}

void LBSMapController::nearbyAnswer(const std::any& data) {
    // A late answer from before the customer chose a city is not drawn
    // under the city's name.
    if (isCityChoice()) return;
    listContent_.clear();
    const auto* offices = std::any_cast<LBSStockExchangeList>(&data);
    // Data of another type is treated like an empty answer: marks and rows go. The alert appears
    // on the map page only, as confirming it leads to the list page.
    if (!offices || offices->empty()) {
        removeMarks();
        tableView_->reloadData();
        if (showsMap()) showAlert(kNoOfficeNearby, kNoOfficeAlertTag);
        return;
    }
    listContent_ = orderedByDistance(*offices);
    loadAnnotationWithArray(listContent_);
    // Centres on the customer, not on the nearest office; without a usable position the map stays
    // where it is.
    if (auto place = knownUserPlace()) mapView_->setCenterCoordinate(*place, false);
    tableView_->reloadData();
}

// Keeps the offices in the order the model gives them, unlike the nearby answer, and centres on
// the first mark on the map. An empty answer clears marks and rows without an alert and leaves the
// map's centre alone.
void LBSMapController::regionAnswer(const std::any& data) {
    const auto* offices = std::any_cast<LBSStockExchangeList>(&data);
    listContent_ = offices ? *offices : LBSStockExchangeList{};
    loadAnnotationWithArray(listContent_);
    if (!mapView_->annotations().empty())
        mapView_->setCenterCoordinate(mapView_->annotations().front()->coordinate(), false);
    tableView_->reloadData();
}

// The offices of the current choice could not be had: the list and the
// marks empty (what they held belongs to an earlier choice or answer), and
// the customer is told why. Location switched off keeps its own alert,
// which leads to the city list, on the map page only.
void LBSMapController::imodelWithError(BaseModel& model, const LBSError& error) {
    // A failed city list concerns only the picker, so the offices on show stay untouched.
    if (&model == cityModel_.get()) {
        // Said when the customer waits for it; else the area button says it.
        if (std::exchange(cityListWanted_, false)) showAlert(kQueryFailed, kFailureAlertTag);
        return;
    }
    if (&model == nationwideModel_.get()) {
        removeMarks();
        showAlert(failureText(error), kFailureAlertTag);
        return;
    }
    const bool nearby = &model == nearByModel_.get();
    // A failure from any model other than the current nearby or region one is ignored, so it
    // cannot empty a list it did not fill.
    if (!nearby && !(regionModel_ && &model == regionModel_.get())) return;
    if (nearby && isCityChoice()) return; // it no longer concerns the list shown
    emptyList();
    if (nearby && error.code == kLBSLocationUnavailableCode) {
        if (showsMap()) showAlert(kLocationOff, kNoOfficeAlertTag);
        return;
    }
    showAlert(failureText(error), kFailureAlertTag);
}

void LBSMapController::emptyList() {
    listContent_.clear();
    removeMarks();
    tableView_->reloadData();
}

void LBSMapController::showAlert(const std::string& message, int tag) {
    auto alert = ui::View::create<ui::AlertView>("温馨提示", message, this, std::string("确定"));
    alert->show();
    // The tag is what clickedButtonAtIndex goes by: kNoOfficeAlertTag leads on to the list page,
    // while the failure tag just lets the alert close.
    alert->setTag(tag);
}

void LBSMapController::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
    // The page is checked again because flip only toggles: if the list were already showing,
    // confirming the alert would turn back to the map.
    if (alert.tag() == kNoOfficeAlertTag && buttonIndex == 0 && showsMap()) flip();
}

// A position counts only when latitude and longitude are both above 0. No location, or one at 0,
// 0, gives nothing, and the callers then leave the map where it is.
std::optional<device::Coordinate2D> LBSMapController::knownUserPlace() const {
    const auto& location = mapView_->userLocation().location();
    if (!location || location->coordinate.latitude <= 0 || location->coordinate.longitude <= 0) return std::nullopt;
    return location->coordinate;
}

// ---- Marks

void LBSMapController::removeMarks() {
    if (mapView_) mapView_->removeAnnotations(mapView_->annotations());
}

// Replaces all marks with one per office. Only address type 1 takes a number, and the other types
// do not use one up: types 1, 2, 1 give "1", no number, "2".
void LBSMapController::loadAnnotationWithArray(const LBSStockExchangeList& offices) {
    removeMarks();
    std::vector<std::shared_ptr<ui::MapAnnotation>> marks;
    int numbered = 0;
    for (const auto& office : offices) {
        auto mark = LBSLocationAnnotation::initWithExchage(office);
        if (office->addressType == 1) mark->setShowNo(foundation::format("%d", ++numbered));
        marks.push_back(std::move(mark));
    }
    mapView_->addAnnotations(marks);
}

void LBSMapController::loadAreaAnnotationWithArray(const LBSNationwideList& areas) {
    removeMarks();
    std::vector<std::shared_ptr<ui::MapAnnotation>> marks;
    for (const auto& area : areas)
        marks.push_back(std::make_shared<LBSNationwideAnnotation>(area));
    mapView_->addAnnotations(marks);
}

// Chooses the picture by address type: 2 gets the favourite icon, 1 the pin with its number drawn
// in, anything else the plain pin. The offset lifts the view by half its height, so a picture 40
// high moves up by 20 and its lower edge meets the coordinate. A mark that is neither an office
// nor a nationwide area gets no view from here.
std::shared_ptr<ui::MapAnnotationView> LBSMapController::viewForAnnotation(
    ui::MapView&, const std::shared_ptr<ui::MapAnnotation>& annotation) {
    if (auto office = std::dynamic_pointer_cast<LBSLocationAnnotation>(annotation)) {
        auto view = ui::View::create<ui::MapAnnotationView>(annotation, LBSLocationAnnotation::kReuseIdentifier);
        if (office->addressType() == 2) {
            view->setImage(gfx::Image::named("icon_show_favorite"));
        } else {
            auto pin = gfx::Image::named("icon_to_there");
            view->setImage(office->addressType() == 1 ? annotationImageWithText(pin, office->showNo()) : pin);
        }
        // The map's own callout stays off because didSelectAnnotationView hands a tapped office to
        // the bubble.
        view->setCanShowCallout(false);
        // Our mark pictures are pins: the tip, at the bottom, marks the office.
        view->setCenterOffset({0, -view->bounds().height() / 2});
        return view;
    }
    if (std::dynamic_pointer_cast<LBSNationwideAnnotation>(annotation)) {
        auto pin = ui::View::create<ui::MapPinAnnotationView>(annotation, LBSNationwideAnnotation::kReuseIdentifier);
        pin->setImage(gfx::Image::named("icon_nation_to_there"));
        return pin;
    }
    return nullptr;
}

void LBSMapController::didSelectAnnotationView(ui::MapView& map, ui::MapAnnotationView& view) {
    if (!bubble_) return;
    // The reuse identifier tells the two kinds of mark apart. Tapping a nationwide area opens no
    // bubble: the map zooms in and centres on it.
    if (view.reuseIdentifier() == LBSNationwideAnnotation::kReuseIdentifier) {
        bubble_->forgetSelection();
        map.setZoomLevel(kZoomLevel);
        if (view.annotation()) map.setCenterCoordinate(view.annotation()->coordinate(), false);
        return;
    }
    bubble_->didSelect(map, view);
}

void LBSMapController::didDeselectAnnotationView(ui::MapView&, ui::MapAnnotationView& view) {
    if (!bubble_) return;
    bubble_->didDeselect(view);
}

void LBSMapController::regionWillChangeAnimated(ui::MapView&, bool) {
    if (!bubble_) return;
    bubble_->regionWillChange();
}

void LBSMapController::regionDidChangeAnimated(ui::MapView&, bool) {
    if (!bubble_) return;
    bubble_->regionDidChange();
}

// ---- Map and list

bool LBSMapController::showsMap() const {
    return rightItemButton_ && rightItemButton_->tag() == kMapPageTag;
}

void LBSMapController::itemButtonTouched(ui::Button*) {
    flip();
}

void LBSMapController::flip() {
    ui::View* root = view();
    // Read before the transition, because the block changes the very tag that showsMap looks at.
    const bool toList = showsMap();
    ui::Animation::transitionWithView(
        root, kFlipDuration, ui::AnimationOptions::CurveEaseOut | ui::AnimationOptions::TransitionFlipFromLeft, [&] {
            if (toList) {
                rightItemButton_->setTitle("地图", ui::ControlState::Normal);
                rightItemButton_->setTag(kListPageTag);
                mapView_->removeFromSuperview();
                // Added last, the list page lies over the three map buttons, which stay in the
                // view underneath.
                root->addSubview(tableBackgroud_);
            } else {
                rightItemButton_->setTitle("列表", ui::ControlState::Normal);
                rightItemButton_->setTag(kMapPageTag);
                tableBackgroud_->removeFromSuperview();
                root->addSubview(mapView_);
                // The map has just been added on top of the buttons, so they have to be brought
                // forward again or it would cover them.
                for (auto* b : {trafficButton_.get(), mapTypeButton_.get(), locationButton_.get()})
                    root->bringSubviewToFront(b);
            }
        });
}

// ---- Map buttons and the map-type popover

void LBSMapController::clickSetting(ui::Button* sender) {
    if (sender == trafficButton_.get()) {
        using ui::MapType;
        const MapType now = mapView_->mapType();
        // Traffic is toggled while the base map is kept, by choosing among four modes: from
        // Satellite, on is true and satellite is true, which gives SatelliteTraffic; a second tap
        // gives Satellite again.
        const bool on = !ui::showsTraffic(now);
        const bool satellite = ui::isSatellite(now);
        mapView_->setMapType(satellite ? (on ? MapType::SatelliteTraffic : MapType::Satellite)
                                       : (on ? MapType::StandardTraffic : MapType::Standard));
        showTrafficState();
    } else if (sender == mapTypeButton_.get()) {
        popoverView_->presentPopoverFromView(*mapTypeButton_);
    } else if (sender == locationButton_.get()) {
        auto place = knownUserPlace();
        if (!place) return;
        mapView_->setCenterCoordinate(*place, true);
        // Has to come before setChoice, since isCityChoice reads the names that setChoice
        // overwrites. The nearby choice in turn has to be set before the request, or nearbyAnswer
        // would discard an answer that comes at once.
        if (isCityChoice()) unbindRegion();
        // A new search, whatever the choice was: the offices shown belong to
        // the last one (another city, or the nearby offices of where the
        // customer was), and go until its own answer comes.
        setChoice(kNearbyProvince, kNearbyCity);
        emptyList();
        nearByModel_->requestData();
    }
}

int LBSMapController::countFromPopoverView(CSPopoverView&) {
    return int(mapTypeArray_.size());
}

gfx::ImagePtr LBSMapController::popoverView(CSPopoverView&, int index) {
    // The index also addresses mapTypeArray_, whose order has to match popoverViewSetIndex: 0 is
    // the standard map, 1 the satellite one.
    if (index < 0 || std::size_t(index) >= mapTypeArray_.size()) return nullptr;
    return gfx::Image::named(mapTypeArray_[std::size_t(index)]);
}

int LBSMapController::selectedImageFromPopoverView(CSPopoverView&) {
    return ui::isSatellite(mapView_->mapType()) ? 1 : 0;
}

// Both choices are modes without traffic, so picking one switches the traffic off, and the
// button's picture is brought into line afterwards.
void LBSMapController::popoverViewSetIndex(CSPopoverView&, int index) {
    if (index == 0) mapView_->setMapType(ui::MapType::Standard);
    if (index == 1) mapView_->setMapType(ui::MapType::Satellite);
    showTrafficState();
}

// The traffic button lights up while the map shows the traffic, whichever
// control changed the mode.
void LBSMapController::showTrafficState() {
    const bool on = ui::showsTraffic(mapView_->mapType());
    trafficButton_->setImage(gfx::Image::named(on ? "icon_traffic_control_enable.png" : "icon_traffic_control.png"),
                             ui::ControlState::Normal);
}

// ---- City picker

void LBSMapController::clickSelectArea(ui::Button*) {
    // Empty means that no list has arrived since the view was loaded: once one has, even an empty
    // one, the nearby entry is there.
    if (citysContent_.empty()) {
        // No city list yet: asked again, and the picker opens once it comes.
        // When the last ask has ended without a list, the customer hears so.
        const bool asking = cityModel_->isAsking();
        if (!asking) showAlert(kQueryFailed, kFailureAlertTag);
        // Only an ask already under way opens the picker by itself. After the failure alert the
        // new ask just fills the list, and the customer taps again. The wish is noted before
        // requestData so that an answer given at once finds it.
        cityListWanted_ = asking;
        cityModel_->requestData();
        return;
    }
    // The superview is preferred as host, with the screen's own view as the fallback when it has
    // none.
    ui::View* host = view()->superview() ? view()->superview() : view();
    picker_->present(*host, province_, city_);
}

// Called by the picker's done button. The sheet closes in every case; wheels that point outside
// the list, or at the choice already shown, change nothing and start no query.
void LBSMapController::closeView() {
    picker_->dismissSheetView();
    if (!picker_->cityPickerView()) return;
    const auto choice = picker_->chosen();
    if (!choice) return;
    if (choice->province == province_ && choice->city == city_) return;
    // Tested while province_ and city_ still hold the old choice. The old city's model is dropped
    // here, so a late answer from it cannot fill the new list.
    if (isCityChoice()) unbindRegion();
    // The choice is made before its query: an answer that comes at once
    // finds the list it belongs to. The offices shown were the last
    // choice's: they go with it.
    setChoice(choice->province, choice->city);
    emptyList();
    if (choice->provinceRow == 0) {
        nearByModel_->requestData();
    } else {
        // The nearby offices are not shown under a city: their fix or
        // search is let go.
        if (nearByModel_) letGoOfAsks(*nearByModel_, this);
        // Each city choice gets its own model, bound before its first page, index 0, is asked for.
        regionModel_ = RegionModel::modeWithRegionName(choice->city);
        regionModel_->bind(this);
        regionModel_->requestWithIndex(0);
    }
}

// ---- The list

int LBSMapController::numberOfRowsInSection(ui::TableView&, int) {
    return int(listContent_.size());
}

std::optional<double> LBSMapController::heightForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) {
    // A row outside the list gets the standard height instead of a read past the end; the cell and
    // tap methods below make the same test.
    if (path.row < 0 || std::size_t(path.row) >= listContent_.size()) return StockExchangeCell::kHeight;
    const auto& office = *listContent_[std::size_t(path.row)];
    return StockExchangeCell::cellHeightWithTitleText(office.exchageName, office.locationName, office.phoneNo,
                                                      table.bounds().width());
}

std::shared_ptr<ui::TableViewCell> LBSMapController::cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<StockExchangeCell>(
        table.dequeueReusableCellWithIdentifier(StockExchangeCell::kReuseIdentifier));
    // Only the look that all rows share is set here, once per new cell; a reused cell keeps it.
    if (!cell) {
        cell = std::make_shared<StockExchangeCell>(ui::TableViewCellStyle::Default, StockExchangeCell::kReuseIdentifier);
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    if (path.row >= 0 && std::size_t(path.row) < listContent_.size()) {
        const auto& office = *listContent_[std::size_t(path.row)];
        // Filled at each call, because a reused cell still shows another office. Rows count from 0
        // and the printed numbers from 1, so row 0 shows "1".
        cell->setTag(foundation::format("%d", path.row + 1), office.exchageName, office.locationName, office.phoneNo,
                     office.distance);
    }
    return cell;
}

void LBSMapController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
    // The detail page is given the same shared office record as the list, so it keeps the office
    // even if listContent_ is emptied meanwhile.
    if (path.row < 0 || std::size_t(path.row) >= listContent_.size()) return;
    if (auto* nav = navigationController())
        nav->pushViewController(StockExchangeDetailController::initWithExchange(listContent_[std::size_t(path.row)]),
                                true);
}
