#pragma once

// Registers the margin account's pages (and the pages the ordinary trade
// menu shares with it) with the trade page registry; the app calls it at
// start-up, tests call it too.
void RegisterMarginTradePages();
