/*
 * Serialises the query in wire order: 34 + 7 + 1 + 4 + 11 + 21 = 78 bytes.
 */
#include "trade/stock/stockTransferQueryPackage.h"

#include "trade/framework/DataWriter.h"

StockTransferBody stockTransferQueryPackage::makeData() const {
    // (78 + 23) / 24 is 4 whole blocks, so 96 bytes are sent.
    const std::size_t length = roundedLength(kBodyLength);
    DataWriter writer = DataWriter::initWithLen(length);
    writeHead(writer);
    writer.writeBytesForce(pcsCode_, pcsCode_.size());
    writer.writeChar(m_cbs);
    writer.writeInt(m_start);
    writer.writeBytesForce(pcOrderNum_, pcOrderNum_.size());
    writer.skip(21); // reserved
    return {kFunction, writer.getData(), 0, length, 1020, m_branchCode, m_branchCode};
}
