#pragma once

// Registers the product pages (澄盈宝, 澄利通, cash products) with the trade
// page registry; the app and the tests call it once at start-up.
void RegisterProductTradePages();
