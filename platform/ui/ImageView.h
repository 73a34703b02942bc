#pragma once

#include <memory>
#include <vector>

#include "ui/View.h"

namespace ui {

// Shows an image (or, while highlighted, the highlighted image) placed by
// the view's content mode. A missing image draws nothing; a named image that
// the resources lack is drawn as a neutral placeholder of the view's size.
// An image view takes no touches unless told to.
class ImageView : public View {
public:
    ImageView();
    explicit ImageView(const gfx::Rect& frame);
    // Sized to the image.
    explicit ImageView(std::shared_ptr<const gfx::Image> image,
                       std::shared_ptr<const gfx::Image> highlightedImage = nullptr);

    const std::shared_ptr<const gfx::Image>& image() const { return image_; }
    void setImage(std::shared_ptr<const gfx::Image> image);
    const std::shared_ptr<const gfx::Image>& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(std::shared_ptr<const gfx::Image> image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);

    // The image's name when it was loaded by name and is missing (drawn as a
    // placeholder); empty otherwise.
    const std::string& missingImageName() const { return missingName_; }
    // Loads resources/images/<name>; a missing one leaves a placeholder.
    void setImageNamed(const std::string& name);

    // Frames shown in turn while animating, each for duration / count.
    const std::vector<std::shared_ptr<const gfx::Image>>& animationImages() const { return animationImages_; }
    void setAnimationImages(std::vector<std::shared_ptr<const gfx::Image>> images) {
        animationImages_ = std::move(images);
    }
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double d) { animationDuration_ = d; }
    void startAnimating() { animating_ = !animationImages_.empty(); }
    void stopAnimating() { animating_ = false; }
    bool isAnimating() const { return animating_; }

    gfx::Size sizeThatFits(gfx::Size size) const override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

private:
    std::shared_ptr<const gfx::Image> image_;
    std::shared_ptr<const gfx::Image> highlightedImage_;
    std::string missingName_;
    bool highlighted_ = false;
    std::vector<std::shared_ptr<const gfx::Image>> animationImages_;
    double animationDuration_ = 0;
    bool animating_ = false;
};

} // namespace ui
