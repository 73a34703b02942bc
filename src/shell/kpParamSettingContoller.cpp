/*
 * Runs the settings page on the shared Settings() object: two sliders write to it directly, and
 * three table rows open a picker sheet. openPicker_ decides what the single picker's data source
 * and delegate methods answer, so it is set before the picker is built and cleared after it is
 * detached. A style is saved as soon as it is turned to, an indicator stays in memory until a
 * later save, and a site is merely remembered until Done. A server update comes back through
 * responds(), which reloads the list and moves an open site picker to its first row.
 */
#include "shell/kpParamSettingContoller.h"

#include "foundation/AppHome.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "foundation/Value.h"
#include "gfx/Image.h"
#include "kit/ZELNetwork.h"
#include "quote/ZELManager.h"
#include "quote/ZELRequestsConfig.h"
#include "shell/GlobalConfig.h"
#include "shell/kpPopupPage.h"
#include "shell/kpUITableViewCell.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Toolbar.h"

#include <cmath>

namespace {

constexpr const char* kListTypeNotification = "uploadListType";

// The three hooks are function-local statics, built on first use. An empty one means that the
// default below is used.
kpParamSettingContoller::SiteSwitcher& siteSwitcher() {
    static kpParamSettingContoller::SiteSwitcher s;
    return s;
}
kpParamSettingContoller::SiteNames& siteNamesSource() {
    static kpParamSettingContoller::SiteNames s;
    return s;
}
kpParamSettingContoller::ListReloader& listReloader() {
    static kpParamSettingContoller::ListReloader s;
    return s;
}

// Uses the network without checking that it exists; setHostURL() makes that check before calling.
void defaultSiteSwitcher(std::uint32_t index) {
    ZELNetwork::network().changeConnectToHostAtIndex(index, true);
}

// An empty result, from no network or an empty server list, makes the picker fall back to its
// three built-in names.
std::vector<std::string> defaultSiteNames() {
    std::vector<std::string> names;
    if (!ZELNetwork::hasNetwork()) return names;
    for (const auto& server : ZELNetwork::network().serverList())
        names.push_back(server.name);
    return names;
}

void defaultListReloader() {
    if (ZELNetwork::hasNetwork()) ZELNetwork::network().contentOfFile();
}

std::shared_ptr<ui::Label> valueLabel(const gfx::Rect& frame) {
    auto label = ui::View::create<ui::Label>(frame);
    label->setBackgroundColor(std::nullopt);
    label->setFont(gfx::Font::boldSystem(15));
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

} // namespace

// The order is part of the stored setting, because defaultIndicator holds an index into this list:
// 2 means KDJ. Reordering the names would change what a saved choice means.
const std::vector<std::string>& kpParamSettingContoller::indicatorNames() {
    static const std::vector<std::string> names{"VMA",  "MACD", "KDJ",   "RSI", "WR",
                                                "BOLL", "DMA",  "AROON", "CCI", "SAR"};
    return names;
}

void kpParamSettingContoller::setSiteSwitcher(SiteSwitcher switcher) {
    siteSwitcher() = std::move(switcher);
}
void kpParamSettingContoller::setSiteNamesSource(SiteNames source) {
    siteNamesSource() = std::move(source);
}
void kpParamSettingContoller::setServerListReloader(ListReloader reloader) {
    listReloader() = std::move(reloader);
}
void kpParamSettingContoller::resetHooksForTesting() {
    siteSwitcher() = nullptr;
    siteNamesSource() = nullptr;
    listReloader() = nullptr;
}

kpParamSettingContoller::kpParamSettingContoller() {
    setTitle("参数设置");
}

// The sliders, picker and sheet are shared objects that may outlive the page, so their bare
// pointers back to it are taken out here. A sheet still showing is closed without animation.
kpParamSettingContoller::~kpParamSettingContoller() {
    if (frequencySlider_) frequencySlider_->removeTarget(this);
    if (limitSlider_) limitSlider_->removeTarget(this);
    if (picker_) {
        picker_->setDataSource(nullptr);
        picker_->setDelegate(nullptr);
    }
    if (sheet_ && sheet_->isVisible()) sheet_->dismissWithClickedButtonIndex(-1, false);
}

void kpParamSettingContoller::loadSettings() {
    LoadParamSettings();
}

void kpParamSettingContoller::saveSettings() {
    SaveParamSettings();
}

// Style 1 is the graphic list and other non-zero values read as the plain list. A 0 is resolved
// through LoadStockListType(), the same way showPicker() picks its starting row.
std::string kpParamSettingContoller::styleName(std::int64_t style) {
    if (style == 0) style = LoadStockListType() ? 1 : 2;
    return style == 1 ? "图形方式" : "列表方式";
}

std::vector<std::string> kpParamSettingContoller::siteNames() const {
    return siteNamesSource() ? siteNamesSource()() : defaultSiteNames();
}

// The settings are loaded first because makeSliders() takes its starting values from them.
void kpParamSettingContoller::viewDidLoad() {
    loadSettings();
    kpSettingsTablePage::viewDidLoad();
    makeSliders();
}

void kpParamSettingContoller::makeSliders() {
    const auto& s = Settings();
    frequencySlider_ = ui::View::create<ui::Slider>(gfx::Rect{110, 8, 140, 28});
    frequencySlider_->setTag(kFrequencySliderTag);
    frequencySlider_->setMinimumValue(3);
    frequencySlider_->setMaximumValue(30);
    frequencySlider_->setValue(double(s.refreshInterval));
    frequencySlider_->addTarget(this, &kpParamSettingContoller::ActionSlider,
                                ui::ControlEvents::ValueChanged);
    frequencyLabel_ = valueLabel({250, 8, 30, 28});
    frequencyLabel_->setText(std::to_string(std::int64_t(frequencySlider_->value())));

    limitSlider_ = ui::View::create<ui::Slider>(gfx::Rect{110, 8, 140, 28});
    limitSlider_->setTag(kLimitSliderTag);
    limitSlider_->setMinimumValue(5);
    limitSlider_->setMaximumValue(100);
    // The slider counts in units of 10000 while the label shows hundreds. A stored limit of 500000
    // puts the slider at 50 and the label at "5000".
    limitSlider_->setValue(double(s.bigDealLimit) / 10000.0);
    limitSlider_->addTarget(this, &kpParamSettingContoller::ActionSlider, ui::ControlEvents::ValueChanged);
    limitLabel_ = valueLabel({250, 8, 50, 35});
    limitLabel_->setText(std::to_string(s.bigDealLimit / 100));
}

// Takes the final values from the sliders and saves them. The sliders are made in viewDidLoad(),
// so the view must have been loaded before this runs.
void kpParamSettingContoller::viewDidDisappear(bool animated) {
    kpBaseController::viewDidDisappear(animated);
    auto& s = Settings();
    auto interval = static_cast<std::int64_t>(std::trunc(frequencySlider_->value()));
    // Fractions are cut first, so 2.9 becomes 2 and is raised to 3, the slider's own minimum.
    if (interval <= 2) {
        interval = 3;
        frequencySlider_->setValue(3);
    }
    s.refreshInterval = interval;
    s.bigDealLimit = static_cast<std::int64_t>(std::trunc(limitSlider_->value())) * 10000;
    // setPickerSelect() does not save an indicator choice, so that choice relies on this call or
    // on a later style change.
    saveSettings();
}

// Updates the settings in memory and the label while the thumb moves, leaving the save to
// viewDidDisappear(). A limit slider at 37.8 is cut to 37, stored as 370000 and shown as "3700".
void kpParamSettingContoller::ActionSlider(ui::Slider* slider) {
    if (!slider) return;
    auto& s = Settings();
    const auto whole = static_cast<std::int64_t>(std::trunc(slider->value()));
    if (slider == frequencySlider_.get()) {
        s.refreshInterval = whole;
        frequencyLabel_->setText(std::to_string(whole));
    } else if (slider == limitSlider_.get()) {
        s.bigDealLimit = whole * 10000;
        limitLabel_->setText(std::to_string(s.bigDealLimit / 100));
    }
}

// ---- Table

int kpParamSettingContoller::numberOfRowsInSection(ui::TableView&, int section) {
    // The last section holds the limit slider, the indicator row and the style row, in that order.
    return section == 2 ? 3 : 1;
}

std::optional<std::string> kpParamSettingContoller::titleForHeaderInSection(ui::TableView&, int section) {
    switch (section) {
    case 0:
        return "站点选择";
    case 1:
        return "常规设置";
    default:
        return "显示设置";
    }
}

// The one place that ties table positions to pickers; cell building, selection and showPicker() go
// through it. None stands for the two slider rows, section 1 row 0 and section 2 row 0, so moving
// a row means changing this together with numberOfRowsInSection().
kpParamSettingContoller::Picker kpParamSettingContoller::pickerFor(ui::IndexPath p) {
    if (p.section == 0 && p.row == 0) return Picker::Site;
    if (p.section == 2 && p.row == 1) return Picker::Indicator;
    if (p.section == 2 && p.row == 2) return Picker::Style;
    return Picker::None;
}

std::shared_ptr<ui::TableViewCell> kpParamSettingContoller::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                  ui::IndexPath indexPath) {
    const Picker picker = pickerFor(indexPath);
    if (picker == Picker::None) {
        // A slider row: made afresh, holding its slider and label.
        auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "slider");
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->textLabel().setFont(gfx::Font::boldSystem(15));
        // Two rows get here, and the section alone tells them apart: 1 is the refresh interval, 2
        // the big-deal limit.
        const bool frequency = indexPath.section == 1;
        cell->textLabel().setText(frequency ? "行情刷新频率" : "大单限值手数");
        cell->contentView().addSubview(frequency ? frequencySlider_ : limitSlider_);
        cell->contentView().addSubview(frequency ? frequencyLabel_ : limitLabel_);
        return cell;
    }
    // Slider cells use another identifier, so their subviews do not turn up in a reused picker
    // row. A null from the queue or the cast leads to a new cell.
    std::shared_ptr<kpUITableViewCell> cell =
        std::dynamic_pointer_cast<kpUITableViewCell>(tableView.dequeueReusableCellWithIdentifier("picker"));
    if (!cell) cell = kpUITableViewCell::initWithKTStyle(kpUITableViewCell::kStyleValue, "picker");
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    const auto& s = Settings();
    switch (picker) {
    case Picker::Site: {
        cell->textLabel().setText("站点选择");
        const auto names = siteNames();
        // The index and the list change separately, so an index past the end, such as 5 with three
        // names, shows an empty text.
        cell->detailTextLabel().setText(ZELCurrentServerIndex < names.size() ? names[ZELCurrentServerIndex]
                                                                             : "");
        break;
    }
    case Picker::Indicator: {
        cell->textLabel().setText("叠加K线图指标");
        const auto& names = indicatorNames();
        const auto i = s.defaultIndicator;
        // The index is signed, so it is tested against 0 before the cast; -1 would otherwise turn
        // into a huge unsigned value.
        cell->detailTextLabel().setText(i >= 0 && std::size_t(i) < names.size() ? names[std::size_t(i)] : "");
        break;
    }
    default:
        cell->textLabel().setText("股票列表显示方式");
        cell->detailTextLabel().setText(styleName(s.stockListType));
        break;
    }
    return cell;
}

