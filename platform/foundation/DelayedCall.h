#pragma once

#include <functional>
#include <string>

namespace foundation {

// Calls fn on the main loop after delay seconds, filed under the target's
// address and the action name so that it can be cancelled. The target is not
// owned: the caller cancels its requests before the target goes away. These
// functions belong to the main loop's thread.
void performAfterDelay(const void* target, std::string action, double delay, std::function<void()> fn);
// Cancels every pending call of the target.
void cancelPreviousPerformRequests(const void* target);
// Cancels the target's pending calls of that action.
void cancelPreviousPerformRequests(const void* target, const std::string& action);
// Number of pending calls of the target (of every action when empty).
std::size_t pendingPerformRequests(const void* target, const std::string& action = {});

} // namespace foundation
