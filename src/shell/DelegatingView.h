#pragma once

#include "ui/View.h"

class DelegatingView;

// Told when a DelegatingView lays itself out.
class DelegatingViewDelegate {
public:
    virtual ~DelegatingViewDelegate() = default;
    virtual void layoutSubviewsForView(DelegatingView& view) {}
};

// A plain view that hands its layout to its delegate (the screen controller
// whose root view it is).
class DelegatingView : public ui::View {
public:
    using ui::View::View;

    DelegatingViewDelegate* delegate() const { return delegate_; }
    void setDelegate(DelegatingViewDelegate* delegate) { delegate_ = delegate; }

    void layoutSubviews() override;

private:
    DelegatingViewDelegate* delegate_ = nullptr; // not owned
};
