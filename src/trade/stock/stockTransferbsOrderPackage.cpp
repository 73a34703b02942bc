/*
 * Serialises one integer without the common head or the rounding to 24 bytes.
 */
#include "trade/stock/stockTransferbsOrderPackage.h"

#include "trade/framework/DataWriter.h"

StockTransferBody stockTransferbsOrderPackage::makeData() const {
    DataWriter writer = DataWriter::initWithLen(4);
    writer.writeInt(m_scode);
    return {kFunction, writer.getData(), 0, 4, 1000, 0, 0};
}
