/*
 * Tracks a touch's current and previous window positions, converting them to a view's coordinates
 * on request.
 */
#include "ui/Touch.h"

#include "ui/View.h"

namespace ui {

View* Touch::view() const {
    return plainView_ ? plainView_ : view_.lock().get();
}

void Touch::setView(View* view) {
    view_.reset();
    plainView_ = nullptr;
    if (!view) return;
    view_ = view->weak_from_this();
    // A view no shared_ptr owns gives an empty weak pointer, so its plain pointer is kept and must
    // not outlive it.
    if (view_.expired()) plainView_ = view;
}

gfx::Point Touch::locationInView(const View* view) const {
    return view ? view->convertPointFrom(location_, nullptr) : location_;
}

gfx::Point Touch::previousLocationInView(const View* view) const {
    return view ? view->convertPointFrom(previous_, nullptr) : previous_;
}

void Touch::moveTo(gfx::Point windowLocation) {
    previous_ = location_;
    location_ = windowLocation;
}

} // namespace ui
