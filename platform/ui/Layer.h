#pragma once

#include "gfx/Color.h"
#include "gfx/Geometry.h"

namespace ui {

class View;

// The drawing properties a view keeps beside its geometry: rounded corners, a
// border, a shadow and the stacking order among siblings. Reached through
// View::layer(); every change asks the view for a repaint.
class Layer {
public:
    explicit Layer(View& owner) : owner_(owner) {}
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width);
    gfx::Color borderColor() const { return borderColor_; }
    void setBorderColor(gfx::Color color);
    // Clips the view's content and subviews to its (rounded) bounds.
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool masks);

    gfx::Color shadowColor() const { return shadowColor_; }
    void setShadowColor(gfx::Color color);
    // 0 (no shadow, the default) to 1.
    double shadowOpacity() const { return shadowOpacity_; }
    void setShadowOpacity(double opacity);
    gfx::Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(gfx::Size offset);
    double shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(double radius);

    // Siblings draw and take touches in order of z position, then in their
    // order among the subviews.
    double zPosition() const { return zPosition_; }
    void setZPosition(double z);

    View& view() const { return owner_; }

private:
    View& owner_;
    double cornerRadius_ = 0;
    double borderWidth_ = 0;
    gfx::Color borderColor_ = gfx::Color::black();
    bool masksToBounds_ = false;
    gfx::Color shadowColor_ = gfx::Color::black();
    double shadowOpacity_ = 0;
    gfx::Size shadowOffset_{0, -3};
    double shadowRadius_ = 3;
    double zPosition_ = 0;

    void changed();
};

} // namespace ui
