#pragma once

#include <functional>

// PLACEHOLDER until the trade lock screen is built. There is no trade login
// yet, so the lock only keeps its flag; sendLockTimeEvent pushes a plain
// locked screen on the trade login's navigation stack whose button unlocks.
class LockScreenView {
public:
    // True while the lock screen is up.
    static bool lockScreanStatus();
    static void sendLockTimeEvent();
    // Takes the lock screen away and runs the unlock handler.
    static void unlock();
    // Called after an unlock (the application delegate restarts its idle
    // timer).
    static void setUnlockHandler(std::function<void()> handler);
};
