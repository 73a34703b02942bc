#pragma once

// Registers the risk assessment and e-contract pages with the trade menu.
void RegisterEContractPages();
