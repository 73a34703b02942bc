/*
 * Keeps one process-wide count that stands still while a MotionRepaint lives; a depth instead of a
 * flag lets those scopes nest.
 */
#include "ui/PaintGeneration.h"

namespace ui {

namespace {
std::uint64_t generation = 0;
int motionDepth = 0;
} // namespace

std::uint64_t PaintGeneration::current() {
    return generation;
}

void PaintGeneration::advance() {
    if (motionDepth == 0) ++generation;
}

PaintGeneration::MotionRepaint::MotionRepaint() {
    ++motionDepth;
}

PaintGeneration::MotionRepaint::~MotionRepaint() {
    --motionDepth;
}

} // namespace ui
