#pragma once

#include "ui/View.h"

// A small downward arrow on a dark band: more entries lie below the edge
// of the list it stands over. It takes no touches.
class kpMoreSignView : public ui::View {
public:
    explicit kpMoreSignView(const gfx::Rect& frame = {});
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
};
