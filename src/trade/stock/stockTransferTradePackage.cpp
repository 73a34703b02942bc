/*
 * Serialises the order in wire order: 34 + 7 + 1 + 4 + 4 + 11 + 11 + 10 = 82 bytes.
 */
#include "trade/stock/stockTransferTradePackage.h"

#include "trade/framework/DataWriter.h"

StockTransferBody stockTransferTradePackage::makeData() const {
    // (82 + 23) / 24 is 4 whole blocks, so 96 bytes are sent.
    const std::size_t length = roundedLength(kBodyLength);
    DataWriter writer = DataWriter::initWithLen(length);
    writeHead(writer);
    writer.writeBytesForce(pcsCode_, pcsCode_.size());
    writer.writeChar(m_cbs);
    writer.writeInt(m_price);
    writer.writeInt(m_volume);
    writer.writeBytesForce(pcseat_, pcseat_.size());
    writer.writeBytesForce(pcOrderNum_, pcOrderNum_.size());
    writer.skip(10); // reserved
    return {kFunction, writer.getData(), 0, length, 1020, m_branchCode, m_branchCode};
}
