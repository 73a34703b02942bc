#pragma once

#include "ui/View.h"

class CSTouchView;

// Hears that a touch on the backdrop ended.
class CSTouchViewDelegate {
public:
    virtual ~CSTouchViewDelegate() = default;
    virtual void touchCancel(CSTouchView& touchView) {}
};

// A dimmed backdrop (black at 40 %) that takes every touch on it and tells
// its delegate when one ends: popovers and the help overlay close through
// it.
class CSTouchView : public ui::View {
public:
    explicit CSTouchView(const gfx::Rect& frame = {});

    CSTouchViewDelegate* delegate() const { return delegate_; }
    void setDelegate(CSTouchViewDelegate* delegate) { delegate_ = delegate; }

    void touchesBegan(const ui::TouchSet&, const ui::Event&) override {}
    void touchesMoved(const ui::TouchSet&, const ui::Event&) override {}
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet&, const ui::Event&) override {}

private:
    CSTouchViewDelegate* delegate_ = nullptr;
};
