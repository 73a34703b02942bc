/*
 * Shows the branch-office list on two linked wheels and hands the chosen pair of positions to a
 * receiver. The constructor copies the area names once; getComponent refills the branch names for
 * one area, and the picker reads both lists back through the data source and delegate methods.
 * Moving the first wheel runs didSelectRow, which refills and reloads the second. The positions
 * are indexes into BusinessDepartmentInfo's array, so both title lists must keep its order.
 */
#include "trade/framework/SMBranchTableListView.h"

#include "gfx/Image.h"
#include "trade/framework/BusinessDepartmentInfo.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"

SMBranchTableListView::SMBranchTableListView(const gfx::Rect& frame, int firstRow, int secRow) : ui::View(frame) {
    const double w = frame.width();
    auto bar = ui::View::create<ui::NavigationBar>(gfx::Rect{0, 0, w, 44});
    bar->setBarStyle(ui::BarStyle::Black);
    bar->setTintColor(gfx::Color::black());
    auto title = ui::View::create<ui::Label>(gfx::Rect{0, 0, w, 44});
    title->setText("选择营业部");
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setTextColor(gfx::Color::whiteColor());
    title->setFont(gfx::Font::boldSystem(20));
    title->setBackgroundColor(gfx::Color::clear());
    bar->addSubview(title);
    done_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    done_->setFrame({w - 48, 6, 44, 30});
    done_->setBackgroundImage(gfx::Image::named("btn_black.png"), ui::ControlState::Normal);
    done_->setTitle(std::string("完成"), ui::ControlState::Normal);
    done_->setTitle(std::string("完成"), ui::ControlState::Highlighted);
    done_->setTitleColor(gfx::Color::whiteColor(), ui::ControlState::Normal);
    done_->setTitleColor(gfx::Color::whiteColor(), ui::ControlState::Highlighted);
    done_->titleLabel().setFont(gfx::Font::boldSystem(14));
    done_->addTarget(this, &SMBranchTableListView::closeView, ui::ControlEvents::TouchUpInside);
    bar->addSubview(done_);
    addSubview(bar);

    for (const auto& area : BusinessDepartmentInfo::sharedInstance().getArray())
        firstTitles_.push_back(area.areaName);
    // Fills the second wheel's titles before the picker exists, so its first questions find them;
    // the returned copy isn't needed.
    getComponent(firstRow);

    picker_ = ui::View::create<ui::PickerView>(gfx::Rect{0, 44, w, frame.height() - 44});
    picker_->setShowsSelectionIndicator(true);
    picker_->setDataSource(this);
    picker_->setDelegate(this);
    addSubview(picker_);
    // A row outside its list is skipped, so an area of -1 leaves both wheels unselected.
    if (firstRow >= 0 && firstRow < int(firstTitles_.size())) picker_->selectRow(firstRow, 0, true);
    if (secRow >= 0 && secRow < int(secTitles_.size())) picker_->selectRow(secRow, 1, true);
}

SMBranchTableListView::~SMBranchTableListView() {
    // The button and picker are shared objects that may outlive this view, so their plain pointers
    // to it are taken back.
    done_->removeTarget(this);
    picker_->setDataSource(nullptr);
    picker_->setDelegate(nullptr);
}

std::vector<std::string> SMBranchTableListView::getComponent(int areaIndex) {
    secTitles_.clear();
    const auto& areas = BusinessDepartmentInfo::sharedInstance().getArray();
    // An index out of range leaves the titles empty instead of keeping the previous area's.
    if (areaIndex >= 0 && std::size_t(areaIndex) < areas.size())
        for (const auto& org : areas[std::size_t(areaIndex)].orgList)
            secTitles_.push_back(org.orgName);
    return secTitles_;
}

void SMBranchTableListView::closeView() {
    if (receiver_)
        receiver_->branchSelect(picker_->selectedRowInComponent(0), picker_->selectedRowInComponent(1));
}

int SMBranchTableListView::numberOfRowsInComponent(ui::PickerView&, int component) {
    if (component == 0) return int(firstTitles_.size());
    if (component == 1) return int(secTitles_.size());
    return 0;
}

std::optional<std::string> SMBranchTableListView::titleForRow(ui::PickerView&, int row, int component) {
    const auto& titles = component == 0 ? firstTitles_ : secTitles_;
    if ((component != 0 && component != 1) || row < 0 || std::size_t(row) >= titles.size()) return std::string();
    return titles[std::size_t(row)];
}

std::optional<double> SMBranchTableListView::widthForComponent(ui::PickerView& pickerView, int component) {
    const double w = pickerView.bounds().width();
    // On a picker 320 wide the areas get 80 and the branches 240 - 20 = 220.
    return component == 0 ? w / 4 : w * 3 / 4 - 20;
}

void SMBranchTableListView::didSelectRow(ui::PickerView& pickerView, int row, int component) {
    if (component != 0) return;
    // The titles must change before the reload reads them; the second wheel then returns to row 0,
    // as its old row may not exist in the new area.
    getComponent(row);
    pickerView.reloadComponent(1);
    if (!secTitles_.empty()) pickerView.selectRow(0, 1, true);
}
