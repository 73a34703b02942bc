#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/RequestUnderWay.h"
#include "shell/kpSettingsTablePage.h"
#include "ui/ActionSheet.h"
#include "ui/Label.h"
#include "ui/PickerView.h"
#include "ui/Slider.h"
#include "ui/TableView.h"

// The parameter settings page ("参数设置"): the server site, the quote
// refresh interval, the big-deal limit, the K-line indicator and the watch
// list's style. Choosing an indicator or a style never reconnects; only a
// site picker closed on another site does.
class kpParamSettingContoller : public kpSettingsTablePage,
                                public ui::PickerViewDataSource,
                                public ui::PickerViewDelegate {
public:
    enum class Picker { None, Site, Indicator, Style };

    // The picker sheet: its toolbar and picker stand at its top.
    static constexpr double kSheetHeight = 464;
    static constexpr int kFrequencySliderTag = 100;
    static constexpr int kLimitSliderTag = 101;
    static constexpr int kPickerTag = 104;
    static const std::vector<std::string>& indicatorNames();

    // Connects to the server at an index of the network's list, chosen by
    // hand (no automatic failover). The network's by default.
    using SiteSwitcher = std::function<void(std::uint32_t index)>;
    static void setSiteSwitcher(SiteSwitcher switcher);
    // The names of the network's server list (empty without a network).
    using SiteNames = std::function<std::vector<std::string>()>;
    static void setSiteNamesSource(SiteNames source);
    // Sends the log-on request of "更新站点" and reloads the network's list
    // on its answer. The quote service and network's by default.
    using ListReloader = std::function<void()>;
    static void setServerListReloader(ListReloader reloader);
    static void resetHooksForTesting();

    kpParamSettingContoller();
    ~kpParamSettingContoller() override;

    static void loadSettings();
    static void saveSettings();

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;
    void backButtonTouched() override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) const override {
        return o == ui::InterfaceOrientation::Portrait;
    }

    void showPicker();
    void datePickerDoneClick();
    void setHostURL();
    void ActionSlider(ui::Slider* slider);
    int getPickerRowCount(Picker picker) const;
    std::string getPickerRowTitle(Picker picker, int row) const;
    void setPickerSelect(Picker picker, int row);
    void upDateServerlist();
    void reloadPickerView();
    void responds(ZELBaseRequest& request) override;
    // Writes name, address, name, address ... to "serverlist.plist" in the
    // Documents folder; an empty list writes nothing.
    static bool saveServerlist(const std::vector<std::pair<std::string, std::string>>& entries);

    // The text shown for a list style (a stored 0 is read again from the
    // setting).
    static std::string styleName(std::int64_t style);

    ui::Slider* frequencySlider() const { return frequencySlider_.get(); }
    ui::Slider* limitSlider() const { return limitSlider_.get(); }
    ui::Label* frequencyLabel() const { return frequencyLabel_.get(); }
    ui::Label* limitLabel() const { return limitLabel_.get(); }
    ui::ActionSheet* sheet() const { return sheet_.get(); }
    ui::PickerView* picker() const { return picker_.get(); }
    Picker openPicker() const { return openPicker_; }
    const std::optional<ui::IndexPath>& curIndexPath() const { return curIndexPath_; }

    // Table
    int numberOfSectionsInTableView(ui::TableView& tableView) override { return 3; }
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             ui::IndexPath indexPath) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView& tableView, int section) override;
    std::optional<ui::IndexPath> willSelectRowAtIndexPath(ui::TableView& tableView,
                                                          ui::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

    // Picker
    int numberOfComponentsInPickerView(ui::PickerView& pickerView) override { return 1; }
    int numberOfRowsInComponent(ui::PickerView& pickerView, int component) override;
    std::optional<std::string> titleForRow(ui::PickerView& pickerView, int row, int component) override;
    void didSelectRow(ui::PickerView& pickerView, int row, int component) override;

private:
    // "更新站点": a tap while its log-on is under way sends nothing more.
    RequestUnderWay siteUpdate_;
    std::shared_ptr<ui::Slider> frequencySlider_;
    std::shared_ptr<ui::Label> frequencyLabel_;
    std::shared_ptr<ui::Slider> limitSlider_;
    std::shared_ptr<ui::Label> limitLabel_;
    std::shared_ptr<ui::ActionSheet> sheet_;
    std::shared_ptr<ui::PickerView> picker_;
    std::optional<ui::IndexPath> curIndexPath_;
    Picker openPicker_ = Picker::None;
    // The site chosen in the open site picker, and the one in use when it
    // opened.
    std::uint32_t chosenSite_ = 0;
    std::uint32_t siteAtOpen_ = 0;
    std::vector<std::string> infoArray_;

    static Picker pickerFor(ui::IndexPath indexPath);
    std::vector<std::string> siteNames() const;
    void makeSliders();
    void closeSheet();
};
