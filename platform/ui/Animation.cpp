/*
 * Runs view animations as a bookkeeping layer over views that already hold their end values. A
 * setter reports through viewWillChange before it alters a view, the look at that moment is
 * captured for the innermost open animation, and closing that animation turns each capture that
 * differs from the view into a Motion. A repeating run-loop timer repaints the moving views, while
 * the drawing side asks presentation and its siblings where a view appears now. Completions travel
 * separately through a map of pending timers keyed by animation id. Everything shares the single
 * State, which has no locking.
 */
#include "ui/Animation.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "foundation/RunLoop.h"
#include "ui/SnapshotView.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui {

namespace {

// A completion waiting for its timer. Whoever fires or cancels it takes it out of State::pending
// first, so it runs at most once.
struct Pending {
    foundation::RunLoop::TimerId timer = 0;
    // Compared only as an address by cancelAnimationsForOwner; null for block animations and
    // transitions, which are cancelled by id instead.
    const void* owner = nullptr;
    std::function<void(bool finished)> fire;
};

// A view's captured look before the changes of an open animation.
struct Captured {
    std::weak_ptr<View> view;
    // Serves only to spot a view that is already captured; it is compared, never dereferenced.
    const View* raw = nullptr;
    Animation::Presentation from;
};

// One beginAnimations level. The setters fill it in, and nothing reaches the record list or the
// run loop until commitAnimations pops it.
struct OpenBlock {
    Animation::Record record;
    void* context = nullptr;
    const void* delegate = nullptr;
    Animation::DidStop didStop;
    std::vector<Captured> captured;
};

// One view drawn on its way. The distance still to go is kept as an offset
// from the view's current values, so that a view changed again after the
// animation began (laid out anew) moves towards where it now is.
struct Motion {
    std::weak_ptr<View> view;
    Animation::Id id = 0;
    // Run-loop time at which movement begins, with the delay already added; until then the view is
    // drawn at its old look.
    double start = 0;
    double duration = 0;
    AnimationCurve curve = AnimationCurve::EaseInOut;
    bool allowsTouches = false;
    gfx::Point centerOffset;
    gfx::Size sizeOffset;
    double alphaOffset = 0;
    // Both ends are kept rather than an offset, so that present() can compare transformTo with the
    // view's transform and notice that it was set again.
    gfx::AffineTransform transformFrom, transformTo;
    // The area to repaint once the view has moved on, since its old pixels lie outside the new
    // area.
    gfx::Rect lastDrawn; // window coordinates
};

struct State {
    std::vector<OpenBlock> open; // nested begin/commit blocks, innermost last
    std::vector<Animation::Record> records;
    std::map<Animation::Id, Pending> pending;
    // Keyed by address, so a view has at most one motion and a newer animation replaces the older
    // one. forgetView must remove the entry of a dying view, or a new view at the same address
    // would inherit it.
    std::unordered_map<const View*, Motion> motions;
    // Captures of the block animation whose animations() runs now.
    std::vector<std::vector<Captured>*> capturing;
    // Zero while no frame is due; frame() clears it before asking for the next one.
    foundation::RunLoop::TimerId frameTimer = 0;
    // Starts at 1 because 0 means "no animation" to commitAnimations and finish.
    Animation::Id nextId = 1;
    bool enabled = true;
    bool drawsMotion = false;
};

// Lives for the process: views that outlive static destruction still
// report their going.
State& state() {
    static State* s = new State;
    return *s;
}

constexpr std::size_t kMaxRecords = 256;
constexpr double kFrameInterval = 1.0 / 60;

// Stamps the id and the start time and stores a copy, so callers must put the returned id into
// their own Record before using it further.
Animation::Id record(Animation::Record r) {
    State& s = state();
    r.id = s.nextId++;
    r.startedAt = foundation::RunLoop::main().now();
    // At 256 entries the oldest 128 go at once, leaving 129 after the push. Trimming and growth
    // both move entries, so pointers from lastAnimation or findAnimation do not outlive the next
    // recorded animation.
    if (s.records.size() >= kMaxRecords)
        s.records.erase(s.records.begin(), s.records.begin() + kMaxRecords / 2);
    s.records.push_back(r);
    return r.id;
}

// Fires fn after seconds on the loop, unless cancelled or finished first.
void later(Animation::Id id, double seconds, const void* owner, std::function<void(bool)> fn) {
    if (!fn) return;
    State& s = state();
    // The timer captures only the id and looks the entry up again, so an entry erased in the
    // meantime makes it do nothing.
    const auto timer = foundation::RunLoop::main().schedule(seconds, [id] {
        auto& pending = state().pending;
        auto it = pending.find(id);
        if (it == pending.end()) return;
        // The callback is moved out and its entry erased before the call, because it may itself
        // start, finish or cancel animations and so change the map.
        auto fire = std::move(it->second.fire);
        pending.erase(it);
        fire(true);
    });
    s.pending[id] = Pending{timer, owner, std::move(fn)};
}

// Bits 20 to 23 hold the transition. Only the four begin/commit kinds have a counterpart here:
// TransitionPushFromRight gives 9 and is recorded as None, though transitionKind still sees the 9
// when drawing.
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

// Depends on AnimationCurve being declared in the same order as the Curve options: CurveLinear is
// 3 << 16, which yields 3, the value of Linear. No curve option means 0, EaseInOut.
AnimationCurve curveOf(AnimationOptions options) {
    return AnimationCurve((std::uint32_t(options) >> 16) & 0x3);
}

bool has(AnimationOptions options, AnimationOptions flag) {
    return (std::uint32_t(options) & std::uint32_t(flag)) != 0;
}

// Disabled animations get length 0 and negative lengths become 0. Delays do not pass through here,
// so a completion still waits out its delay when animations are off.
double effective(double seconds) {
    return state().enabled ? std::max(0.0, seconds) : 0;
}

// ---- Motion

Animation::Presentation modelOf(const View& v) {
    return {v.center(), v.bounds().size, v.alpha(), v.transform()};
}

// Fraction of the way covered, after the curve. Before m.start the quotient is negative and clamps
// to 0, which holds the old look through the delay; the early return also avoids dividing by zero.
double progress(const Motion& m, double now) {
    if (m.duration <= 0) return 1;
    const double t = std::clamp((now - m.start) / m.duration, 0.0, 1.0);
    return Animation::curveValue(m.curve, t);
}

// Counts the delay as running, since only the end time is checked.
bool running(const Motion& m, double now) {
    return now < m.start + m.duration;
}

gfx::AffineTransform lerp(const gfx::AffineTransform& a, const gfx::AffineTransform& b, double p) {
    auto mix = [p](double x, double y) { return x + (y - x) * p; };
    return {mix(a.a, b.a), mix(a.b, b.b), mix(a.c, b.c), mix(a.d, b.d), mix(a.tx, b.tx), mix(a.ty, b.ty)};
}

// Adds the remaining share of each offset to the view's current values. For a centre moved from x
// 100 to 200 the offset is -100; at progress 0.25, left is 0.75 and the view is drawn at 125. If
// layout then moves it to 300, the same moment gives 225, still heading for the new place.
Animation::Presentation present(const View& v, const Motion& m, double now) {
    const double left = 1 - progress(m, now);
    Animation::Presentation p = modelOf(v);
    p.center = {p.center.x + m.centerOffset.x * left, p.center.y + m.centerOffset.y * left};
    // Clamped because the view's current size may have shrunk since the offset was taken, which
    // could push the sum below zero.
    p.size = {std::max(0.0, p.size.width + m.sizeOffset.width * left),
              std::max(0.0, p.size.height + m.sizeOffset.height * left)};
    p.alpha = std::clamp(p.alpha + m.alphaOffset * left, 0.0, 1.0);
    // A transform set again since keeps its new value.
    p.transform = v.transform() == m.transformTo ? lerp(m.transformFrom, m.transformTo, 1 - left) : v.transform();
    return p;
}

// Maps the view's own coordinates to its superview's. The order matters: the bounds centre goes to
// the origin first, so that scaling and the transform act about the centre, and only then is the
// result moved to the drawn centre.
gfx::AffineTransform placeIn(const View& v, const Animation::Presentation& p) {
    const gfx::Rect b = v.bounds();
    const double bcx = b.x() + b.width() / 2, bcy = b.y() + b.height() / 2;
    gfx::AffineTransform t = gfx::AffineTransform::translation(-bcx, -bcy);
    // A size on its way stretches the drawing of the view's current size.
    if (b.width() > 0 && b.height() > 0 && !(p.size == b.size))
        t = t.concat(gfx::AffineTransform::scale(p.size.width / b.width(), p.size.height / b.height()));
    return t.concat(p.transform).concat(gfx::AffineTransform::translation(p.center.x, p.center.y));
}

// Where the view is drawn now, in its window's coordinates.
gfx::Rect drawnArea(const View& v, const Animation::Presentation& p) {
    const View* parent = v.superview();
    if (!parent || !v.window()) return {};
    const gfx::AffineTransform t = placeIn(v, p).concat(parent->toWindow());
    const gfx::Rect b = v.bounds();
    // All four corners are mapped because a rotated or skewed view is no longer an upright
    // rectangle; the smallest upright one around them is returned.
    const gfx::Point c[4] = {t.apply({b.minX(), b.minY()}), t.apply({b.maxX(), b.minY()}),
                             t.apply({b.minX(), b.maxY()}), t.apply({b.maxX(), b.maxY()})};
    double x0 = c[0].x, x1 = x0, y0 = c[0].y, y1 = y0;
    for (const auto& q : c) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    // The negative inset grows the area by one unit on each side, so edges falling between pixels
    // are repainted too.
    return gfx::Rect{x0, y0, x1 - x0, y1 - y0}.insetBy(-1, -1);
}

void scheduleFrame();

// One frame: repaint where each moving view was and now is; drop the
// motions that have arrived.
void frame() {
    State& s = state();
    // This timer has just fired; cleared here so that scheduleFrame at the end can arm the next.
    s.frameTimer = 0;
    const double now = foundation::RunLoop::main().now();
    for (auto it = s.motions.begin(); it != s.motions.end();) {
        Motion& m = it->second;
        auto view = m.view.lock();
        if (!view) {
            it = s.motions.erase(it);
            continue;
        }
        const gfx::Rect area = drawnArea(*view, present(*view, m, now));
        if (Window* w = view->window()) {
            if (!m.lastDrawn.isEmpty()) w->invalidateRect(m.lastDrawn);
            w->invalidateRect(area);
        }
        m.lastDrawn = area;
        // Tested after the repaint, so a motion past its end is painted once more at progress 1,
        // its final place, before it is dropped.
        if (!running(m, now))
            it = s.motions.erase(it);
        else
            ++it;
    }
    scheduleFrame();
}

// Keeps a single frame timer however many views move, and lets the chain stop when no motions are
// left. The isScheduled check arms a new timer if the loop no longer holds the remembered one.
void scheduleFrame() {
    State& s = state();
    auto& loop = foundation::RunLoop::main();
    if (s.motions.empty()) return;
    if (s.frameTimer != 0 && loop.isScheduled(s.frameTimer)) return;
    s.frameTimer = loop.schedule(kFrameInterval, frame);
}

// Turns the captured looks of a closing animation into motions.
void startMotions(std::vector<Captured>& captured, const Animation::Record& r) {
    State& s = state();
    const double now = foundation::RunLoop::main().now();
    for (Captured& c : captured) {
        auto view = c.view.lock();
        if (!view) continue;
        const Animation::Presentation to = modelOf(*view);
        const Animation::Presentation& from = c.from;
        if (from.center == to.center && from.size == to.size && from.alpha == to.alpha &&
            from.transform == to.transform)
            continue;
        Motion m;
        m.view = view;
        m.id = r.id;
        m.start = now + r.delay;
        m.duration = r.duration;
        m.curve = r.curve;
        m.allowsTouches = has(r.options, AnimationOptions::AllowUserInteraction);
        m.centerOffset = {from.center.x - to.center.x, from.center.y - to.center.y};
        m.sizeOffset = {from.size.width - to.size.width, from.size.height - to.size.height};
        m.alphaOffset = from.alpha - to.alpha;
        m.transformFrom = from.transform;
        m.transformTo = to.transform;
        // The view already holds its end values, so the area comes from the captured look; the
        // first frame then repaints the place it is leaving.
        m.lastDrawn = drawnArea(*view, from);
        if (Window* w = view->window()) w->invalidateRect(m.lastDrawn);
        // A view already on its way starts again from where it is drawn.
        s.motions[view.get()] = m;
    }
    captured.clear();
    scheduleFrame();
}

// With drawing off or animations disabled nothing is captured, so startMotions finds nothing to
// move.
bool capturingNow() {
    const State& s = state();
    return s.drawsMotion && s.enabled && (!s.capturing.empty() || !s.open.empty());
}

} // namespace

