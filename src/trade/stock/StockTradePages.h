#pragma once

// Registers the ordinary account's stock pages with the trade page registry
// (the app calls it at start-up; tests call it too).
void RegisterStockTradePages();
