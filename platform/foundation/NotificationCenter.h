#pragma once

#include "foundation/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace foundation {

struct Notification {
    std::string name;
    const void* object = nullptr;
    Value userInfo;
};

// Application-wide named events. Observers are non-owning addresses used only
// as keys: an observer must remove itself before it goes away. Posting calls
// the matching observers synchronously, in the order they were added, on the
// calling thread (which is the main loop's). An observer removed while a post
// is under way is not called afterwards in that post; one added during a post
// is called from the next post on.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    // The process's centre; never destroyed, so an observer may remove
    // itself from it while the process ends.
    static NotificationCenter& defaultCenter();

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // object null: notifications of that name from any sender.
    void addObserver(const void* observer, std::string name, const void* object, Handler handler);
    void post(std::string name, const void* object = nullptr, Value userInfo = {});
    void post(const Notification& notification);
    void removeObserver(const void* observer);
    void removeObserver(const void* observer, const std::string& name);
    void removeObserver(const void* observer, const std::string& name, const void* object);

    // Number of registrations (tests).
    std::size_t observerCount() const;
    // Tests: forgets every observer.
    void removeAllObservers();

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace foundation
