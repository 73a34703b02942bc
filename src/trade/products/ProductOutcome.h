#pragma once

// What the product pages tell the customer when a submit's reply does not
// say what the counter did (the next submit of the order asks first).
inline constexpr const char* kProductOutcomeUnknown = "委托结果未知，请查询委托后再操作";
