#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "trade/framework/RowTexts.h"
#include "ui/PickerView.h"
#include "ui/View.h"

namespace ui {
class Label;
}

// Wheel columns of texts under a row of column titles. The order pages pick
// a held stock with it (reading getSelectIndex on their own confirm), the
// regular-investment page picks numbers and takes the chosen texts through
// its callback. With cycling on, each column repeats ten times.
class UICustomPicker : public ui::View, public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    using Callback = std::function<void(const std::vector<std::string>& result)>;

    // The bare view, without a wheel.
    explicit UICustomPicker(const gfx::Rect& frame);
    ~UICustomPicker() override;
    // The view with its wheel 44 points down (callers give 0, 0, 320, 250).
    static std::shared_ptr<UICustomPicker> initWithDefault(const gfx::Rect& frame);
    // The content of an action sheet that shows the picker whole: the bar
    // lies over the picker's head, the wheel follows it at once and ends at
    // the sheet's foot, and every row of the wheel takes a finger.
    static std::shared_ptr<ui::View> sheetWithBar(const std::shared_ptr<UICustomPicker>& picker,
                                                  const std::shared_ptr<ui::View>& bar);

    // The columns by their titles; turns cycling on; empties columns and
    // results.
    void setPickerList(const std::vector<std::string>& titles);
    bool m_bCycle() const { return cycle_; }
    void setM_bCycle(bool cycle) { cycle_ = cycle; }
    // The row texts of the next column (each made when its row shows).
    void addCol(RowTexts texts);
    void setTitleHidden(bool hidden);
    // Places the title labels, then selects the default rows.
    void initLabelFrame();
    // Selects a row in each column (none: the first text, in the middle copy
    // when cycling) and fills the results.
    void initPickerSelected(const std::optional<std::vector<std::int32_t>>& rows);
    void setCallbackObject(Callback callback) { callback_ = std::move(callback); }
    // Hands the chosen texts, one per column, to the callback.
    void submit();
    // The raw wheel row of the last change (0 until the user turns a wheel).
    std::int32_t getSelectIndex() const { return selectIndex_; }
    const std::vector<std::string>& result() const { return result_; }
    ui::PickerView* pickerView() const { return picker_.get(); }
    const std::vector<std::shared_ptr<ui::Label>>& titleLabels() const { return titleLabels_; }

    // ---- Wheel
    int numberOfComponentsInPickerView(ui::PickerView& pickerView) override;
    int numberOfRowsInComponent(ui::PickerView& pickerView, int component) override;
    std::optional<std::string> titleForRow(ui::PickerView& pickerView, int row, int component) override;
    void didSelectRow(ui::PickerView& pickerView, int row, int component) override;

private:
    std::string textAt(int column, int row) const;

    std::shared_ptr<ui::PickerView> picker_;
    std::vector<std::string> titles_;
    std::vector<RowTexts> cols_;
    std::vector<std::shared_ptr<ui::Label>> titleLabels_;
    std::vector<std::string> result_;
    bool cycle_ = false;
    Callback callback_;
    std::int32_t selectIndex_ = 0;
};
