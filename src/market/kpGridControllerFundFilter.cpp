// The fund filter sheet of the quote list.
#include "market/kpGridController.h"

#include "ui/BarButtonItem.h"
#include "ui/PickerView.h"
#include "ui/Toolbar.h"

// The sheet and the picker's rows: component 0 has three rows, component 1
// four, five or three by the row chosen in component 0; titles are empty.
class kpGridController::FundFilter : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    std::shared_ptr<ui::ActionSheet> sheet;
    std::shared_ptr<ui::PickerView> picker;

    ~FundFilter() override {
        if (sheet && sheet->isVisible()) sheet->dismissWithClickedButtonIndex(0, false);
        if (picker) {
            picker->setDataSource(nullptr);
            picker->setDelegate(nullptr);
        }
    }
    int numberOfComponentsInPickerView(ui::PickerView&) override { return 2; }
    int numberOfRowsInComponent(ui::PickerView& view, int component) override {
        if (component == 0) return 3;
        static constexpr int kSecond[] = {4, 5, 3};
        const int first = view.selectedRowInComponent(0);
        return kSecond[first >= 0 && first < 3 ? first : 0];
    }
    std::optional<std::string> titleForRow(ui::PickerView&, int, int) override { return std::string(); }
    void didSelectRow(ui::PickerView& view, int, int component) override {
        if (component == 0) view.reloadComponent(1);
    }
};

void kpGridController::changeFund() {
    showPicker();
}

void kpGridController::showPicker() {
    if (!view()) return;
    if (!fundFilter_) fundFilter_ = std::make_shared<FundFilter>();
    auto& filter = *fundFilter_;
    filter.sheet = std::make_shared<ui::ActionSheet>("基金筛选", nullptr, std::nullopt, std::nullopt);
    auto toolbar = ui::View::create<ui::Toolbar>(gfx::Rect{0, 0, view()->bounds().width(), 44});
    auto flexible = std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::FlexibleSpace);
    auto done = std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::Done, this,
                                                    [this](ui::BarButtonItem*) { fundFilterDone(); });
    toolbar->setItems({flexible, done});
    filter.picker = ui::View::create<ui::PickerView>(gfx::Rect{0, 44, view()->bounds().width(), 216});
    filter.picker->setDataSource(&filter);
    filter.picker->setDelegate(&filter);
    filter.sheet->addSubview(toolbar);
    filter.sheet->addSubview(filter.picker);
    filter.sheet->showInView(*view());
    filter.sheet->setBounds({0, 0, view()->bounds().width(), 464});
}

void kpGridController::fundFilterDone() {
    if (fundFilter_ && fundFilter_->sheet) {
        fundFilter_->sheet->dismissWithClickedButtonIndex(0, true);
        fundFilter_->sheet.reset();
    }
    offset_ = 0;
    sendPackage();
}

ui::ActionSheet* kpGridController::fundSheet() const {
    return fundFilter_ ? fundFilter_->sheet.get() : nullptr;
}
