/*
 * Runs the base view's layout first, then the delegate's, if set.
 */
#include "shell/DelegatingView.h"

void DelegatingView::layoutSubviews() {
    ui::View::layoutSubviews();
    if (delegate_) delegate_->layoutSubviewsForView(*this);
}
