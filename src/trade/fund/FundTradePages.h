#pragma once

// Registers the open-end fund container and pages with the trade page
// registry (the app calls it at start-up; tests call it too).
void RegisterFundTradePages();
