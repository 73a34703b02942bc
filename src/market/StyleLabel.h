#pragma once

#include "gfx/Color.h"
#include "gfx/Image.h"
#include "ui/Label.h"

#include <memory>
#include <string>
#include <vector>

// A label whose text is filled with a vertical colour gradient (top to
// bottom, the colours equally spaced), with a drop shadow and an optional
// black outline. It is always as large as its text plus the shadow: a frame
// keeps only its origin.
class StyleLabel : public ui::Label {
public:
    StyleLabel();
    // The outline off, a shadow of radius 4 offset (1, 2), a clear
    // background, the colours and the text.
    static std::shared_ptr<StyleLabel> initWithText(const std::string& text, std::vector<gfx::Color> colors);

    void setText(std::string text);
    void setFont(gfx::Font font);
    void setFrame(const gfx::Rect& frame) override;
    // Sizes the label to its text, then the gradient.
    void redrawLabel();
    void resetGradient();
    // An image of the size holding the gradient from its top to its bottom.
    static gfx::ImagePtr gradientImageWithColors(const std::vector<gfx::Color>& colors, gfx::Size size);

    const std::vector<gfx::Color>& colors() const { return colors_; }
    void setColors(std::vector<gfx::Color> colors);
    bool hasShadow() const { return hasShadow_; }
    void setHasShadow(bool on);
    using ui::Label::setShadowOffset;
    void setShadowOffset(gfx::Size offset, double radius);
    double shadowRadius() const { return shadowRadius_; }
    gfx::Size shadowOffset() const { return shadowOffset_; }
    bool hasStroke() const { return hasStroke_; }
    void setHasStroke(bool on);
    const std::optional<gfx::Color>& strokeColor() const { return strokeColor_; }
    // Keeps the colour; a colour turns the outline off, none turns it on.
    void setStrokeColor(std::optional<gfx::Color> color);
    // Whether the text is drawn with the gradient (the label has a size).
    bool hasGradient() const { return gradientReady_; }

    void drawTextInRect(gfx::Context& context, const gfx::Rect& rect) override;

private:
    std::vector<gfx::Color> colors_;
    double shadowRadius_ = 4;
    gfx::Size shadowOffset_{1, 2};
    bool hasShadow_ = true;
    std::optional<gfx::Color> strokeColor_;
    bool hasStroke_ = false;
    bool gradientReady_ = false;

    gfx::Size fittedSize() const;
};
