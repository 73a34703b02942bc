#pragma once

#include "firmsim/Handlers.h"
#include "firmsim/RecordSet.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace firmsim {
class Server;
}

namespace firmsim::counter {
class Counter;
}

// Reply helpers the counter's function groups share.
namespace firmsim::counter {

// A reply holding only the counter's error set.
Reply refusal(const std::string& message);
// One row of text columns, in order.
RecordSet textRow(const std::vector<std::pair<std::string, std::string>>& cells);
// The same as Unicode columns, for texts that may hold Chinese.
RecordSet unicodeRow(const std::vector<std::pair<std::string, std::string>>& cells);
// A copy of a set with the named texts in every row: a field the set has
// takes the text (an integer field its number), a field it lacks is added
// as a text column.
RecordSet withTexts(const RecordSet& set, const std::vector<std::pair<std::string, std::string>>& texts);

// Puts a handler in front of mfunc/sfunc: the calls that `takes` accepts
// go to `answer` (with the handler it replaces), the others to the
// handler it replaces. Nothing happens when mfunc/sfunc has no handler yet.
void divert(Server& server, const char* mfunc, const char* sfunc, std::function<bool(const Call&)> takes,
            std::function<Reply(const Call&, const Handler& previous)> answer);

// A counter function: the reply to a call, worked out under the counter's lock.
using CounterFunction = Reply (*)(Counter&, const Call&);
// Puts a counter function under mfunc/sfunc.
void answerWith(Server& server, const std::shared_ptr<Counter>& counter, const char* mfunc, const char* sfunc,
                CounterFunction function);

// The usual answer of a submit: "ER_Int" 1 (and any further text columns).
RecordSet accepted(const std::vector<std::pair<std::string, std::string>>& cells = {});

} // namespace firmsim::counter
