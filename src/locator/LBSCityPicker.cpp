/*
 * Shows a province wheel and a city wheel in an action sheet and reads back the choice. present
 * builds a new panel, loads the cities of the wanted province into secondArray_, selects both rows
 * and passes the panel to showSheetView. The wheels then ask this object for their rows and
 * titles, and didSelectRow changes secondArray_ when the province changes. The sheet sits in one
 * static slot shared by all pickers, so a new sheet takes the place of the one before. The done
 * button only calls done_; it neither reads the choice nor closes the sheet.
 */
#include "locator/LBSCityPicker.h"

#include <algorithm>

#include "gfx/Image.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace {

std::shared_ptr<ui::ActionSheet>& sheetSlot() {
    static std::shared_ptr<ui::ActionSheet> sheet;
    return sheet;
}

} // namespace

LBSCityPicker::LBSCityPicker(std::function<void()> done) : done_(std::move(done)) {}

LBSCityPicker::~LBSCityPicker() {
    // A sheet still showing this picker's panel goes with it.
    auto& sheet = sheetSlot();
    // The slot is shared, so the sheet is closed only if it holds this picker's own wheel; another
    // picker's sheet stays.
    if (sheet && picker_ && picker_->isDescendantOfView(sheet.get())) {
        sheet->dismissWithClickedButtonIndex(1, false);
        sheet.reset();
    }
    // The wheel may be held elsewhere and live on, so it must stop calling this object.
    if (picker_) {
        picker_->setDataSource(nullptr);
        picker_->setDelegate(nullptr);
    }
}

// A sheet that is no longer visible can still sit in the slot; it counts as none.
ui::ActionSheet* LBSCityPicker::keptSheet() {
    auto& sheet = sheetSlot();
    return sheet && sheet->isVisible() ? sheet.get() : nullptr;
}

std::shared_ptr<ui::View> LBSCityPicker::createPickerView() {
    auto panel = ui::View::create(gfx::Rect{0, 0, kPanelWidth, kPanelHeight});
    // The wheel keeps its own height; the panel below it takes the colour of
    // the wheel's frame.
    panel->setBackgroundColor(gfx::Color::rgb255(24, 25, 30));
    auto bar = ui::View::create(gfx::Rect{0, 0, kPanelWidth, kBarHeight});
    bar->setBackgroundColor(gfx::Color::hex(0x1F2227));
    auto title = ui::View::create<ui::Label>(gfx::Rect{0, 0, kPanelWidth, kBarHeight});
    title->setText("选择城市");
    title->setTextColor(gfx::Color::whiteColor());
    title->setFont(gfx::Font::boldSystem(20));
    title->setBackgroundColor(gfx::Color::clear());
    title->setTextAlignment(ui::TextAlignment::Center);
    bar->addSubview(title);
    auto doneButton = ui::Button::buttonWithType(ui::ButtonType::Custom);
    doneButton->setFrame({kPanelWidth - 48, 6, 44, 30});
    doneButton->setTitle("完成", ui::ControlState::Normal);
    doneButton->setTitleColor(gfx::Color::whiteColor(), ui::ControlState::Normal);
    doneButton->setTitleColor(gfx::Color::whiteColor(), ui::ControlState::Highlighted);
    doneButton->titleLabel().setFont(gfx::Font::boldSystem(14));
    if (auto image = gfx::Image::named("btn_black.png"))
        doneButton->setBackgroundImage(image->stretchable(image->size().width / 2, image->size().height / 2),
                                       ui::ControlState::Normal);
    doneButton->addTarget(this, [this](ui::Control*) { if (done_) done_(); }, ui::ControlEvents::TouchUpInside);
    bar->addSubview(doneButton);
    panel->addSubview(bar);
    // An earlier wheel may still be on a showing sheet, so it is cut off from this object before
    // picker_ moves to the new one.
    if (picker_) {
        picker_->setDataSource(nullptr);
        picker_->setDelegate(nullptr);
    }
    picker_ = ui::View::create<ui::PickerView>(gfx::Rect{0, kBarHeight, kPanelWidth, kPanelHeight - kBarHeight});
    picker_->setShowsSelectionIndicator(true);
    picker_->setDataSource(this);
    picker_->setDelegate(this);
    panel->addSubview(picker_);
    return panel;
}