// ---- Begin/commit

void Animation::beginAnimations(const std::string& animationID, void* context) {
    OpenBlock block;
    block.record.name = animationID;
    block.record.duration = 0.2; // the platform's default
    block.context = context;
    state().open.push_back(std::move(block));
}

// Makes a setter called outside begin/commit do nothing, and otherwise names the innermost block.
// It contains a bare return, so it fits only void functions.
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

// Closes the innermost block only; outer ones stay open with their own captures. Returns 0 when
// none is open.
Animation::Id Animation::commitAnimations() {
    State& s = state();
    if (s.open.empty()) return 0;
    // Taken off the stack before anything else happens, so the rest works on a local copy that
    // later begin or commit calls cannot disturb.
    OpenBlock block = std::move(s.open.back());
    s.open.pop_back();
    block.record.duration = effective(block.record.duration);
    const Id id = record(block.record);
    block.record.id = id;
    startMotions(block.captured, block.record);
    if (block.didStop) {
        later(id, block.record.delay + block.record.duration, block.delegate,
              [didStop = std::move(block.didStop), name = block.record.name, context = block.context](
                  bool finished) { didStop(name, finished, context); });
    }
    return id;
}

bool Animation::isInsideBeginCommit() {
    return !state().open.empty();
}

// ---- Blocks

