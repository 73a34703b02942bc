#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/ActionSheet.h"
#include "ui/PickerView.h"

// The fund filter sheet of a quote list: an action sheet titled "基金筛选"
// with a Done bar over a two-column picker (three kinds in the first
// column; four, five or three choices in the second, by the kind). Done
// closes the sheet and tells the list, which asks again from its first page.
class kpFundFilterSheet : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    static constexpr double kSheetHeight = 464;

    ~kpFundFilterSheet() override;

    // Shows the sheet over the view; `onDone` runs after Done closed it.
    void show(ui::View& over, std::function<void()> onDone);
    // Closes the sheet, as Done does.
    void done();
    ui::ActionSheet* sheet() const { return sheet_.get(); }
    ui::PickerView* picker() const { return picker_.get(); }

    int numberOfComponentsInPickerView(ui::PickerView&) override { return 2; }
    int numberOfRowsInComponent(ui::PickerView& view, int component) override;
    std::optional<std::string> titleForRow(ui::PickerView&, int, int) override { return std::string(); }
    void didSelectRow(ui::PickerView& view, int row, int component) override;

private:
    std::shared_ptr<ui::ActionSheet> sheet_;
    std::shared_ptr<ui::PickerView> picker_;
    std::function<void()> onDone_;
};
