#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/PickerView.h"
#include "ui/View.h"

namespace ui {
class Button;
}

// Told of the branch chosen in an SMBranchTableListView ("完成"): the area's
// and the branch's positions in the branch-office list.
class SMBranchTableListViewDelegate {
public:
    virtual ~SMBranchTableListViewDelegate() = default;
    virtual void branchSelect(int areaIndex, int orgIndex) {}
};

// The branch picker of the trade login: a black bar titled "选择营业部" with
// a "完成" button over two wheels, areas and the branches of the chosen
// area, from the branch-office list cache.
class SMBranchTableListView : public ui::View, public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    SMBranchTableListView(const gfx::Rect& frame, int firstRow, int secRow);
    ~SMBranchTableListView() override;

    // The branch names of an area (also made the second wheel's titles).
    std::vector<std::string> getComponent(int areaIndex);
    // "完成": the selected rows to the receiver.
    void closeView();
    SMBranchTableListViewDelegate* m_selectDelgate() const { return receiver_; }
    void setM_selectDelgate(SMBranchTableListViewDelegate* receiver) { receiver_ = receiver; }
    ui::PickerView& pickerView() const { return *picker_; }
    ui::Button& doneButton() const { return *done_; }

    int numberOfComponentsInPickerView(ui::PickerView& pickerView) override { return 2; }
    int numberOfRowsInComponent(ui::PickerView& pickerView, int component) override;
    std::optional<std::string> titleForRow(ui::PickerView& pickerView, int row, int component) override;
    std::optional<double> widthForComponent(ui::PickerView& pickerView, int component) override;
    void didSelectRow(ui::PickerView& pickerView, int row, int component) override;

private:
    std::vector<std::string> firstTitles_;
    std::vector<std::string> secTitles_;
    std::shared_ptr<ui::PickerView> picker_;
    std::shared_ptr<ui::Button> done_;
    SMBranchTableListViewDelegate* receiver_ = nullptr;
};