std::optional<ui::IndexPath> kpParamSettingContoller::willSelectRowAtIndexPath(ui::TableView&,
                                                                               ui::IndexPath indexPath) {
    // Returning no index path refuses the selection, so a tap beside a slider does not highlight
    // its row.
    if (pickerFor(indexPath) == Picker::None) return std::nullopt;
    return indexPath;
}

void kpParamSettingContoller::didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (pickerFor(indexPath) == Picker::None) return;
    // showPicker() takes no argument and reads the row from here, so this has to be set before the
    // call.
    curIndexPath_ = indexPath;
    showPicker();
}

// ---- Pickers

void kpParamSettingContoller::showPicker() {
    // Without a chosen row nothing opens. An earlier sheet is closed before sheet_ and picker_ are
    // replaced, since closeSheet() reaches the old picker through picker_ to detach it from this
    // page.
    if (!curIndexPath_) return;
    openPicker_ = pickerFor(*curIndexPath_);
    if (openPicker_ == Picker::None) return;
    closeSheet();

    sheet_ = ui::View::create<ui::ActionSheet>();
    auto toolbar = ui::View::create<ui::Toolbar>(gfx::Rect{0, 0, 320, 44});
    toolbar->setBarStyle(ui::BarStyle::Black);
    std::vector<std::shared_ptr<ui::BarButtonItem>> items;
    auto flexible = [] {
        return std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::FlexibleSpace);
    };
    auto done = std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::Done, this,
                                                    [this](ui::BarButtonItem*) { datePickerDoneClick(); });
    if (openPicker_ == Picker::Site) {
        auto image = gfx::Image::named("btn_bg.png");
        // The button is 20 points wider than its image; without the image it falls back to 80 by
        // 30.
        const double width = (image ? image->size().width : 60) + 20;
        const double height = image ? image->size().height : 30;
        auto update = ui::Button::buttonWithType(ui::ButtonType::Custom);
        update->setFrame({0, 0, width, height});
        if (image) update->setBackgroundImage(image, ui::ControlState::Normal);
        update->setTitle("更新站点", ui::ControlState::Normal);
        update->titleLabel().setFont(gfx::Font::boldSystem(13));
        update->addTarget(this, &kpParamSettingContoller::upDateServerlist, ui::ControlEvents::TouchUpInside);
        auto title = ui::View::create<ui::Label>(gfx::Rect{0, 0, 100, 44});
        title->setText("请选择站点");
        title->setTextColor(gfx::Color::whiteColor());
        title->setFont(gfx::Font::boldSystem(17));
        title->setBackgroundColor(std::nullopt);
        title->setTextAlignment(ui::TextAlignment::Center);
        items = {std::make_shared<ui::BarButtonItem>(update), flexible(),
                 std::make_shared<ui::BarButtonItem>(title), flexible(), done};
    } else {
        items = {flexible(), done};
    }
    toolbar->setItems(std::move(items));
    sheet_->addSubview(toolbar);

    picker_ = ui::View::create<ui::PickerView>(gfx::Rect{0, 44, 320, 216});
    picker_->setTag(kPickerTag);
    picker_->setShowsSelectionIndicator(true);
    picker_->setDataSource(this);
    picker_->setDelegate(this);
    sheet_->addSubview(picker_);

    const auto& s = Settings();
    int row = 0;
    switch (openPicker_) {
    case Picker::Site:
        // Both start at the current server, so pressing Done without turning the wheel does not
        // reconnect.
        siteAtOpen_ = ZELCurrentServerIndex;
        chosenSite_ = ZELCurrentServerIndex;
        row = int(ZELCurrentServerIndex);
        break;
    case Picker::Indicator:
        row = int(s.defaultIndicator);
        break;
    default:
        // Stored styles count from 1 and rows from 0, so style 2 selects row 1. A stored 0 is
        // first resolved to 1 or 2, which keeps the row from becoming -1.
        row = (s.stockListType == 0 ? (LoadStockListType() ? 1 : 2) : int(s.stockListType)) - 1;
        break;
    }
    // The rows are loaded before the starting one is selected, so that the row exists by then.
    picker_->reloadAllComponents();
    picker_->selectRow(row, 0, false);

    sheet_->showInView(*tableView_);
    // Set after showing, so that this height is the one that stays. The toolbar and picker fill
    // the top 260 points of it, 44 and 216.
    sheet_->setBounds({0, 0, 320, kSheetHeight});
}

