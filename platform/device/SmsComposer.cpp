/*
 * Holds at most one message draft, from compose until finishPending hands the result to its
 * completion. Draft and completion share one state object, while the presenter is stored apart so
 * that reset can replace that object whole.
 */
#include "device/SmsComposer.h"

#include <utility>

namespace device {

namespace {
struct State {
    bool canSend = true;
    std::optional<SmsDraft> draft;
    SmsComposer::Completion completion;
};
State& state() {
    static State s;
    return s;
}
SmsComposer::Presenter& presenter() {
    static SmsComposer::Presenter p;
    return p;
}
} // namespace

void SmsComposer::setPresenter(Presenter p) {
    presenter() = std::move(p);
}

bool SmsComposer::canSendText() {
    return state().canSend;
}
void SmsComposer::setCanSendText(bool can) {
    state().canSend = can;
}

bool SmsComposer::compose(std::string body, std::vector<std::string> recipients, Completion completion) {
    auto& s = state();
    if (!s.canSend || s.draft) return false;
    s.draft = SmsDraft{std::move(body), std::move(recipients)};
    s.completion = std::move(completion);
    if (presenter().show) presenter().show(*s.draft);
    return true;
}

std::optional<SmsDraft> SmsComposer::pending() {
    return state().draft;
}

bool SmsComposer::finishPending(SmsResult result) {
    auto& s = state();
    if (!s.draft) return false;
    // Cleared first: the completion may compose the next message.
    s.draft.reset();
    // Moved to a local so that a completion composing again stores its own callback without
    // overwriting the one being run.
    auto completion = std::move(s.completion);
    s.completion = nullptr;
    if (presenter().hide) presenter().hide();
    if (completion) completion(result);
    return true;
}

void SmsComposer::reset() {
    // Read before the state is replaced, or hide would never run. The dropped draft's completion
    // is not called.
    const bool shown = state().draft.has_value();
    state() = State{};
    if (shown && presenter().hide) presenter().hide();
}

} // namespace device