Animation::Id Animation::animateWithDuration(double duration, const std::function<void()>& animations,
                                             Completion completion) {
    return animateWithDuration(duration, 0, AnimationOptions::None, animations, std::move(completion));
}

// Recorded before animations() runs, so an animation started inside it gets a higher id and a
// later place in the list.
Animation::Id Animation::animateWithDuration(double duration, double delay, AnimationOptions options,
                                             const std::function<void()>& animations, Completion completion) {
    Record r;
    r.duration = effective(duration);
    r.delay = std::max(0.0, delay);
    r.options = options;
    r.curve = curveOf(options);
    const Id id = record(r);
    r.id = id;
    std::vector<Captured> captured;
    State& s = state();
    // State holds a pointer to this local vector, so it must be popped before the function
    // returns. Being a stack, it lets a nested animateWithDuration collect its own views and then
    // hand capturing back.
    s.capturing.push_back(&captured);
    if (animations) animations();
    s.capturing.pop_back();
    startMotions(captured, r);
    if (completion) later(id, r.delay + r.duration, nullptr, std::move(completion));
    return id;
}

namespace {

unsigned transitionKind(AnimationOptions options) {
    return (std::uint32_t(options) >> 20) & 0xf;
}

// The picture of view that leaves while its new content arrives: only where
// motion is drawn and the view is on screen.
std::shared_ptr<View> leavingPicture(View* view, unsigned kind, double duration) {
    if (kind != 0 && duration > 0 && state().drawsMotion && view && view->window() && view->superview())
        return SnapshotView::of(*view);
    return nullptr;
}

// Records a transition of view (already changed) and draws the old picture
// leaving: a push slides both the given way, the others cross-fade.
Animation::Id runTransition(View* view, std::shared_ptr<View> old, double duration, AnimationOptions options,
                            Animation::Completion completion) {
    Animation::Record r;
    r.duration = duration;
    r.options = options;
    r.transition = transitionOf(options);
    r.view = view;
    const Animation::Id id = record(r);
    r.id = id;
    if (view) view->setNeedsDisplay();
    if (old && view && view->superview()) {
        view->superview()->insertSubviewAbove(old, view);
        const gfx::Rect place = view->frame();
        // The offset at which the new content starts. For a push from the right on a view 320
        // wide, dx is 320: the view starts 320 to the right and slides home while the old picture
        // moves 320 to the left.
        double dx = 0, dy = 0;
        switch (transitionKind(options)) {
        case 8: // push from the left
            dx = -place.width();
            break;
        case 9:
            dx = place.width();
            break;
        case 10: // from the top
            dy = -place.height();
            break;
        case 11:
            dy = place.height();
            break;
        default:
            break;
        }
        // A push along a side of zero length has no offset and so takes the fading branch, as do
        // flips and curls.
        const bool push = dx != 0 || dy != 0;
        // Set before this transition's capture list is pushed; the setFrame back to place below
        // then captures the shifted position as the starting look.
        if (push) view->setFrame(place.offsetBy(dx, dy));
        std::vector<Captured> captured;
        State& s = state();
        s.capturing.push_back(&captured);
        if (push) {
            view->setFrame(place);
            old->setFrame(old->frame().offsetBy(-dx, -dy));
        } else {
            // Only the old picture fades. It lies above the view, which shows through at its own
            // alpha.
            old->setAlpha(0);
        }
        s.capturing.pop_back();
        Animation::Record motion = r;
        // The stored record keeps the default curve; only the drawn motion takes the one from the
        // options.
        motion.curve = curveOf(options);
        startMotions(captured, motion);
        std::weak_ptr<View> weak = old;
        // Wrapped even when the caller gave no completion, since the picture has to be taken out
        // at the end. It goes before the caller's completion runs, and the weak pointer keeps this
        // closure from holding it alive.
        completion = [weak, completion = std::move(completion)](bool finished) {
            if (auto o = weak.lock()) o->removeFromSuperview();
            if (completion) completion(finished);
        };
    }
    if (completion) later(id, r.duration, nullptr, std::move(completion));
    return id;
}

} // namespace

