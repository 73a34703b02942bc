#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "kit/ZELTCRS.h"
#include "trade/framework/CCInfoList.h"
#include "trade/framework/TradeRequestText.h"

class SMTradeBaseView;
class UICustomPicker;
namespace ui {
class View;
}

// The "持" picker of the sell forms: the customer's positions, one to sell from.
namespace stock {

// The positions' request (500/3): every market and account, in one page.
TradeRequestText positionsText();
// The positions of its reply: account, code, name and available quantity
// (read from the reply's records when asked).
CCInfoList positionsOf(const ZELTCRS::List& sets);
// The sheet for page's action sheet: a picker of "code  name" lines (handed
// back in picker) whose head is covered by a black bar titled "选择卖出股票";
// the bar's "确认" calls onOK.
std::shared_ptr<ui::View> positionPickerSheet(SMTradeBaseView& page, const CCInfoList& positions,
                                              std::shared_ptr<UICustomPicker>& picker, std::function<void()> onOK);

} // namespace stock
