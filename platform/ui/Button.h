#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "ui/Control.h"

namespace ui {

class ImageView;
class Label;

enum class ButtonType { Custom, RoundedRect, DetailDisclosure, InfoLight, InfoDark, ContactAdd };

// A push button. Title, title colour, image and background image are set per
// state; a state without its own value shows the Normal one. Held, a button
// whose image or background picture has no picture of its own for being
// held shows that picture darkened (adjustsImageWhenHighlighted). The image sits
// left of the title; both are placed in the content rectangle (bounds less
// contentEdgeInsets) by the content alignments, then moved by their own
// insets. A title with "\n" shows on two lines when the title label allows
// (numberOfLines 0 or 2).
class Button : public Control {
public:
    Button();
    explicit Button(const gfx::Rect& frame);
    explicit Button(ButtonType type);
    ~Button() override;

    static std::shared_ptr<Button> buttonWithType(ButtonType type);
    ButtonType buttonType() const { return type_; }

    void setTitle(std::optional<std::string> title, ControlState state);
    std::optional<std::string> titleForState(ControlState state) const;
    void setTitleColor(std::optional<gfx::Color> color, ControlState state);
    std::optional<gfx::Color> titleColorForState(ControlState state) const;
    void setTitleShadowColor(std::optional<gfx::Color> color, ControlState state);
    std::optional<gfx::Color> titleShadowColorForState(ControlState state) const;
    void setImage(std::shared_ptr<const gfx::Image> image, ControlState state);
    std::shared_ptr<const gfx::Image> imageForState(ControlState state) const;
    // Stretch a background with gfx::Image::stretchable(leftCap, topCap)
    // before setting it.
    void setBackgroundImage(std::shared_ptr<const gfx::Image> image, ControlState state);
    std::shared_ptr<const gfx::Image> backgroundImageForState(ControlState state) const;

    std::string currentTitle() const;
    gfx::Color currentTitleColor() const;
    std::shared_ptr<const gfx::Image> currentImage() const;
    std::shared_ptr<const gfx::Image> currentBackgroundImage() const;

    Label& titleLabel() const { return *titleLabel_; }
    ImageView& imageView() const { return *imageView_; }

    gfx::EdgeInsets contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(const gfx::EdgeInsets& e);
    gfx::EdgeInsets titleEdgeInsets() const { return titleInsets_; }
    void setTitleEdgeInsets(const gfx::EdgeInsets& e);
    gfx::EdgeInsets imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(const gfx::EdgeInsets& e);

    bool showsTouchWhenHighlighted() const { return showsTouch_; }
    void setShowsTouchWhenHighlighted(bool on) { showsTouch_ = on; }
    bool adjustsImageWhenHighlighted() const { return adjustsHighlighted_; }
    void setAdjustsImageWhenHighlighted(bool on);
    // A button drawn by its background colour (no background image) shows
    // no pressed look of its own; with this on, that colour darkens while the
    // button is held, as a background image without a pressed picture does.
    // The panels' buttons (alerts, action sheets) turn it on.
    bool darkensBackgroundWhenHighlighted() const { return darkensBackground_; }
    void setDarkensBackgroundWhenHighlighted(bool on);
    bool adjustsImageWhenDisabled() const { return adjustsDisabled_; }
    void setAdjustsImageWhenDisabled(bool on) { adjustsDisabled_ = on; }

    gfx::Rect contentRectForBounds(const gfx::Rect& bounds) const;
    gfx::Rect titleRectForContentRect(const gfx::Rect& content) const;
    gfx::Rect imageRectForContentRect(const gfx::Rect& content) const;

    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;

    gfx::Size sizeThatFits(gfx::Size size) const override;
    void layoutSubviews() override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
    std::string displayedText() const override { return currentTitle(); }

private:
    struct StateValues {
        std::optional<std::string> title;
        std::optional<gfx::Color> titleColor;
        std::optional<gfx::Color> shadowColor;
        std::shared_ptr<const gfx::Image> image;
        std::shared_ptr<const gfx::Image> background;
    };
    // Normal, Highlighted, Disabled, Selected, Selected|Highlighted.
    std::array<StateValues, 5> values_;
    ButtonType type_ = ButtonType::Custom;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ImageView> imageView_;
    gfx::EdgeInsets contentInsets_;
    gfx::EdgeInsets titleInsets_;
    gfx::EdgeInsets imageInsets_;
    bool showsTouch_ = false;
    bool adjustsHighlighted_ = true;
    bool adjustsDisabled_ = true;
    bool darkensBackground_ = false;

    // A picture darkened for being held, made once per picture shown.
    struct Darkened {
        std::shared_ptr<const gfx::Image> source;
        std::shared_ptr<const gfx::Image> darkened;
    };
    Darkened darkImage_;
    Darkened darkBackground_;

    void init();
    static int slot(ControlState state);
    // The picture to show now: the state's own, or, held without a picture
    // of its own for that, the shown one darkened.
    std::shared_ptr<const gfx::Image> shownPicture(std::shared_ptr<const gfx::Image> picture,
                                                   std::shared_ptr<const gfx::Image> StateValues::*field,
                                                   Darkened& cache) const;
    // The first set value for the current state, falling back to Normal.
    template <class F>
    auto lookup(ControlState state, F field) const -> decltype(field(values_[0]));
    void updateContent();
    // The pressed look of a background colour: a dark veil over shape.
    static void drawPressedVeil(gfx::Context& context, const gfx::Rect& shape, double radius);
};

} // namespace ui
