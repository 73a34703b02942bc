#include "ui/Animation.h"

#include <map>

#include "foundation/RunLoop.h"
#include "ui/View.h"

namespace ui {

namespace {

struct Pending {
    foundation::RunLoop::TimerId timer = 0;
    const void* owner = nullptr;
};

struct OpenBlock {
    Animation::Record record;
    void* context = nullptr;
    const void* delegate = nullptr;
    Animation::DidStop didStop;
};

struct State {
    std::vector<OpenBlock> open; // nested begin/commit blocks, innermost last
    std::vector<Animation::Record> records;
    std::map<Animation::Id, Pending> pending;
    Animation::Id nextId = 1;
    bool enabled = true;
};

State& state() {
    static State s;
    return s;
}

constexpr std::size_t kMaxRecords = 256;

Animation::Id record(Animation::Record r) {
    State& s = state();
    r.id = s.nextId++;
    r.startedAt = foundation::RunLoop::main().now();
    if (s.records.size() >= kMaxRecords)
        s.records.erase(s.records.begin(), s.records.begin() + kMaxRecords / 2);
    s.records.push_back(r);
    return r.id;
}

// Fires fn after seconds on the loop, unless cancelled first.
void later(Animation::Id id, double seconds, const void* owner, std::function<void()> fn) {
    if (!fn) return;
    State& s = state();
    const auto timer = foundation::RunLoop::main().schedule(seconds, [id, fn = std::move(fn)] {
        auto& pending = state().pending;
        if (pending.erase(id) == 0) return;
        fn();
    });
    s.pending[id] = Pending{timer, owner};
}

AnimationTransition transitionOf(AnimationOptions options) {
    switch ((std::uint32_t(options) >> 20) & 0xf) {
    case 1:
        return AnimationTransition::FlipFromLeft;
    case 2:
        return AnimationTransition::FlipFromRight;
    case 3:
        return AnimationTransition::CurlUp;
    case 4:
        return AnimationTransition::CurlDown;
    default:
        return AnimationTransition::None;
    }
}

AnimationCurve curveOf(AnimationOptions options) {
    return AnimationCurve((std::uint32_t(options) >> 16) & 0x3);
}

double effective(double seconds) {
    return state().enabled ? std::max(0.0, seconds) : 0;
}

} // namespace

void Animation::beginAnimations(const std::string& animationID, void* context) {
    OpenBlock block;
    block.record.name = animationID;
    block.record.duration = 0.2; // the platform's default
    block.context = context;
    state().open.push_back(std::move(block));
}

#define QV_OPEN_BLOCK()                                                                                      \
    if (state().open.empty()) return;                                                                        \
    OpenBlock& block = state().open.back()

void Animation::setAnimationDuration(double seconds) {
    QV_OPEN_BLOCK();
    block.record.duration = seconds;
}
void Animation::setAnimationDelay(double seconds) {
    QV_OPEN_BLOCK();
    block.record.delay = seconds;
}
void Animation::setAnimationCurve(AnimationCurve curve) {
    QV_OPEN_BLOCK();
    block.record.curve = curve;
}
void Animation::setAnimationRepeatCount(double) {}
void Animation::setAnimationBeginsFromCurrentState(bool) {}
void Animation::setAnimationDelegate(const void* delegate, DidStop didStop) {
    QV_OPEN_BLOCK();
    block.delegate = delegate;
    block.didStop = std::move(didStop);
}
void Animation::setAnimationTransition(AnimationTransition transition, View* view, bool) {
    QV_OPEN_BLOCK();
    block.record.transition = transition;
    block.record.view = view;
}

#undef QV_OPEN_BLOCK

Animation::Id Animation::commitAnimations() {
    State& s = state();
    if (s.open.empty()) return 0;
    OpenBlock block = std::move(s.open.back());
    s.open.pop_back();
    block.record.duration = effective(block.record.duration);
    const Id id = record(block.record);
    if (block.didStop) {
        later(id, block.record.delay + block.record.duration, block.delegate,
              [didStop = std::move(block.didStop), name = block.record.name, context = block.context] {
                  didStop(name, true, context);
              });
    }
    return id;
}

bool Animation::isInsideBeginCommit() {
    return !state().open.empty();
}

Animation::Id Animation::animateWithDuration(double duration, const std::function<void()>& animations,
                                             Completion completion) {
    return animateWithDuration(duration, 0, AnimationOptions::None, animations, std::move(completion));
}

Animation::Id Animation::animateWithDuration(double duration, double delay, AnimationOptions options,
                                             const std::function<void()>& animations, Completion completion) {
    Record r;
    r.duration = effective(duration);
    r.delay = std::max(0.0, delay);
    r.options = options;
    r.curve = curveOf(options);
    const Id id = record(r);
    if (animations) animations();
    if (completion)
        later(id, r.delay + r.duration, nullptr, [completion = std::move(completion)] { completion(true); });
    return id;
}

Animation::Id Animation::transitionWithView(View* view, double duration, AnimationOptions options,
                                            const std::function<void()>& animations, Completion completion) {
    Record r;
    r.duration = effective(duration);
    r.options = options;
    r.transition = transitionOf(options);
    r.view = view;
    const Id id = record(r);
    if (animations) animations();
    if (view) view->setNeedsDisplay();
    if (completion)
        later(id, r.duration, nullptr, [completion = std::move(completion)] { completion(true); });
    return id;
}

Animation::Id Animation::transitionFromView(View* from, const std::shared_ptr<View>& to, double duration,
                                            AnimationOptions options, Completion completion) {
    Record r;
    r.duration = effective(duration);
    r.options = options;
    r.transition = transitionOf(options);
    r.view = to.get();
    const Id id = record(r);
    if (from && to && from != to.get()) {
        if (View* parent = from->superview()) {
            parent->insertSubviewAbove(to, from);
            from->removeFromSuperview();
        }
    }
    if (completion)
        later(id, r.duration, nullptr, [completion = std::move(completion)] { completion(true); });
    return id;
}

void Animation::setAnimationsEnabled(bool enabled) {
    state().enabled = enabled;
}
bool Animation::areAnimationsEnabled() {
    return state().enabled;
}

void Animation::cancel(Id id) {
    auto& pending = state().pending;
    auto it = pending.find(id);
    if (it == pending.end()) return;
    foundation::RunLoop::main().cancel(it->second.timer);
    pending.erase(it);
}

void Animation::cancelAnimationsForOwner(const void* owner) {
    if (!owner) return;
    auto& pending = state().pending;
    for (auto it = pending.begin(); it != pending.end();) {
        if (it->second.owner == owner) {
            foundation::RunLoop::main().cancel(it->second.timer);
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
}

std::size_t Animation::pendingCount() {
    return state().pending.size();
}

const std::vector<Animation::Record>& Animation::committedAnimations() {
    return state().records;
}

const Animation::Record* Animation::lastAnimation() {
    const auto& r = state().records;
    return r.empty() ? nullptr : &r.back();
}

const Animation::Record* Animation::findAnimation(const std::string& name) {
    const auto& r = state().records;
    for (auto it = r.rbegin(); it != r.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

void Animation::resetForTesting() {
    State& s = state();
    for (auto& [id, p] : s.pending)
        foundation::RunLoop::main().cancel(p.timer);
    s.pending.clear();
    s.open.clear();
    s.records.clear();
    s.enabled = true;
}

} // namespace ui
