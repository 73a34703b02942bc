#pragma once

#include "kit/ZELTCRS.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What the customer is told of a submit's reply: the words under their
// title, or, when the reply does not say what the counter did, the words
// that say so (known false: the order's next submit asks first).
struct TradeSubmitAnswer {
    std::string title;
    std::string message;
    bool known = true;
};

// How a submit's reply is told, from the reply's record sets alone: the page
// tells its answer with it, and so does the framework when the page has gone
// before the answer came.
using TradeSubmitTeller = std::function<TradeSubmitAnswer(const ZELTCRS::List& sets)>;

// What a page's submit sends, as the customer entered it, the entry of the
// page's own menu where its outcome shows, and how its reply is told. When
// the outcome of the submit stays unknown, the question before the same
// order goes again names the order by these words:
//
//   requests().submit(kOrderKey, {"操作类别:买入委托\n证券代码:600100\n...", "委托查询", tellOrder},
//                     text, onReply);
//
// Which order a submit is comes from its request text alone
// (TradeUnknownOutcomes::orderOf).
struct TradeSubmitNote {
    TradeSubmitNote() = default;
    TradeSubmitNote(std::string what, std::string checkIn, TradeSubmitTeller tell = {},
                    std::string thing = {})
        : what(std::move(what)), checkIn(std::move(checkIn)), tell(std::move(tell)), thing(std::move(thing)) {
    }

    // One line or a few, "label:value" as the confirmation shows them.
    std::string what;
    // The menu's query entry ("委托查询", "银证转账查询", "当日委托" ...); empty
    // when there is none to name.
    std::string checkIn;
    // How its reply is told, also when its page has gone (none: a reply
    // without an error set is told as taken, in the page's confirmation
    // words).
    TradeSubmitTeller tell;
    // What the request's pairs do not name (a permission granted by a text
    // the server gave): part of the order's name.
    std::string thing;
    // What the counter's answer (a reply without an error set) changes in
    // the session that sent it, such as the new password in the session
    // string: done as the answer comes, whether the page is still there or
    // not, but only while the login that sent it is still on. It reads the
    // reply itself (none: the answer changes nothing of the session).
    std::function<void(const ZELTCRS::List& sets)> apply;

    // The lines of a confirmation the customer accepted, without its blank
    // lines, the indent of a line and its closing question ("是否确认以上买入
    // 委托?", "确认提交委托?"): what it asked the customer to confirm. A
    // confirmation that is a question alone stays as it is.
    static std::string linesOf(std::string_view confirmation);
};

namespace trade {

// The answer "<prefix><number>" under "温馨提示", the number being the field
// of the first record of set 0; a reply without that record (or without
// rows, or, when the number is required, without the number) does not say
// what the counter did: `unknown` is told and the outcome stays unknown.
TradeSubmitTeller numberedAnswer(std::string prefix, std::string field, std::string unknown,
                                 bool numberRequired = false);
// The same words for any reply without an error set.
TradeSubmitTeller fixedAnswer(std::string words);
// The words when set 0 has a first record, else `unknown` (outcome unknown).
TradeSubmitTeller recordAnswer(std::string words, std::string unknown);

} // namespace trade
