#pragma once

#include "trade/stock/stockTransferPackage.h"

// Function 523: a numeric stock code alone, 4 bytes big-endian.
class stockTransferbsOrderPackage : public stockTransferPackage {
public:
    static constexpr int kFunction = 523;
    std::int32_t m_scode = 0;

    StockTransferBody makeData() const override;
};