// Dismissal is animated, so the picker may stay on screen a little longer; cutting its data source
// and delegate stops it from calling this page. sheet_ and picker_ keep pointing at the closed
// objects until the next showPicker().
void kpParamSettingContoller::closeSheet() {
    if (sheet_ && sheet_->isVisible()) sheet_->dismissWithClickedButtonIndex(0, true);
    if (picker_) {
        picker_->setDataSource(nullptr);
        picker_->setDelegate(nullptr);
    }
}

int kpParamSettingContoller::getPickerRowCount(Picker picker) const {
    switch (picker) {
    case Picker::Site: {
        const auto names = siteNames();
        // The 3 must match the number of fallback names in getPickerRowTitle().
        return names.empty() ? 3 : int(names.size());
    }
    case Picker::Indicator:
        return int(indicatorNames().size());
    case Picker::Style:
        return 2;
    default:
        return 0;
    }
}

// A row outside the chosen list gives an empty string. The site names are fetched anew on each
// call, so the list may have become shorter since the rows were counted.
std::string kpParamSettingContoller::getPickerRowTitle(Picker picker, int row) const {
    if (row < 0) return {};
    switch (picker) {
    case Picker::Site: {
        static const std::vector<std::string> kDefaults{"移动", "联通", "电信"};
        const auto names = siteNames();
        const auto& list = names.empty() ? kDefaults : names;
        return std::size_t(row) < list.size() ? list[std::size_t(row)] : std::string();
    }
    case Picker::Indicator:
        return std::size_t(row) < indicatorNames().size() ? indicatorNames()[std::size_t(row)]
                                                          : std::string();
    case Picker::Style:
        return row == 0 ? "图形方式" : row == 1 ? "列表方式" : "";
    default:
        return {};
    }
}

