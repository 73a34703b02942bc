/*
 * Turns a column's field number into the record's text; an unset field and a number without a case
 * both come back as nullopt, so callers can't tell the two apart.
 */
#include "market/IntentQuotedRecord.h"

std::optional<std::string> IntentQuotedRecord::valToText(int id) const {
    switch (id) {
    case 0: return orderID;
    case 1: return scode;
    case 2: return sname;
    case 3: return std::to_string(volume);
    case 4: return price;
    case 5: return seat;
    case 7: return bsName;
    case 8: return trader;
    case 9: return userName;
    case 10: return contact;
    case 11: return time;
    case 12: return orderNumber;
    case 13: return refTime;
    default: return std::nullopt;
    }
}
