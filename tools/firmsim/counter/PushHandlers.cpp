// 501/29: registers a device's push token under the quote service's user
// id; "ER_Int" 1 confirms.
#include "firmsim/Server.h"
#include "firmsim/counter/CounterHandlers.h"
#include "firmsim/counter/CounterReplies.h"

namespace firmsim::counter {

// Stores the push token a device sends under its user id, after checking that the id is present
// and the token is 1 to 200 hex digits; no customer session is involved.
void installPushHandlers(Server& server, const std::shared_ptr<Counter>& counter) {
    server.handlers().set("501", "29", [counter](const Call& call) {
        const std::string utid = call.envelope.value("utid").value_or("");
        const std::string token = call.envelope.value("devicetoken").value_or("");
        const bool hex = !token.empty() && token.size() <= 200 &&
                         token.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
        if (utid.empty() || !hex) return refusal("设备注册信息不完整");
        // Assignment keeps one token per user id, so registering again replaces the earlier one.
        counter->with([&](Counter& c) { c.pushTokens()[utid] = token; });
        return Reply::ok({accepted()});
    });
}

} // namespace firmsim::counter
