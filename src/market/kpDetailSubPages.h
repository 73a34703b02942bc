#pragma once

// Installs the stock page's sub-pages built in this folder (deal ticks,
// company data, research reports)
// into the stock page's page makers. Called once at start-up.
void InstallDetailSubPages();
