#pragma once

#include "trade/stock/stockTransferPackage.h"

// Function 873, the intention-quote query: the head, stock code (7 bytes),
// side or type, first record, agreement number (11) and a reserved field
// (21): 78 bytes, sent as 96.
class stockTransferQueryPackage : public stockTransferPackage {
public:
    static constexpr int kFunction = 873;
    static constexpr std::size_t kBodyLength = 78;

    void setScode(const std::string& text) { put(pcsCode_, text); }
    void setOrderNum(const std::string& text) { put(pcOrderNum_, text); }
    char m_cbs = 0;
    std::int32_t m_start = 0;
    int m_branchCode = 0;

    StockTransferBody makeData() const override;

private:
    std::array<std::uint8_t, 7> pcsCode_{};
    std::array<std::uint8_t, 11> pcOrderNum_{};
};