// Runs whenever the wheel settles on a row, before Done is pressed, so a style or indicator takes
// effect at once and has no cancel. Negative rows are ignored.
void kpParamSettingContoller::setPickerSelect(Picker picker, int row) {
    if (row < 0) return;
    auto& s = Settings();
    switch (picker) {
    case Picker::Style:
        // Row 0 is stored as 1 and row 1 as 2, which leaves 0 to mean "not set here". The save
        // comes before the notification, so observers that read the stored value find the new one.
        s.stockListType = row + 1;
        saveSettings();
        foundation::NotificationCenter::defaultCenter().post(kListTypeNotification, this);
        break;
    case Picker::Indicator:
        s.defaultIndicator = row;
        break;
    case Picker::Site:
        chosenSite_ = std::uint32_t(row);
        break;
    default:
        break;
    }
    if (tableView_) tableView_->reloadData();
}

// The site is compared while openPicker_ still names the picker; the reset to None waits until the
// picker has been detached.
void kpParamSettingContoller::datePickerDoneClick() {
    // Only a site picker closed on another site reconnects; the indicator
    // and style pickers leave the connection and its failover alone.
    if (openPicker_ == Picker::Site && chosenSite_ != siteAtOpen_) setHostURL();
    closeSheet();
    openPicker_ = Picker::None;
    if (tableView_) tableView_->reloadData();
}

