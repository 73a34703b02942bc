#pragma once

#include "kit/ZELTCRS.h"
#include "quote/ZELBaseRequest.h"

#include <memory>

// Reads the record sets of an answer into the result object of its request,
// chosen by the identifier key's beginning (the registration, log-on and menu
// answers also change the quote service's state, see ZELLogonAnswers; the
// menu answer needs the plain body). Answers null when the key names no
// answer, or for a diagnosis answer of an unknown kind. A first set that is
// an error set gives a failed plain result; so does an answer whose objects
// would take more than twice its bytes and 4 MiB (every answer a server
// sends fits: none of it is kept).
std::shared_ptr<ZELBaseResponse> ZELReadAnswer(ZELBaseRequest& request, const ZELTCRS::List& sets,
                                               const std::vector<std::uint8_t>& body = {});

// The text of column i of the current record: the decimal text for packed
// decimals (type 102), the column's text otherwise; at most `maxBytes`
// bytes of it (whole characters).
std::string ZELColumnText(const ZELTCRS& set, int column, std::size_t maxBytes = std::string::npos);