// The length is settled first, so disabled animations take no picture, and the picture is taken
// before animations() replaces what it shows.
Animation::Id Animation::transitionWithView(View* view, double duration, AnimationOptions options,
                                            const std::function<void()>& animations, Completion completion) {
    duration = effective(duration);
    std::shared_ptr<View> old = leavingPicture(view, transitionKind(options), duration);
    if (animations) animations();
    return runTransition(view, std::move(old), duration, options, std::move(completion));
}

// The real kind and length are known only at commit, so a push and a length of 1 are passed merely
// to get past the checks in leavingPicture.
PendingTransition::PendingTransition(View& view) : view_(view.sharedFromThis()) {
    // Pictures are taken only where a transition may be drawn.
    old_ = leavingPicture(&view, transitionKind(AnimationOptions::TransitionPushFromRight), 1);
}

PendingTransition::~PendingTransition() = default;

// The picture is moved out, so a second commit would have none to draw. If the view has died, a
// record with a null view is still made and the completion still runs.
Animation::Id PendingTransition::commit(double duration, AnimationOptions options, Animation::Completion completion) {
    auto view = view_.lock();
    duration = effective(duration);
    std::shared_ptr<View> old = std::move(old_);
    if (duration <= 0 || transitionKind(options) == 0) old.reset();
    return runTransition(view.get(), std::move(old), duration, options, std::move(completion));
}

