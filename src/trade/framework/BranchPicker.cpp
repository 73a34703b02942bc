/*
 * Wraps a picker wheel and serves as both its data source and its delegate. initData names the
 * screen to tell, and a chosen row is passed on to it as title and column.
 */
#include "trade/framework/BranchPicker.h"

#include "trade/framework/ConfigInfo.h"

BranchPicker::BranchPicker() : ui::View(gfx::Rect{0, 0, 320, 216}) {
    picker_ = ui::View::create<ui::PickerView>(gfx::Rect{0, 0, 320, 216});
    picker_->setShowsSelectionIndicator(true);
    picker_->setDataSource(this);
    picker_->setDelegate(this);
    addSubview(picker_);
}

BranchPicker::~BranchPicker() {
    // The picker refers back to this object, so both links are cut before it goes.
    picker_->setDataSource(nullptr);
    picker_->setDelegate(nullptr);
}

bool BranchPicker::initData(BranchPickerDelegate* screen) {
    superViewInstance_ = screen;
    storeList_.clear();
    // The answer depends on the saved records, not on storeList_, which is empty at this point.
    return ConfigInfo::getInstance().getRecordCount() > 0;
}

std::optional<std::string> BranchPicker::titleForRow(ui::PickerView&, int row, int) {
    if (row < 0 || std::size_t(row) >= storeList_.size()) return std::nullopt;
    return storeList_[std::size_t(row)];
}

void BranchPicker::didSelectRow(ui::PickerView&, int row, int component) {
    if (superViewInstance_ && row >= 0 && std::size_t(row) < storeList_.size())
        superViewInstance_->branchPickerSelected(storeList_[std::size_t(row)], component);
}