void LBSCityPicker::present(ui::View& host, const std::string& province, const std::string& city) {
    auto panel = createPickerView();
    // Row 0 stands for whatever is not found. The city is looked up only within its province, so
    // an unknown province selects the first city of the first province.
    int provinceRow = 0, cityRow = 0;
    if (citysContent_) {
        const auto& list = *citysContent_;
        auto p = std::find_if(list.begin(), list.end(), [&](const LBSCityGroup& g) { return g.province == province; });
        if (p != list.end()) {
            provinceRow = int(p - list.begin());
            auto c = std::find(p->city.begin(), p->city.end(), city);
            if (c != p->city.end()) cityRow = int(c - p->city.begin());
        }
        // This has to be set before the reload, because the city wheel's row count and titles come
        // from it.
        secondArray_ = list.empty() ? std::vector<std::string>{} : list[std::size_t(provinceRow)].city;
    }
    picker_->reloadAllComponents();
    picker_->selectRow(provinceRow, 0, true);
    picker_->selectRow(cityRow, 1, true);
    showSheetView(std::move(panel), host);
}

void LBSCityPicker::showSheetView(std::shared_ptr<ui::View> panel, ui::View& host) {
    auto& sheet = sheetSlot();
    // An open sheet is closed without animation before the slot lets go of it, so two never show
    // together.
    if (sheet && sheet->isVisible()) sheet->dismissWithClickedButtonIndex(1, false);
    sheet = std::make_shared<ui::ActionSheet>("标题", nullptr, std::string("完成"), std::string("取消"));
    sheet->addSubview(panel);
    sheet->showInView(host);
    // Set after showInView, so that the panel's size is the last one given to the sheet.
    sheet->setBounds(panel->bounds());
}

void LBSCityPicker::dismissSheetView() {
    auto& sheet = sheetSlot();
    if (sheet) sheet->dismissWithClickedButtonIndex(1, true);
    // The slot is emptied at once, so keptSheet returns null even while the sheet is still moving
    // out.
    sheet.reset();
}

// The city is taken from the selected province's own list, not from secondArray_, so the pair
// returned belongs together. A row out of range, or a province without cities, gives nothing.
std::optional<LBSCityPicker::Choice> LBSCityPicker::chosen() const {
    if (!picker_ || !citysContent_) return std::nullopt;
    const int p = picker_->selectedRowInComponent(0), c = picker_->selectedRowInComponent(1);
    if (p < 0 || std::size_t(p) >= citysContent_->size()) return std::nullopt;
    const auto& group = (*citysContent_)[std::size_t(p)];
    if (c < 0 || std::size_t(c) >= group.city.size()) return std::nullopt;
    return Choice{std::size_t(p), group.province, group.city[std::size_t(c)]};
}

int LBSCityPicker::numberOfRowsInComponent(ui::PickerView&, int component) {
    return component == 0 ? int(provinceCount()) : int(secondArray_.size());
}

std::optional<double> LBSCityPicker::widthForComponent(ui::PickerView& picker, int component) {
    const double w = picker.bounds().width();
    // The cities get the wider part: a wheel 320 wide splits into 80 and 220, with 20 left over.
    return component == 0 ? w / 4 : w * 3 / 4 - 20;
}

std::optional<std::string> LBSCityPicker::titleForRow(ui::PickerView&, int row, int component) {
    // Checked before the casts below, which would turn a negative row into a huge index.
    if (row < 0) return std::nullopt;
    if (component == 0) {
        if (std::size_t(row) >= provinceCount()) return std::nullopt;
        return (*citysContent_)[std::size_t(row)].province;
    }
    if (std::size_t(row) >= secondArray_.size()) return std::nullopt;
    return secondArray_[std::size_t(row)];
}

// Only a move of the province wheel matters here. The cities are replaced before the reload that
// reads them, and the city wheel returns to row 0 because its old row may lie past the end of a
// shorter list, as when going from twelve cities to one.
void LBSCityPicker::didSelectRow(ui::PickerView& picker, int row, int component) {
    if (component != 0 || row < 0 || std::size_t(row) >= provinceCount()) return;
    secondArray_ = (*citysContent_)[std::size_t(row)].city;
    picker.reloadComponent(1);
    picker.selectRow(0, 1, true);
}
