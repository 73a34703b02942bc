#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/PickerView.h"
#include "ui/View.h"

// Told which saved branch title was chosen (its title and the picker
// column, always 0).
class BranchPickerDelegate {
public:
    virtual ~BranchPickerDelegate() = default;
    virtual void branchPickerSelected(const std::string& title, int index) {}
};

// The branch list sheet of the second login screen: one wheel of the titles
// of the saved login records. Saved records carry no title, so it stays
// empty.
class BranchPicker : public ui::View, public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    BranchPicker();
    ~BranchPicker() override;

    // Keeps the screen (not owned) and makes an empty title list; false
    // when no ordinary login record is saved.
    bool initData(BranchPickerDelegate* screen);
    const std::vector<std::string>& m_storeList() const { return storeList_; }
    ui::PickerView& m_branchPickerView() const { return *picker_; }

    int numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
    int numberOfRowsInComponent(ui::PickerView&, int) override { return int(storeList_.size()); }
    std::optional<std::string> titleForRow(ui::PickerView&, int row, int) override;
    void didSelectRow(ui::PickerView& pickerView, int row, int component) override;

private:
    std::shared_ptr<ui::PickerView> picker_;
    std::vector<std::string> storeList_;
    BranchPickerDelegate* superViewInstance_ = nullptr;
};
