#pragma once

#include <string>

#include "gfx/Geometry.h"
#include "ui/View.h"

// A view with frame accessors, content insets and a title; the base of the
// menu bars and tab strips. Clear background at creation.
class kpFView : public ui::View {
public:
    kpFView();
    explicit kpFView(const gfx::Rect& frame);

    gfx::EdgeInsets contentInsets;
    std::string title;

    double x() const { return frame().x(); }
    double y() const { return frame().y(); }
    double width() const { return frame().width(); }
    double height() const { return frame().height(); }
    gfx::Point origin() const { return frame().origin; }
    gfx::Size size() const { return frame().size; }

    // Each replaces that part of the frame only when it differs.
    void setX(double x);
    void setY(double y);
    void setWidth(double width);
    void setHeight(double height);
    void setOrigin(gfx::Point origin);
    void setSize(gfx::Size size);

    // Width and height inside the content insets.
    double validWidth() const { return width() - contentInsets.left - contentInsets.right; }
    double validHeight() const { return height() - contentInsets.top - contentInsets.bottom; }
    gfx::Rect getContentRect() const {
        return {contentInsets.left, contentInsets.top, validWidth(), validHeight()};
    }
    // The font type of titles.
    static int titleFontNum() { return 2; }
};
