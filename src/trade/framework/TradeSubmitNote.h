#pragma once

#include <string>
#include <string_view>

// What a page's submit sends, as the customer entered it, and the entry of
// the page's own menu where its outcome shows. When the outcome of the
// submit stays unknown, the question before the same order goes again names
// the order by these words:
//
//   requests().submit(kOrderKey, {"操作类别:买入委托\n证券代码:600100\n...", "委托查询"}, text, onReply);
struct TradeSubmitNote {
    // One line or a few, "label:value" as the confirmation shows them.
    std::string what;
    // The menu's query entry ("委托查询", "银证转账查询", "当日委托" ...); empty
    // when there is none to name.
    std::string checkIn;

    // The lines of a confirmation the customer accepted, without its blank
    // lines, the indent of a line and its closing question ("是否确认以上买入
    // 委托?", "确认提交委托?"): what it asked the customer to confirm. A
    // confirmation that is a question alone stays as it is.
    static std::string linesOf(std::string_view confirmation);
};
