/*
 * Gives controls their own names for alignment and line breaking: alignment is simply the graphics
 * type, while break modes are a separate enum converted one to one for drawing.
 */
#pragma once

#include "gfx/Text.h"

namespace ui {

using TextAlignment = gfx::TextAlignment;

// How a label or a button title breaks or cuts text that does not fit.
enum class LineBreakMode { WordWrap, CharacterWrap, Clip, HeadTruncation, TailTruncation, MiddleTruncation };

inline gfx::LineBreak toGfx(LineBreakMode m) {
    switch (m) {
    case LineBreakMode::WordWrap:
        return gfx::LineBreak::WordWrap;
    case LineBreakMode::CharacterWrap:
        return gfx::LineBreak::CharWrap;
    case LineBreakMode::Clip:
        return gfx::LineBreak::Clip;
    case LineBreakMode::HeadTruncation:
        return gfx::LineBreak::HeadTruncation;
    case LineBreakMode::TailTruncation:
        return gfx::LineBreak::TailTruncation;
    case LineBreakMode::MiddleTruncation:
        return gfx::LineBreak::MiddleTruncation;
    }
    // Reached only by a value outside the enumerators, such as a cast integer, which then cuts at
    // the tail.
    return gfx::LineBreak::TailTruncation;
}

inline bool isWrapping(LineBreakMode m) {
    return m == LineBreakMode::WordWrap || m == LineBreakMode::CharacterWrap;
}

} // namespace ui
