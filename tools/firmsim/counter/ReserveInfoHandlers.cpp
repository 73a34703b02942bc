// 500/704: changes the customer's reserved information (预留信息), the short
// text the counter returns with every login. The client sends it
// percent-escaped as UTF-8.
#include "firmsim/Server.h"
#include "firmsim/counter/CounterHandlers.h"
#include "firmsim/counter/CounterReplies.h"
#include "foundation/Text.h"

namespace firmsim::counter {

namespace {

// Checks the reserved text a customer sends and stores it in the customer's record. The text is
// unescaped before the lock is taken, and the session is checked before the text, so a caller
// without one gets the session's error.
RecordSet result(const std::string& code, const std::string& message) {
    RecordSet set;
    set.column("ErrCode", FieldType::Text).column("ErrMsg", FieldType::Unicode);
    set.row({code, message});
    return set;
}

} // namespace

void installReserveInfoHandlers(Server& server, const std::shared_ptr<Counter>& counter) {
    server.handlers().set("500", "704", [counter](const Call& call) {
        const auto prompt = foundation::text::percentUnescape(call.envelope.value("prompt").value_or(""));
        return counter->with([&](Counter& c) {
            SessionMatch match = c.session(call.envelope);
            if (!match.customer) return refusal(match.error);
            if (!prompt || prompt->empty()) return refusal("请输入预留信息");
            // Comes before the length test, which counts UTF-16 units and needs well-formed text
            // to do so.
            if (!foundation::text::isValidUtf8(*prompt)) return refusal("预留信息编码有误");
            if (foundation::text::utf16Length(*prompt) > 50) return refusal("预留信息不能超过50个字");
            // find_first_of compares single bytes, which suits the ASCII characters. The
            // full-width colon takes three bytes in UTF-8 and is searched as a whole, or other
            // characters sharing one of its bytes would be refused.
            if (prompt->find_first_of("#%&+/\\=? .:") != std::string::npos ||
                prompt->find("：") != std::string::npos)
                return refusal("预留信息包含非法字符");
            match.customer->prompt = *prompt;
            return Reply::ok({result("0", "修改成功")});
        });
    });
}

} // namespace firmsim::counter
