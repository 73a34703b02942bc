#pragma once

#include <cstdint>
#include <string>

// Large counts and amounts with the units 万 (10^4) and 亿 (10^8).
std::string FormatBigInteger(std::int64_t value);
std::string FormatBigFloat(float amount);
