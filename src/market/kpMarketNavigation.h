#pragma once

// Installs the market screens into the market navigator: the stock page, the
// stock search and the sector list. Called once at start-up.
void InstallMarketNavigator();