// A hook that has been set takes precedence over the network. With neither a hook nor a network,
// the chosen site is dropped silently.
void kpParamSettingContoller::setHostURL() {
    if (siteSwitcher()) {
        siteSwitcher()(chosenSite_);
    } else if (ZELNetwork::hasNetwork()) {
        defaultSiteSwitcher(chosenSite_);
    }
}

void kpParamSettingContoller::upDateServerlist() {
    if (siteUpdate_.isUnderWay()) return;
    siteUpdate_.send(ZELRequest_LogonServer::requestWithObserver(this));
}

// Ignores answers that come once the page is pre-released, answers to other request types and
// failed log-ons; in those cases the list and the picker stay as they were.
void kpParamSettingContoller::responds(ZELBaseRequest& request) {
    if (preReleased()) return;
    if (!dynamic_cast<ZELRequest_LogonServer*>(&request)) return;
    if (!request.response || !request.response->bsucess) return;
    if (listReloader()) {
        listReloader()();
    } else {
        defaultListReloader();
    }
    reloadPickerView();
    // No row index can equal UINT32_MAX, so Done will connect even if server 0 was already in use.
    // The choice is also recorded through setPickerSelect(), so chosenSite_ agrees with the row
    // shown.
    if (openPicker_ == Picker::Site) {
        // The list may name other servers now: closing on row 0 connects.
        siteAtOpen_ = UINT32_MAX;
        if (picker_) picker_->selectRow(0, 0, false);
        setPickerSelect(Picker::Site, 0);
    }
}

void kpParamSettingContoller::reloadPickerView() {
    if (picker_) {
        picker_->reloadAllComponents();
        picker_->setNeedsLayout();
    }
}

bool kpParamSettingContoller::saveServerlist(
    const std::vector<std::pair<std::string, std::string>>& entries) {
    if (entries.empty()) return false;
    foundation::Value::Array texts;
    // Names and addresses go into one flat array, so two servers give four strings and a reader
    // has to take them in pairs. An empty list returns false before the file is touched, leaving
    // an earlier one in place.
    for (const auto& [name, address] : entries) {
        texts.emplace_back(name);
        texts.emplace_back(address);
    }
    return foundation::writePropertyList(foundation::AppHome::documentsFile("serverlist.plist"),
                                         foundation::Value(std::move(texts)));
}

int kpParamSettingContoller::numberOfRowsInComponent(ui::PickerView&, int) {
    return getPickerRowCount(openPicker_);
}

std::optional<std::string> kpParamSettingContoller::titleForRow(ui::PickerView&, int row, int) {
    return getPickerRowTitle(openPicker_, row);
}

void kpParamSettingContoller::didSelectRow(ui::PickerView&, int row, int) {
    setPickerSelect(openPicker_, row);
}

void kpParamSettingContoller::backButtonTouched() {
    // At the root of a tab there is nothing to pop, so the helper switches tabs instead; deeper
    // down the base class handles it.
    if (!ReturnFromPopupPage(*this)) kpBaseController::backButtonTouched();
}
