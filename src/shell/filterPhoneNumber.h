#pragma once

#include <string>
#include <string_view>

// Only the digits '0' to '9' of a phone number, in their order (before
// dialling it).
std::string filterPhoneNumber(std::string_view text);
