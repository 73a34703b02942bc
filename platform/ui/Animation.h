#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Geometry.h"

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
    TransitionPushFromTop = 10 << 20,
    TransitionPushFromBottom = 11 << 20,
};
constexpr AnimationOptions operator|(AnimationOptions a, AnimationOptions b) {
    return AnimationOptions(std::uint32_t(a) | std::uint32_t(b));
}

// View animations. Changes made inside an animation (a block's
// animations(), or between beginAnimations and commitAnimations) take effect
// at once: frames, alphas and transforms read their end values, so code and
// tests see the end state. What moves is the drawing: while motion is drawn
// (setDrawsMotion, on in the window), each changed view is drawn passing
// from its old look to its new one on the run loop's clock (the virtual
// clock in tests), at the curve and duration given, and touches pass over
// it until it arrives (unless the animation allows user interaction). With
// motion off (the default: headless runs and tests that do not care) views
// are drawn at their end state at once.
//
// Either way the record stays (name, duration, delay, transition) and the
// completion fires on the run loop's clock once delay + duration have
// passed (with the virtual clock in tests: after advance()).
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
    // Changes view's content (animations) under a transition. Where motion
    // is drawn, a picture of the old content leaves as the new arrives: a
    // push slides both the given way, the others cross-fade.
    static Id transitionWithView(View* view, double duration, AnimationOptions options,
                                 const std::function<void()>& animations, Completion completion = {});
    // Puts to in from's place in from's superview (from is removed).
    static Id transitionFromView(View* from, const std::shared_ptr<View>& to, double duration,
                                 AnimationOptions options, Completion completion = {});

    static void setAnimationsEnabled(bool enabled);
    static bool areAnimationsEnabled();

    // ---- Drawn motion
    static void setDrawsMotion(bool on);
    static bool drawsMotion();
    // How far along a curve is at t (0 to 1) of its time.
    static double curveValue(AnimationCurve curve, double t);
    // What a view looks like at this moment of its motion: where its
    // centre and size are drawn, its alpha and transform.
    struct Presentation {
        gfx::Point center;
        gfx::Size size;
        double alpha = 1;
        gfx::AffineTransform transform;
    };
    static Presentation presentation(const View& view);
    // The drawn counterparts of View::toSuperview() and View::alpha().
    static gfx::AffineTransform presentedToSuperview(const View& view);
    static double presentedAlpha(const View& view);
    // Whether the view is drawn on its way (and, for touches, whether it
    // lets them pass meanwhile).
    static bool isMoving(const View& view);
    static bool ignoresTouches(const View& view);
    static std::size_t movingCount();
    // Ends an animation now: its views are drawn at their end state and its
    // completion runs at once, told that the animation did not finish.
    static void finish(Id id);
    // View's setters report a change about to happen (to capture where the
    // view is drawn before it), and a view going away forgets its motion.
    static void viewWillChange(View& view);
    static void forgetView(const View* view);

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

// A transition for code that learns only after changing a view whether the
// change slides in: the view's picture is taken when this is made (where
// motion is drawn), and commit() runs the transition from it as
// transitionWithView would have. Dropped without commit, nothing happens.
class PendingTransition {
public:
    explicit PendingTransition(View& view);
    ~PendingTransition();
    PendingTransition(const PendingTransition&) = delete;
    PendingTransition& operator=(const PendingTransition&) = delete;

    Animation::Id commit(double duration, AnimationOptions options, Animation::Completion completion = {});

private:
    std::weak_ptr<View> view_;
    std::shared_ptr<View> old_;
};

} // namespace ui
