#pragma once

// Installs the stock page's sub-pages built in this folder (search, deal
// ticks, company data, research reports, diagnosis)
// into the stock page's page makers. Called once at start-up.
void InstallDetailSubPages();
