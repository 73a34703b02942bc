/*
 * Builds the fund filter's action sheet and serves its picker: show() makes both and sets this
 * object as data source and delegate, a choice in the first column reloads the second, and done()
 * closes the sheet before it runs the callback.
 */
#include "market/kpFundFilterSheet.h"

#include "ui/BarButtonItem.h"
#include "ui/Toolbar.h"

kpFundFilterSheet::~kpFundFilterSheet() {
    if (sheet_ && sheet_->isVisible()) sheet_->dismissWithClickedButtonIndex(0, false);
    if (picker_) {
        picker_->setDataSource(nullptr);
        picker_->setDelegate(nullptr);
    }
}

void kpFundFilterSheet::show(ui::View& over, std::function<void()> onDone) {
    onDone_ = std::move(onDone);
    const double width = over.bounds().width();
    sheet_ = std::make_shared<ui::ActionSheet>("基金筛选", nullptr, std::nullopt, std::nullopt);
    auto toolbar = ui::View::create<ui::Toolbar>(gfx::Rect{0, 0, width, 44});
    auto flexible = std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::FlexibleSpace);
    auto doneItem = std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::Done, this,
                                                        [this](ui::BarButtonItem*) { done(); });
    toolbar->setItems({flexible, doneItem});
    // done() drops the sheet but keeps the picker, so a second show() first detaches the old
    // picker from this object.
    if (picker_) {
        picker_->setDataSource(nullptr);
        picker_->setDelegate(nullptr);
    }
    picker_ = ui::View::create<ui::PickerView>(gfx::Rect{0, 44, width, 216});
    picker_->setDataSource(this);
    picker_->setDelegate(this);
    sheet_->addSubview(toolbar);
    sheet_->addSubview(picker_);
    sheet_->showInView(over);
    sheet_->setBounds({0, 0, width, kSheetHeight});
}

void kpFundFilterSheet::done() {
    if (sheet_) {
        sheet_->dismissWithClickedButtonIndex(0, true);
        sheet_.reset();
    }
    if (onDone_) onDone_();
}

int kpFundFilterSheet::numberOfRowsInComponent(ui::PickerView& view, int component) {
    if (component == 0) return 3;
    // Rows of the second column by the row chosen in the first: row 1 gives 5, and a selection
    // outside 0 to 2 counts as row 0 and gives 4.
    static constexpr int kSecond[] = {4, 5, 3};
    const int first = view.selectedRowInComponent(0);
    return kSecond[first >= 0 && first < 3 ? first : 0];
}

void kpFundFilterSheet::didSelectRow(ui::PickerView& view, int, int component) {
    if (component == 0) view.reloadComponent(1);
}
