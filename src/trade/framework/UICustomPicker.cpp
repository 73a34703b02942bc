/*
 * Feeds a wheel of text columns and keeps the chosen text of each. The calls have an order:
 * setPickerList clears the old state, addCol then adds one column per title in the same order, and
 * initLabelFrame places the titles and selects the starting rows. From then on didSelectRow
 * updates result_ as the wheel turns, and submit hands it over. Cycling is done by reporting each
 * column ten times over, while textAt maps any row back to a text by remainder.
 */
#include "trade/framework/UICustomPicker.h"

#include <algorithm>

#include "ui/Label.h"

namespace {
constexpr int kCycleCopies = 10;
}

UICustomPicker::UICustomPicker(const gfx::Rect& frame) : ui::View(frame) {}

UICustomPicker::~UICustomPicker() {
    // The wheel knows this view by bare pointers and is shared, so it is detached in case it lives
    // longer. A view built by the constructor alone has no wheel.
    if (picker_) {
        picker_->setDataSource(nullptr);
        picker_->setDelegate(nullptr);
    }
}

std::shared_ptr<UICustomPicker> UICustomPicker::initWithDefault(const gfx::Rect& frame) {
    auto view = std::make_shared<UICustomPicker>(frame);
    // The wheel keeps the full height although it starts 44 lower: for 0, 0, 320, 250 it spans 44
    // to 294, past the view's own foot at 250.
    view->picker_ = ui::View::create<ui::PickerView>(
        gfx::Rect{frame.x(), frame.y() + 44, frame.width(), frame.height()});
    view->picker_->setShowsSelectionIndicator(true);
    view->picker_->setDataSource(view.get());
    view->picker_->setDelegate(view.get());
    view->addSubview(view->picker_);
    return view;
}

std::shared_ptr<ui::View> UICustomPicker::sheetWithBar(const std::shared_ptr<UICustomPicker>& picker,
                                                       const std::shared_ptr<ui::View>& bar) {
    // The wheel hangs 44 points below the picker's own frame: the picker
    // grows over it so that its lowest rows are reached as well.
    const gfx::Rect wheel = picker->picker_ ? picker->picker_->frame() : picker->bounds();
    // With that frame this gives max(250, 294) = 294.
    const double height = std::max(picker->frame().height(), wheel.maxY());
    const double width = std::max(picker->frame().width(), bar->frame().width());
    auto sheet = ui::View::create(gfx::Rect{0, 0, width, height});
    picker->setFrame({0, 0, picker->frame().width(), height});
    sheet->addSubview(picker);
    // Added after the picker so that it lies on top of it.
    sheet->addSubview(bar);
    return sheet;
}

void UICustomPicker::setPickerList(const std::vector<std::string>& titles) {
    titles_ = titles;
    // Set on each call, so setM_bCycle(false) has to come after setPickerList.
    cycle_ = true;
    for (auto& label : titleLabels_)
        label->removeFromSuperview();
    titleLabels_.clear();
    for (const auto& title : titles) {
        auto label = ui::View::create<ui::Label>();
        label->setText(title);
        label->setTextColor(gfx::Color::whiteColor());
        label->setBackgroundColor(gfx::Color::clear());
        label->setTextAlignment(ui::TextAlignment::Center);
        addSubview(label);
        titleLabels_.push_back(label);
    }
    cols_.clear();
    result_.clear();
}

void UICustomPicker::addCol(RowTexts texts) {
    cols_.push_back(std::move(texts));
}

void UICustomPicker::setTitleHidden(bool hidden) {
    for (auto& label : titleLabels_)
        label->setHidden(hidden);
}

void UICustomPicker::initLabelFrame() {
    const std::size_t n = titleLabels_.size();
    if (n) {
        // Ten points stay free on each side: 320 wide with 3 titles gives 100 each, at x 10, 110
        // and 210.
        const double width = double(int((bounds().width() - 20) / double(n)));
        for (std::size_t i = 0; i < n; ++i)
            titleLabels_[i]->setFrame({10 + double(i) * width, 40, width, 30});
    }
    initPickerSelected(std::nullopt);
}

void UICustomPicker::initPickerSelected(const std::optional<std::vector<std::int32_t>>& rows) {
    // Reloaded first so that the wheel knows the present row counts before rows are selected.
    if (picker_) picker_->reloadAllComponents();
    result_.assign(titles_.size(), std::string());
    for (std::size_t i = 0; i < titles_.size(); ++i) {
        const int k = i < cols_.size() ? int(cols_[i].size()) : 0;
        int row = 0;
        // Given rows are used as raw wheel rows and are not moved to the middle copy.
        if (rows && i < rows->size())
            row = (*rows)[i];
        else if (cycle_)
            row = (kCycleCopies / 2) * k;
        if (picker_) picker_->selectRow(row, int(i), false);
        // Filled here too, so submit has texts even if no wheel was turned.
        result_[i] = textAt(int(i), row);
    }
}

void UICustomPicker::submit() {
    if (callback_) callback_(result_);
}

std::string UICustomPicker::textAt(int column, int row) const {
    if (column < 0 || std::size_t(column) >= cols_.size()) return {};
    const auto& texts = cols_[std::size_t(column)];
    if (texts.empty() || row < 0) return {};
    // The remainder folds the copies together: with 8 texts, row 43 gives text 3.
    return texts[std::size_t(row) % texts.size()];
}

int UICustomPicker::numberOfComponentsInPickerView(ui::PickerView&) {
    return int(titles_.size());
}

int UICustomPicker::numberOfRowsInComponent(ui::PickerView&, int component) {
    if (component < 0 || std::size_t(component) >= cols_.size()) return 0;
    const int k = int(cols_[std::size_t(component)].size());
    return cycle_ ? kCycleCopies * k : k;
}

std::optional<std::string> UICustomPicker::titleForRow(ui::PickerView&, int row, int component) {
    return textAt(component, row);
}

void UICustomPicker::didSelectRow(ui::PickerView&, int row, int component) {
    if (component >= 0 && std::size_t(component) < result_.size()) result_[std::size_t(component)] = textAt(component, row);
    // The row is kept unfolded and without its column. While cycling, a reader must take the
    // remainder by the column's size to get an index into its texts.
    selectIndex_ = row;
}