// The swap happens at once and starts no motion of its own. Inserting to directly above from
// before removing from keeps its place among the siblings; to's frame is left as it is.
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
    if (completion) later(id, r.duration, nullptr, std::move(completion));
    return id;
}

// Affects animations closed from now on; motions already under way keep running.
void Animation::setAnimationsEnabled(bool enabled) {
    state().enabled = enabled;
}
bool Animation::areAnimationsEnabled() {
    return state().enabled;
}

// ---- Drawn motion

void Animation::setDrawsMotion(bool on) {
    State& s = state();
    s.drawsMotion = on;
    if (!on) s.motions.clear();
}

bool Animation::drawsMotion() {
    return state().drawsMotion;
}

// The curve gives time as x and progress as y, both in terms of u, so u must be found from t
// first. With EaseIn, u = 0.5 gives x = 0.6575 and y = 0.5: half the way is reached after about
// 66% of the time.
double Animation::curveValue(AnimationCurve curve, double t) {
    t = std::clamp(t, 0.0, 1.0);
    if (t <= 0 || t >= 1) return t;
    // Cubic Béziers from (0, 0) to (1, 1) with the platform's control points.
    double x1 = 0.42, y1 = 0, x2 = 0.58, y2 = 1;
    switch (curve) {
    case AnimationCurve::Linear:
        return t;
    case AnimationCurve::EaseIn:
        x2 = 1, y2 = 1;
        break;
    case AnimationCurve::EaseOut:
        x1 = 0, y1 = 0;
        break;
    case AnimationCurve::EaseInOut:
        break;
    }
    // One coordinate of the curve. The term for the start point is missing because that point is
    // 0, and the end point's factor is 1.
    auto bezier = [](double a, double b, double u) {
        const double v = 1 - u;
        return 3 * v * v * u * a + 3 * v * u * u * b + u * u * u;
    };
    // Solve x(u) = t by bisection (x is increasing), then read y(u).
    double lo = 0, hi = 1, u = t;
    // Each step halves the interval, so 40 steps pin u down to about 1e-12.
    for (int i = 0; i < 40; ++i) {
        u = (lo + hi) / 2;
        if (bezier(x1, x2, u) < t)
            lo = u;
        else
            hi = u;
    }
    return bezier(y1, y2, u);
}

