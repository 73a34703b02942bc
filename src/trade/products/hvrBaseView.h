#pragma once

#include <string>

#include "trade/framework/SMTradeBaseView.h"

class hvrBaseView;

// How a 澄盈宝 page renames the sub-menu's title button while a form is open.
class hvrViewDelegate {
public:
    virtual ~hvrViewDelegate() = default;
    virtual void hvrView(hvrBaseView& page, const std::string& title) = 0;
    virtual void resetTitleByHvrView(hvrBaseView& page) = 0;
};

// The base of the 澄盈宝 containers that swap a list for a form.
class hvrBaseView : public SMTradeBaseView {
public:
    using SMTradeBaseView::SMTradeBaseView;
    hvrViewDelegate* delegate() const { return delegate_; }
    void setDelegate(hvrViewDelegate* delegate) { delegate_ = delegate; }
    // An empty title changes nothing.
    void setShowTitle(const std::string& title);
    void resetShowTitle();

private:
    hvrViewDelegate* delegate_ = nullptr;
};
