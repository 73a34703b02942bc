#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace device {

enum class SmsResult { Sent, Cancelled, Failed };

struct SmsDraft {
    std::string body;
    std::vector<std::string> recipients;
};

// Stand-in for the system's message composer. compose() "shows" a draft; the
// user's answer comes from a test or the app's script mode through
// finishPending(), which calls the completion once.
class SmsComposer {
public:
    using Completion = std::function<void(SmsResult)>;

    // Whether the device can send text messages (true unless set otherwise).
    static bool canSendText();
    static void setCanSendText(bool can);

    // False, and no completion ever, when the device cannot send text or a
    // draft is already on screen.
    static bool compose(std::string body, std::vector<std::string> recipients, Completion completion);
    static std::optional<SmsDraft> pending();
    // Ends the draft on screen with that result; false when there is none.
    static bool finishPending(SmsResult result);

    // Tests: no draft, sending possible.
    static void reset();
};

} // namespace device