// Falls back to the view's own values when it has no motion. An entry past its end that no frame
// has dropped yet gives the same, as nothing of its offsets is left.
Animation::Presentation Animation::presentation(const View& view) {
    const State& s = state();
    if (!s.motions.empty()) {
        if (auto it = s.motions.find(&view); it != s.motions.end())
            return present(view, it->second, foundation::RunLoop::main().now());
    }
    return modelOf(view);
}

gfx::AffineTransform Animation::presentedToSuperview(const View& view) {
    const State& s = state();
    if (!s.motions.empty()) {
        if (auto it = s.motions.find(&view); it != s.motions.end())
            return placeIn(view, present(view, it->second, foundation::RunLoop::main().now()));
    }
    return view.toSuperview();
}

double Animation::presentedAlpha(const View& view) {
    const State& s = state();
    if (!s.motions.empty()) {
        if (auto it = s.motions.find(&view); it != s.motions.end())
            return present(view, it->second, foundation::RunLoop::main().now()).alpha;
    }
    return view.alpha();
}

// Finding an entry is not enough, because an arrived motion stays in the map until the next frame;
// the end time decides.
bool Animation::isMoving(const View& view) {
    const State& s = state();
    if (s.motions.empty()) return false;
    auto it = s.motions.find(&view);
    return it != s.motions.end() && running(it->second, foundation::RunLoop::main().now());
}

// Touches are ignored during the delay as well, and accepted again from the end time on, without
// waiting for a frame.
bool Animation::ignoresTouches(const View& view) {
    const State& s = state();
    if (s.motions.empty()) return false;
    auto it = s.motions.find(&view);
    return it != s.motions.end() && !it->second.allowsTouches &&
           running(it->second, foundation::RunLoop::main().now());
}

