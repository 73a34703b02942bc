#pragma once

// Installs the margin function menu for credit logins and registers its
// order forms with the trade page registry; the app calls it at start-up,
// tests call it too.
void RegisterMarginTradeMenu();
