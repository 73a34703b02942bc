#pragma once

#include "trade/stock/stockTransferPackage.h"

// Function 871, a share-transfer order: the head, stock code (7 bytes),
// side or type, price, volume, counterparty seat (11), agreement number (11)
// and a reserved field (10): 82 bytes, sent as 96.
class stockTransferTradePackage : public stockTransferPackage {
public:
    static constexpr int kFunction = 871;
    static constexpr std::size_t kBodyLength = 82;

    void setScode(const std::string& text) { put(pcsCode_, text); }
    void setSeat(const std::string& text) { put(pcseat_, text); }
    void setOrderNum(const std::string& text) { put(pcOrderNum_, text); }
    char m_cbs = 0;
    std::int32_t m_price = 0;
    std::int32_t m_volume = 0;
    int m_branchCode = 0;

    StockTransferBody makeData() const override;

private:
    std::array<std::uint8_t, 7> pcsCode_{};
    std::array<std::uint8_t, 11> pcseat_{};
    std::array<std::uint8_t, 11> pcOrderNum_{};
};
