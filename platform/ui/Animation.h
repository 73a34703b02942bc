#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class View;

enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

// Transitions of the begin/commit style.
enum class AnimationTransition { None, FlipFromLeft, FlipFromRight, CurlUp, CurlDown };

// Options of block animations and view transitions.
enum class AnimationOptions : std::uint32_t {
    None = 0,
    AllowUserInteraction = 1 << 1,
    BeginFromCurrentState = 1 << 2,
    Repeat = 1 << 3,
    Autoreverse = 1 << 4,
    CurveEaseInOut = 0 << 16,
    CurveEaseIn = 1 << 16,
    CurveEaseOut = 2 << 16,
    CurveLinear = 3 << 16,
    TransitionNone = 0 << 20,
    TransitionFlipFromLeft = 1 << 20,
    TransitionFlipFromRight = 2 << 20,
    TransitionCurlUp = 3 << 20,
    TransitionCurlDown = 4 << 20,
    TransitionCrossDissolve = 5 << 20,
    TransitionFlipFromTop = 6 << 20,
    TransitionFlipFromBottom = 7 << 20,
    // Our own push transitions (a new view sliding in from one side).
    TransitionPushFromLeft = 8 << 20,
    TransitionPushFromRight = 9 << 20,
};
constexpr AnimationOptions operator|(AnimationOptions a, AnimationOptions b) {
    return AnimationOptions(std::uint32_t(a) | std::uint32_t(b));
}

// View animations. There is nothing to watch move headless or in tests, so
// an animation applies its end state at once; what stays is its record (name,
// duration, delay, transition) and its completion, which fires on the run
// loop's clock once delay + duration have passed (with the virtual clock in
// tests: after advance()).
//
// Completions and did-stop callbacks call back into their owners: an owner
// that goes away before they fire cancels them (cancel(id) or
// cancelAnimationsForOwner(owner)).
class Animation {
public:
    using Id = std::uint64_t;
    // name, finished, context
    using DidStop = std::function<void(const std::string& animationID, bool finished, void* context)>;
    using Completion = std::function<void(bool finished)>;

    struct Record {
        Id id = 0;
        std::string name;
        double duration = 0;
        double delay = 0;
        AnimationCurve curve = AnimationCurve::EaseInOut;
        AnimationTransition transition = AnimationTransition::None;
        AnimationOptions options = AnimationOptions::None;
        const View* view = nullptr; // the view a transition applies to
        double startedAt = 0;       // run-loop time of the commit
    };

    // ---- Begin/commit animations (blocks may nest; each commit records one)
    static void beginAnimations(const std::string& animationID, void* context = nullptr);
    static void setAnimationDuration(double seconds);
    static void setAnimationDelay(double seconds);
    static void setAnimationCurve(AnimationCurve curve);
    static void setAnimationRepeatCount(double count);
    static void setAnimationBeginsFromCurrentState(bool on);
    // The delegate is the owner identity for cancelAnimationsForOwner; didStop
    // is the did-stop selector's body.
    static void setAnimationDelegate(const void* delegate, DidStop didStop);
    static void setAnimationTransition(AnimationTransition transition, View* view, bool cache);
    static Id commitAnimations();
    static bool isInsideBeginCommit();

    // ---- Block animations: animations() runs at once; completion later.
    static Id animateWithDuration(double duration, const std::function<void()>& animations,
                                  Completion completion = {});
    static Id animateWithDuration(double duration, double delay, AnimationOptions options,
                                  const std::function<void()>& animations, Completion completion = {});
    // Changes view's content (animations) under a transition.
    static Id transitionWithView(View* view, double duration, AnimationOptions options,
                                 const std::function<void()>& animations, Completion completion = {});
    // Puts to in from's place in from's superview (from is removed).
    static Id transitionFromView(View* from, const std::shared_ptr<View>& to, double duration,
                                 AnimationOptions options, Completion completion = {});

    static void setAnimationsEnabled(bool enabled);
    static bool areAnimationsEnabled();

    // ---- Pending completions
    static void cancel(Id id);
    static void cancelAnimationsForOwner(const void* owner);
    static std::size_t pendingCount();

    // ---- Inspection (tests, drivers)
    static const std::vector<Record>& committedAnimations();
    static const Record* lastAnimation();
    static const Record* findAnimation(const std::string& name);
    static void resetForTesting();
};

} // namespace ui
