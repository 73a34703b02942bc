/*
 * Delivers named events to registered handlers, synchronously on the posting thread. addObserver
 * appends a Registration to the shared State; post copies the matching ones under the lock and
 * then calls them without it. The remove functions go through removeWhere, which marks entries
 * before erasing them, so that a post already under way skips them.
 */
#include "foundation/NotificationCenter.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace foundation {

namespace {
// Held by shared_ptr because a post keeps its own list: the handler must outlive its removal, even
// when it removes itself while running. The removed flag is read and written under the State's
// mutex.
struct Registration {
    const void* observer;
    std::string name;   // empty: every name
    const void* object; // null: every sender
    NotificationCenter::Handler handler;
    bool removed = false;
};
} // namespace

struct NotificationCenter::State {
    mutable std::recursive_mutex mutex;
    std::vector<std::shared_ptr<Registration>> registrations;

    template <class Match>
    void removeWhere(Match match) {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        auto& list = registrations;
        // Erasing alone would not reach the copies held by a running post, so the flag is set
        // first.
        for (auto& r : list)
            if (match(*r)) r->removed = true;
        list.erase(std::remove_if(list.begin(), list.end(), [](const auto& r) { return r->removed; }),
                   list.end());
    }
};

NotificationCenter& NotificationCenter::defaultCenter() {
    // Never destroyed: observers that go away while the process ends (the
    // main loop's leftover work, other process-wide objects) still remove
    // themselves from it.
    static NotificationCenter* const center = new NotificationCenter;
    return *center;
}

NotificationCenter::NotificationCenter() : state_(std::make_shared<State>()) {}

NotificationCenter::~NotificationCenter() = default;

void NotificationCenter::addObserver(const void* observer, std::string name, const void* object,
                                     Handler handler) {
    // An empty handler would throw when called, so it is not registered.
    if (!handler) return;
    auto registration =
        std::make_shared<Registration>(Registration{observer, std::move(name), object, std::move(handler)});
    std::lock_guard<std::recursive_mutex> lock(state_->mutex);
    // Duplicates are kept: an observer added twice is called twice per post, and a single removal
    // drops both.
    state_->registrations.push_back(std::move(registration));
}

void NotificationCenter::post(std::string name, const void* object, Value userInfo) {
    post(Notification{std::move(name), object, std::move(userInfo)});
}

void NotificationCenter::post(const Notification& notification) {
    // This copy fixes who is called and in which order, so handlers may change the registrations
    // without disturbing the loop.
    std::vector<std::shared_ptr<Registration>> matching;
    {
        std::lock_guard<std::recursive_mutex> lock(state_->mutex);
        for (const auto& r : state_->registrations) {
            if (!r->name.empty() && r->name != notification.name) continue;
            if (r->object != nullptr && r->object != notification.object) continue;
            matching.push_back(r);
        }
    }
    // Keep the state alive for the post even if the centre goes away in a handler.
    auto keep = state_;
    for (const auto& r : matching) {
        bool removed;
        {
            std::lock_guard<std::recursive_mutex> lock(keep->mutex);
            // The flag is read afresh before each call, since an earlier handler may have removed
            // this one. The lock is released before the handler runs.
            removed = r->removed;
        }
        if (!removed) r->handler(notification);
    }
}

void NotificationCenter::removeObserver(const void* observer) {
    state_->removeWhere([observer](const Registration& r) { return r.observer == observer; });
}

void NotificationCenter::removeObserver(const void* observer, const std::string& name) {
    // The name is compared exactly here: an empty one removes only registrations made for every
    // name.
    state_->removeWhere([&](const Registration& r) { return r.observer == observer && r.name == name; });
}

void NotificationCenter::removeObserver(const void* observer, const std::string& name, const void* object) {
    state_->removeWhere([&](const Registration& r) {
        // Here an empty name or a null object matches everything, unlike in the two-argument form.
        return r.observer == observer && (name.empty() || r.name == name) &&
               (object == nullptr || r.object == object);
    });
}

std::size_t NotificationCenter::observerCount() const {
    std::lock_guard<std::recursive_mutex> lock(state_->mutex);
    return state_->registrations.size();
}

void NotificationCenter::removeAllObservers() {
    state_->removeWhere([](const Registration&) { return true; });
}

} // namespace foundation
