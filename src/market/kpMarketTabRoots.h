#pragma once

// Puts the real quote lists and menu screens in place of the tab bar's
// stand-ins: the watch list becomes a kpGridController and every menu item a
// kpMenuController. The application calls it once at start-up, before the
// tab bar is made.
void InstallMarketTabRoots();
