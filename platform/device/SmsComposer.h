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

// Stand-in for the system's message composer. compose() shows a draft
// through the presenter (the UI layer installs a composer sheet whose
// buttons answer); the answer comes through finishPending(), from that
// sheet, a test or the app's script mode, and calls the completion once.
class SmsComposer {
public:
    using Completion = std::function<void(SmsResult)>;

    // How a draft is put on screen and taken off again. Kept by reset().
    struct Presenter {
        std::function<void(const SmsDraft&)> show;
        std::function<void()> hide;
    };
    static void setPresenter(Presenter presenter);

    // Whether the device can send text messages (true unless set otherwise).
    static bool canSendText();
    static void setCanSendText(bool can);

    // False, and no completion ever, when the device cannot send text or a
    // draft is already on screen.
    static bool compose(std::string body, std::vector<std::string> recipients, Completion completion);
    static std::optional<SmsDraft> pending();
    // Ends the draft on screen with that result (taking it off the screen
    // first); false when there is none.
    static bool finishPending(SmsResult result);

    // Tests: no draft, sending possible (the presenter stays).
    static void reset();
};

} // namespace device
