/*
 * Turns the parameter objects into request bodies. A caller fills the parameters for its function
 * through the shared instance, calls SendRequest with the function number and then reads lastBody.
 * There is one slot for the result, so a later successful build replaces the earlier body.
 */
#include "trade/stock/StockTransferCenter.h"

#include "trade/stock/stockTransferQueryPackage.h"
#include "trade/stock/stockTransferTradePackage.h"
#include "trade/stock/stockTransferbsOrderPackage.h"

StockTransferCenter& StockTransferCenter::sharedTransferCenter() {
    static StockTransferCenter center; // made once, thread-safe
    return center;
}

int StockTransferCenter::SendRequest(int function) {
    switch (function) {
    case stockTransferQueryPackage::kFunction: {
        stockTransferQueryPackage package;
        package.setScode(intentQuotedParam_.scode);
        package.m_cbs = intentQuotedParam_.cbs;
        package.setOrderNum(intentQuotedParam_.order);
        package.m_start = intentQuotedParam_.start;
        lastBody_ = package.makeData();
        break;
    }
    case stockTransferTradePackage::kFunction: {
        stockTransferTradePackage package;
        package.setScode(transferbsParam_.scode);
        package.m_cbs = transferbsParam_.cbs;
        // Seat and agreement number belong to the deal-confirm orders only.
        if (transferbsParam_.cbs == 'J' || transferbsParam_.cbs == 'j') {
            package.setSeat(transferbsParam_.seat);
            package.setOrderNum(transferbsParam_.OrderNum);
        }
        package.m_price = transferbsParam_.price;
        package.m_volume = transferbsParam_.volume;
        lastBody_ = package.makeData();
        break;
    }
    case stockTransferbsOrderPackage::kFunction:
        lastBody_ = stockTransferbsOrderPackage().makeData();
        break;
    default:
        // The body from an earlier call stays in place, and the return value is 0 here too, so a
        // caller cannot tell from either that nothing was built.
        break;
    }
    return 0;
}
