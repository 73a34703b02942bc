#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Geometry.h"

namespace ui {
class TestDriver;
class View;
class Window;
} // namespace ui

// Drives the running app from a script, one command a line, as a finger
// would:
//   wait SECONDS                  let the app run
//   wait TEXT                     until a shown view shows TEXT (the first
//                                 start's locator help, for one, shows
//                                 "点击任意处关闭" over the tab bar)
//   gone TEXT                     until no shown view shows TEXT (a
//                                 "请稍候..." that holds the screen)
//   idle                          until nothing on screen moves and no
//                                 request the client sent waits for its
//                                 reply (a chart's bars, which show no text
//                                 to wait for)
//   expect TEXT                   a check: TEXT must come on screen (shown,
//                                 not scrolled or clipped away) within
//                                 kExpectSeconds, else the run fails
//   tap TEXT                      tap the view showing TEXT (see below)
//   tapat X Y                     tap a point (window points)
//   drag X1 Y1 X2 Y2 [SECONDS]    put a finger down, move it, lift it
//                                 (0.3 s by default)
//   swipe left|right|up|down [X Y]  a quick 150-point drag from X Y (the
//                                 screen's middle by default)
//   hold SECONDS                  right after a drag or swipe: keep that
//                                 finger still at its end, then lift it
//   hold X Y SECONDS              press at a point and keep the finger there
//   pick TEXT                     turn a shown picker's wheel to the row TEXT
//   type TEXT | return            type into the focused field
//   clear                         delete the focused field's text
//   alert INDEX                   press button INDEX of the top alert, sheet
//                                 or message composer
//   sms sent|cancelled|failed     answer the message composer
//   shot FILE | dump FILE         screenshot (PNG) or view tree; the folder
//                                 is made when missing
//   location LAT LON | location off   the device's position, or location
//                                 services off
//   background | foreground | shake | rotate left|right|portrait | quit
// In the TEXT of tap, wait, gone, expect and pick, "\n" stands for a line break
// (a two-line title such as "委托\n买入").
// Blank lines and lines starting with "#" are skipped. A step that cannot
// be done ends the run with a message naming the line (status 2); a failed
// "expect" ends it with status 1.
//
// Before it looks for a view or puts a finger down, the runner lays the
// window out and draws what changed, as the window does before it shows a
// frame: a page pushed by the last command has its frames and its table
// rows when the next command looks, without a "shot" in between.
//
// "tap TEXT" taps only a view that a finger can reach: shown, on screen (not
// scrolled or clipped away) and not covered. Among several, the frontmost
// layer (an alert over the screen) wins; two different views there showing
// the text are an error, as is a text that is only off screen or covered.
// "wait TEXT", "gone", "idle", "tap", "pick", "alert" and "sms" wait up to kFindSeconds
// for what they need. The environment's QV_SCRIPT_PATIENCE (a factor, 1 by
// default) stretches that bound and kExpectSeconds alike, for scripts run
// on a busy machine or in a sanitizer build.
class ScriptRunner {
public:
    static constexpr double kFindSeconds = 8.0;
    static constexpr double kExpectSeconds = 5.0;
    static constexpr double kRetrySeconds = 0.1;
    static constexpr double kDragSeconds = 0.3;
    static constexpr double kSwipeSeconds = 0.15;
    static constexpr double kSwipeDistance = 150;
    // Finger moves are sent at this rate.
    static constexpr double kFrameSeconds = 1.0 / 60;
    // The factor QV_SCRIPT_PATIENCE sets (at least 1).
    static double patience();

    // finished(status, message): 0 after "quit" or the last line, 1 after a
    // failed "expect", 2 after a step that could not be done (message says
    // why).
    using Finished = std::function<void(int status, const std::string& message)>;

    enum class FingerAction { Down, Move, Up };
    // Where the script's finger and screenshots go: by default straight
    // into the window (the test driver) and the renderer; a window host
    // puts them through its own event queue and reads back its pixels.
    // settle lays the window out and draws what changed (by default the
    // renderer does both).
    struct Host {
        std::function<void(FingerAction action, gfx::Point p)> finger;
        std::function<bool(const std::string& path, std::string* error)> shot;
        std::function<void()> settle;
    };

    ScriptRunner(std::vector<std::string> lines, Finished finished);
    ~ScriptRunner();

    static bool readFile(const std::string& path, std::vector<std::string>& lines, std::string& error);

    void setHost(Host host) { host_ = std::move(host); }
    // Starts with the first line on the next loop turn.
    void start();

private:
    struct Touch {
        double delay;
        FingerAction action;
        gfx::Point point;
    };
    std::vector<std::string> lines_;
    Finished finished_;
    Host host_;
    std::size_t next_ = 0;
    double retryUntil_ = -1;
    // Status of the run when the retried command gives up (2, or 1 for
    // "expect").
    int failStatus_ = 2;
    bool done_ = false;
    // The gesture being played: finger steps, each after its delay.
    std::deque<Touch> gesture_;
    // A drag's finger that a following "hold" keeps down, and where.
    bool fingerDown_ = false;
    gfx::Point fingerAt_;
    std::unique_ptr<ui::TestDriver> driver_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    void schedule(double delay);
    void step();
    void playGesture();
    // Runs one command: true when done (go on), false with error set when it
    // failed; sets retry when it should be tried again shortly.
    bool run(const std::string& command, const std::string& argument, bool& retry, double& delay,
             std::string& error);
    // Lays the window out and draws it, so that what the last command
    // changed has its final frames before anything is looked for or hit.
    void settle();
    // Whether a view shows text on screen (not scrolled or clipped away).
    bool onScreen(const std::string& text);
    bool runGesture(const std::string& command, const std::string& argument, std::string& error);
    bool tapText(const std::string& text, bool& retry, std::string& error);
    bool pick(const std::string& text, bool& retry, std::string& error);
    bool shot(const std::string& path, std::string& error);
    // Whether the next command is a bare "hold SECONDS" (the drag's finger
    // then stays down).
    bool nextIsHold() const;
    void finger(FingerAction action, gfx::Point p);
    void addDrag(gfx::Point from, gfx::Point to, double seconds, bool lift);
    void finish(int status, const std::string& message);
    ui::TestDriver& driver();
};
