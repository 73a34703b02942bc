// The fund filter sheet of the quote list.
#include "market/kpGridController.h"

#include "market/kpFundFilterSheet.h"

// Shows the fund filter sheet over the list and, once it is done, asks for the list from its first
// page.
void kpGridController::changeFund() {
    showPicker();
}

void kpGridController::showPicker() {
    if (!view()) return;
    if (!fundFilter_) fundFilter_ = std::make_shared<kpFundFilterSheet>();
    fundFilter_->show(*view(), [this] { requestFromFirstPage(); });
}

void kpGridController::fundFilterDone() {
    if (fundFilter_)
        fundFilter_->done();
    else
        requestFromFirstPage();
}

void kpGridController::requestFromFirstPage() {
    // A new filter can leave fewer rows, so the old offset might lie past their end.
    model_.toFirstPage();
    sendPackage();
}

ui::ActionSheet* kpGridController::fundSheet() const {
    return fundFilter_ ? fundFilter_->sheet() : nullptr;
}
