#pragma once

#include "trade/framework/SMTradeBaseView.h"

// Marks the "设置业务权限" entry of the 澄盈宝 sub-menu; never shown (the
// entry opens the trade menu's permission page).
class hvrSetPermissionsView : public SMTradeBaseView {
public:
    using SMTradeBaseView::SMTradeBaseView;
};
