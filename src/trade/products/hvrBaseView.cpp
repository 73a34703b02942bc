/*
 * Passes title changes on to the delegate; without a delegate both calls do nothing.
 */
#include "trade/products/hvrBaseView.h"

void hvrBaseView::setShowTitle(const std::string& title) {
    if (!title.empty() && delegate_) delegate_->hvrView(*this, title);
}

void hvrBaseView::resetShowTitle() {
    if (delegate_) delegate_->resetTitleByHvrView(*this);
}
