// A program that ends with work still queued on the main loop, as a program
// does when a window has let go of a screen or a timer is pending. The work
// left on the loop, and an object the exit handlers destroy after every
// process-wide one, talk to the main loop, the notification centre, the
// delayed calls, the log, the clock, the home folder and the settings store
// while the process ends. The last exit handler prints "ended cleanly". A
// setting made after the loop's last turn, "ProcessExitProbeUnsaved", is left
// for the exit to write.
//
//   process_exit_probe HOME return           work queued, main returns
//   process_exit_probe HOME exit-in-handler  std::exit from a handler on the running loop
#include "foundation/AppHome.h"
#include "foundation/Date.h"
#include "foundation/DelayedCall.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "foundation/UserDefaults.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using foundation::NotificationCenter;
using foundation::RunLoop;

// What a screen's destructor does: withdraw its observers and delayed calls,
// cancel a timer, note a setting, log.
void withdraw(const void* self) {
    auto& centre = NotificationCenter::defaultCenter();
    centre.removeObserver(self);
    centre.post("ProcessExitProbeGoing", self);
    foundation::cancelPreviousPerformRequests(self);
    auto& loop = RunLoop::main();
    loop.cancel(loop.schedule(1, [] {}));
    foundation::UserDefaults::standard().setDouble("ProcessExitProbeLeft",
                                                   foundation::WallClock::now().timeIntervalSince1970());
    (void)foundation::AppHome::cachesPath();
    foundation::logInfo("process exit probe: a screen went");
}

class Screen {
public:
    Screen() {
        NotificationCenter::defaultCenter().addObserver(this, "ProcessExitProbeGoing", nullptr,
                                                        [](const foundation::Notification&) {});
        foundation::performAfterDelay(this, "refresh", 60, [] {});
    }
    ~Screen() { withdraw(this); }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
};

// Made before anything process-wide, so the exit handlers destroy it last.
struct LastToGo {
    std::shared_ptr<Screen> screen;
    ~LastToGo() {
        screen.reset();
        withdraw(this);
        std::printf("process exit probe: ended cleanly\n");
        std::fflush(stdout);
    }
};

// Work left on the loop: a posted call and a timer, each holding a screen.
void leaveWorkOnTheLoop() {
    auto& loop = RunLoop::main();
    loop.post([keep = std::make_shared<Screen>()] {});
    loop.schedule(3600, [keep = std::make_shared<Screen>()] {});
}

} // namespace

int main(int argc, char** argv) {
    static LastToGo last;
    if (argc != 3) {
        std::fprintf(stderr, "usage: process_exit_probe HOME return|exit-in-handler\n");
        return 64;
    }
    const std::string how = argv[2];
    foundation::AppHome::setRoot(argv[1]);
    foundation::setLogLevel(foundation::LogLevel::Info);
    // The loop first and the centre after it, as a program that starts its
    // loop before anything observes.
    auto& loop = RunLoop::main();
    NotificationCenter::defaultCenter();
    last.screen = std::make_shared<Screen>();
    leaveWorkOnTheLoop();
    if (how == "return") {
        loop.poll();
        leaveWorkOnTheLoop();
        foundation::UserDefaults::standard().setBool("ProcessExitProbeUnsaved", true);
        return 0;
    }
    if (how == "exit-in-handler") {
        loop.post([] {
            leaveWorkOnTheLoop();
            foundation::UserDefaults::standard().setBool("ProcessExitProbeUnsaved", true);
            std::exit(0);
        });
        loop.run();
        return 70; // the loop stopped without the handler
    }
    std::fprintf(stderr, "process exit probe: unknown way to end \"%s\"\n", how.c_str());
    return 64;
}
