#pragma once

// Registers the ordinary account's exchange-service pages (transfers
// between own fund accounts, the share-transfer market, trading
// permissions) with the trade page registry; RegisterStockTradePages calls it.
void RegisterStockServicePages();
