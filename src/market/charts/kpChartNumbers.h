#pragma once

#include "kit/ZELFloat.h"

#include <cstdint>
#include <optional>

class ZELTCRS;

// How the charts read the numbers of their record sets, fast enough for a
// refresh of every bar and indicator.

// The server's mark for a value it does not have.
inline constexpr std::int64_t kpMissingValue = 999999999;

// The decimal as a single float: the same value as ZELFloat::toFloat (the
// float nearest the decimal), without going through its text.
float kpDecimalFloat(const ZELFloat& value);
// The single-precision product of the magnification and the decimal, cut
// toward zero; 0 for no decimal.
std::int32_t kpScaledDecimal(const std::optional<ZELFloat>& value, std::int32_t magnification);
// The 64-bit integer of a column's text in the current record (a packed
// decimal reads as its packed integer; 0 for a text without a number).
std::int64_t kpColumnInteger(const ZELTCRS& set, int column);
