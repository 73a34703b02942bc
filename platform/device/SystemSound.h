#pragma once

#include <vector>

namespace device {

// Stand-in for the system's sound player: records what was played.
class SystemSound {
public:
    // The vibration sound.
    static constexpr int kVibrate = 4095;

    static void play(int soundId);
    static const std::vector<int>& played();
    static void clearPlayed();
};

} // namespace device
