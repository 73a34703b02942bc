#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What a submit acts on: what tells one order from another when an earlier
// submit's outcome is unknown. Two submits of the same function are the same
// order when their subjects agree, whatever their price, quantity, amount,
// order type or time: the same security, fund, product or IPO code and side
// of an order, the same bank or account and direction of a transfer, the
// same contract or order number of a repayment or cancel. A submit whose
// subject names nothing is told apart by its function alone (a password
// change, the answers of a questionnaire).
//
// The subject is read from the request text as the server reads it (the
// first value of each name, names in any case), so that it says what was
// sent; a kind of page states it once (the order form, the fund form, the
// cancel lists, the product forms).
struct TradeSubmitSubject {
    TradeSubmitSubject() = default;
    TradeSubmitSubject(std::vector<std::string> fields, std::vector<std::string> numbers = {},
                       std::string side = {})
        : fields(std::move(fields)), numbers(std::move(numbers)), side(std::move(side)) {}

    // Pairs whose values name the thing, compared as they are written: a
    // security code keeps its leading zeros.
    std::vector<std::string> fields;
    // Pairs the counter reads as numbers ("1", "1.0" and "01" alike): a
    // vote's proposal code.
    std::vector<std::string> numbers;
    // What the request does not say on its own: the side of a stock order
    // (its bsflag carries the order type too), or the name of the thing
    // (a permission) where no pair names it.
    std::string side;

    bool empty() const { return fields.empty() && numbers.empty() && side.empty(); }
};

// What a page's submit sends, as the customer entered it, the entry of the
// page's own menu where its outcome shows, and what it acts on. When the
// outcome of the submit stays unknown, the question before the same order
// goes again names the order by these words:
//
//   requests().submit(kOrderKey, {"操作类别:买入委托\n证券代码:600100\n...", "委托查询", subject},
//                     text, onReply);
struct TradeSubmitNote {
    TradeSubmitNote() = default;
    TradeSubmitNote(std::string what, std::string checkIn, TradeSubmitSubject subject = {})
        : what(std::move(what)), checkIn(std::move(checkIn)), subject(std::move(subject)) {}

    // One line or a few, "label:value" as the confirmation shows them.
    std::string what;
    // The menu's query entry ("委托查询", "银证转账查询", "当日委托" ...); empty
    // when there is none to name.
    std::string checkIn;
    // What the submit acts on (kept only as the order it names).
    TradeSubmitSubject subject;

    // The lines of a confirmation the customer accepted, without its blank
    // lines, the indent of a line and its closing question ("是否确认以上买入
    // 委托?", "确认提交委托?"): what it asked the customer to confirm. A
    // confirmation that is a question alone stays as it is.
    static std::string linesOf(std::string_view confirmation);
};
