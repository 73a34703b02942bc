#pragma once

#include "ui/View.h"

// A gloss bar: with a background colour it paints the grey gloss gradient
// over itself; with a clear background it paints nothing.
class kpGradientView : public ui::View {
public:
    using ui::View::View;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
};
