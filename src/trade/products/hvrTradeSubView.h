#pragma once

#include "trade/framework/SMTradeSubView.h"
#include "trade/products/hvrBaseView.h"

// The 澄盈宝 sub-menu: its pages rename the title button while a form is
// open, and "设置业务权限" leaves for the trade menu's permission page.
class hvrTradeSubView : public SMTradeSubView, public hvrViewDelegate {
public:
    using SMTradeSubView::SMTradeSubView;
    void menuSelected(int index) override;
    void hvrView(hvrBaseView& page, const std::string& title) override;
    void resetTitleByHvrView(hvrBaseView& page) override;
};
