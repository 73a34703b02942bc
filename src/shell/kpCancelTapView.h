#pragma once

#include "ui/View.h"

class kpCancelTapViewDelegate {
public:
    virtual ~kpCancelTapViewDelegate() = default;
    virtual void tapCancel() = 0;
};

// The dimmed backdrop behind a pop-up: a touch that ends on it tells the
// delegate (not owned) to close the pop-up.
class kpCancelTapView : public ui::View {
public:
    explicit kpCancelTapView(const gfx::Rect& frame);

    kpCancelTapViewDelegate* delegate() const { return delegate_; }
    void setDelegate(kpCancelTapViewDelegate* delegate) { delegate_ = delegate; }

    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override {}
    void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override {}
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override {}

private:
    kpCancelTapViewDelegate* delegate_ = nullptr;
};
