#pragma once

#include <cstdint>

namespace ui {

// Counts the changes to what the windows show: every repaint asked for by a
// view's change moves it on; the repaints of views drawn on their way
// (MotionRepaint) do not. A picture made at one count stays true while the
// count stands.
class PaintGeneration {
public:
    static std::uint64_t current();
    static void advance();

    // While one lives, repaints are those of moving views.
    class MotionRepaint {
    public:
        MotionRepaint();
        ~MotionRepaint();
        MotionRepaint(const MotionRepaint&) = delete;
        MotionRepaint& operator=(const MotionRepaint&) = delete;
    };
};

} // namespace ui
