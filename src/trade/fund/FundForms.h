#pragma once

#include <optional>
#include <string>

#include "gfx/Color.h"
#include "kit/ZELTCRS.h"
#include "trade/framework/TradeSubmitNote.h"

class SMTradeBaseView;
namespace ui {
class TextField;
} // namespace ui

// What the open-end fund forms share beyond their rows.
namespace fundform {

// The confirm button's colour of the fund confirmations.
constexpr gfx::Color kConfirmRed = gfx::Color::rgb255(157, 7, 18);
constexpr const char* kResultFormat = "委托已提交，委托序号为";
// A one-try order whose reply carries no row: the counter may or may not
// have taken it.
constexpr const char* kResultUnknown = "委托结果未知，请到\"当日委托\"中查看委托是否已提交，以免重复委托";

// Reads the order number of a submit reply: nothing when the reply has no
// row (the result is unknown).
std::optional<std::string> orderNumber(const ZELTCRS::List& sets, const char* field = "sno");
// How a fund order's reply is told: the order number (kResultFormat), or
// kResultUnknown without one.
TradeSubmitAnswer orderAnswer(const ZELTCRS::List& sets);
// Shows a submit's result under "温馨提示": "委托已提交，委托序号为…" tagged
// resultTag (closing it resets the form), or that the result is unknown
// (the form keeps the order so that the customer can check first, and the
// next submit of the order asks first).
void reportOrder(SMTradeBaseView& form, const std::string& key, const ZELTCRS::List& sets, int resultTag);
// The change test of a form's fields: codes take letters and digits,
// amounts and units the amount rule; other fields nothing.
bool acceptsEdit(ui::TextField& field, const std::string& replacement, bool isCode, bool isAmount);

} // namespace fundform