std::size_t Animation::movingCount() {
    const State& s = state();
    const double now = foundation::RunLoop::main().now();
    return std::size_t(std::count_if(s.motions.begin(), s.motions.end(),
                                     [now](const auto& kv) { return running(kv.second, now); }));
}

// Ends only motions that still carry this id; a view since taken over by a later animation keeps
// moving. Unknown ids do nothing.
void Animation::finish(Id id) {
    if (id == 0) return;
    State& s = state();
    for (auto it = s.motions.begin(); it != s.motions.end();) {
        if (it->second.id != id) {
            ++it;
            continue;
        }
        if (auto view = it->second.view.lock(); view && view->window()) {
            // Both areas are needed: the one last drawn, to clear it, and the one at the view's
            // current values, to show it there.
            view->window()->invalidateRect(it->second.lastDrawn);
            view->window()->invalidateRect(drawnArea(*view, modelOf(*view)));
        }
        it = s.motions.erase(it);
    }
    auto it = s.pending.find(id);
    if (it == s.pending.end()) return;
    foundation::RunLoop::main().cancel(it->second.timer);
    // Moved out and erased before the call, so the callback can safely change the pending map and
    // the timer cannot fire it again.
    auto fire = std::move(it->second.fire);
    s.pending.erase(it);
    if (fire) fire(false);
}

// Must be called before the value changes, as the look is read here. A running block's list takes
// precedence over an open begin/commit block, and only the innermost list receives the view.
void Animation::viewWillChange(View& view) {
    if (!capturingNow()) return;
    State& s = state();
    std::vector<Captured>& into = !s.capturing.empty() ? *s.capturing.back() : s.open.back().captured;
    // The first capture in a list wins: if a view is moved and then faded in one block, the look
    // before the move is the starting point for both.
    for (const Captured& c : into)
        if (c.raw == &view) return;
    auto shared = view.sharedFromThis();
    if (!shared) return; // a window on the stack does not move
    // Takes the presented look, not the view's values, so a view caught in mid-motion continues
    // from where it is drawn without a jump.
    into.push_back({shared, &view, presentation(view)});
}

// Uses the pointer only as a key and never follows it, so it can be called while the view is being
// destroyed.
void Animation::forgetView(const View* view) {
    State& s = state();
    if (!s.motions.empty()) s.motions.erase(view);
}

// ---- Pending completions

void Animation::cancel(Id id) {
    auto& pending = state().pending;
    auto it = pending.find(id);
    if (it == pending.end()) return;
    foundation::RunLoop::main().cancel(it->second.timer);
    pending.erase(it);
}

void Animation::cancelAnimationsForOwner(const void* owner) {
    // Null is the owner stored for block animations and transitions, so without this check a null
    // argument would cancel all of their completions.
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

// The live list, holding at most 256 entries, oldest first; the next recorded animation changes
// it.
const std::vector<Animation::Record>& Animation::committedAnimations() {
    return state().records;
}

const Animation::Record* Animation::lastAnimation() {
    const auto& r = state().records;
    return r.empty() ? nullptr : &r.back();
}

// Searches from the newest back, so a reused name gives the latest animation.
const Animation::Record* Animation::findAnimation(const std::string& name) {
    const auto& r = state().records;
    for (auto it = r.rbegin(); it != r.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

// Pending completions are dropped without being called. nextId is not reset, so an id kept from
// before cannot match a new animation.
void Animation::resetForTesting() {
    State& s = state();
    for (auto& [id, p] : s.pending)
        foundation::RunLoop::main().cancel(p.timer);
    s.pending.clear();
    s.open.clear();
    s.records.clear();
    s.motions.clear();
    s.capturing.clear();
    if (s.frameTimer != 0) foundation::RunLoop::main().cancel(s.frameTimer);
    s.frameTimer = 0;
    s.enabled = true;
    s.drawsMotion = false;
}

} // namespace ui
