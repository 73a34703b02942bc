/*
 * Appends each sound id to one process-wide list and writes a debug log line; played returns that
 * list by reference, so later sounds show through it.
 */
#include "device/SystemSound.h"

#include "foundation/Log.h"

#include <string>

namespace device {

namespace {
std::vector<int>& history() {
    static std::vector<int> sounds;
    return sounds;
}
} // namespace

void SystemSound::play(int soundId) {
    history().push_back(soundId);
    QV_LOG_DEBUG("system sound " + std::to_string(soundId));
}

const std::vector<int>& SystemSound::played() {
    return history();
}
void SystemSound::clearPlayed() {
    history().clear();
}

} // namespace device
