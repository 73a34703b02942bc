#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "locator/LBSCityGroup.h"
#include "ui/ActionSheet.h"
#include "ui/PickerView.h"

// The locator's city picker: a panel with a "选择城市" bar, its "完成"
// button and a two-wheel picker (provinces, and the cities of the chosen
// province), shown inside an action sheet that is kept in one process-wide
// slot. The first entry of the list is the nearby choice ("身边",
// "营业部").
class LBSCityPicker : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    static constexpr double kPanelWidth = 320;
    static constexpr double kPanelHeight = 300;
    static constexpr double kBarHeight = 44;

    // done: "完成" was tapped.
    explicit LBSCityPicker(std::function<void()> done);
    ~LBSCityPicker() override;

    // The list the wheels show (read at each call).
    void setCitysContent(const LBSCityList* list) { citysContent_ = list; }

    // Builds the panel (createPickerView), turns the wheels to the choice
    // and shows the panel in a sheet over host (showSheetView).
    void present(ui::View& host, const std::string& province, const std::string& city);
    void dismissSheetView();
    // The wheels' rows, or nothing when they point outside the list.
    struct Choice {
        std::size_t provinceRow;
        std::string province;
        std::string city;
    };
    std::optional<Choice> chosen() const;

    ui::PickerView* cityPickerView() const { return picker_.get(); }
    const std::vector<std::string>& pickerSecondArray() const { return secondArray_; }
    // The sheet in the process-wide slot, if one is shown.
    static ui::ActionSheet* keptSheet();

    // ---- ui::PickerViewDataSource / ui::PickerViewDelegate
    int numberOfComponentsInPickerView(ui::PickerView&) override { return 2; }
    int numberOfRowsInComponent(ui::PickerView& picker, int component) override;
    std::optional<double> widthForComponent(ui::PickerView& picker, int component) override;
    std::optional<std::string> titleForRow(ui::PickerView& picker, int row, int component) override;
    void didSelectRow(ui::PickerView& picker, int row, int component) override;

private:
    std::function<void()> done_;
    const LBSCityList* citysContent_ = nullptr;
    std::vector<std::string> secondArray_;
    std::shared_ptr<ui::PickerView> picker_;

    std::shared_ptr<ui::View> createPickerView();
    void showSheetView(std::shared_ptr<ui::View> panel, ui::View& host);
    std::size_t provinceCount() const { return citysContent_ ? citysContent_->size() : 0; }
};
