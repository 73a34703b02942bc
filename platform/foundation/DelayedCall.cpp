#include "foundation/DelayedCall.h"

#include "foundation/RunLoop.h"

#include <map>
#include <vector>

namespace foundation {

namespace {
struct Pending {
    std::string action;
    RunLoop::TimerId id;
};

// Pending calls by target, on the main loop only. Never destroyed, like the
// loop: a target that goes away while the process ends still cancels its calls.
std::map<const void*, std::vector<Pending>>& registry() {
    static auto* const pending = new std::map<const void*, std::vector<Pending>>;
    return *pending;
}

void forget(const void* target, RunLoop::TimerId id) {
    auto& all = registry();
    auto it = all.find(target);
    if (it == all.end()) return;
    auto& list = it->second;
    for (auto p = list.begin(); p != list.end(); ++p) {
        if (p->id == id) {
            list.erase(p);
            break;
        }
    }
    if (list.empty()) all.erase(it);
}
} // namespace

void performAfterDelay(const void* target, std::string action, double delay, std::function<void()> fn) {
    auto& loop = RunLoop::main();
    // The id is known only after scheduling; the call looks itself up by it.
    auto id = std::make_shared<RunLoop::TimerId>(0);
    *id = loop.schedule(delay, [target, id, fn = std::move(fn)] {
        forget(target, *id);
        if (fn) fn();
    });
    auto& list = registry()[target];
    // Drop entries whose calls the loop no longer holds (a loop reset).
    std::erase_if(list, [&loop](const Pending& p) { return !loop.isScheduled(p.id); });
    list.push_back(Pending{std::move(action), *id});
}

void cancelPreviousPerformRequests(const void* target) {
    auto& all = registry();
    auto it = all.find(target);
    if (it == all.end()) return;
    const auto list = std::move(it->second);
    all.erase(it);
    for (const auto& p : list)
        RunLoop::main().cancel(p.id);
}

void cancelPreviousPerformRequests(const void* target, const std::string& action) {
    auto& all = registry();
    auto it = all.find(target);
    if (it == all.end()) return;
    auto& list = it->second;
    for (auto p = list.begin(); p != list.end();) {
        if (p->action == action) {
            RunLoop::main().cancel(p->id);
            p = list.erase(p);
        } else {
            ++p;
        }
    }
    if (list.empty()) all.erase(it);
}

std::size_t pendingPerformRequests(const void* target, const std::string& action) {
    auto& all = registry();
    auto it = all.find(target);
    if (it == all.end()) return 0;
    std::size_t count = 0;
    for (auto& p : it->second) {
        // A loop reset() drops timers behind our back: count only live ones.
        if (RunLoop::main().isScheduled(p.id) && (action.empty() || p.action == action)) ++count;
    }
    return count;
}

} // namespace foundation
