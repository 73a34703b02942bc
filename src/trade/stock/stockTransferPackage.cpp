/*
 * Writes the shared head in a fixed order, 1 + 1 + 12 + 10 + 10 = 34 bytes; a derived body must
 * call it before its own fields.
 */
#include "trade/stock/stockTransferPackage.h"

#include "trade/framework/DataWriter.h"

void stockTransferPackage::writeHead(DataWriter& writer) const {
    writer.writeChar(char(m_cbourse));
    writer.writeChar(char(m_cAccount));
    writer.writeBytesForce(pcUserName_, pcUserName_.size());
    writer.writeBytesForce(pcReserve1_, pcReserve1_.size());
    writer.writeBytesForce(pcPassword_, pcPassword_.size());
}
