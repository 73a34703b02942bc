#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "trade/stock/stockTransferPackage.h"

struct StockTransferbsParam {
    std::string scode;
    char cbs = 0;
    std::int32_t price = 0;
    std::int32_t volume = 0;
    std::string seat;     // counterparty seat
    std::string OrderNum; // agreement number
};

struct StockbsOrderParam {
    std::int32_t scode = 0;
};

struct IntentQuotedQueryParam {
    char cbs = 0;
    std::string scode;
    std::string order; // agreement number
    std::int32_t start = 0;
};

// The binary share-transfer requests: fills a package of function 873
// (intention quotes), 871 (an order) or 523 (order key) from its parameter
// object. The pages send key=value requests instead; nothing carries these
// packages, so the centre keeps the last body built for whoever adds the frame.
class StockTransferCenter {
public:
    static StockTransferCenter& sharedTransferCenter();

    StockTransferbsParam& transferbsParam() { return transferbsParam_; }
    StockbsOrderParam& bsOrderParam() { return bsOrderParam_; }
    IntentQuotedQueryParam& intentQuotedParam() { return intentQuotedParam_; }

    // Builds the function's package; 0. An unknown function builds nothing.
    int SendRequest(int function);
    const std::optional<StockTransferBody>& lastBody() const { return lastBody_; }

private:
    StockTransferCenter() = default;

    StockTransferbsParam transferbsParam_;
    StockbsOrderParam bsOrderParam_;
    IntentQuotedQueryParam intentQuotedParam_;
    std::optional<StockTransferBody> lastBody_;
};
