#pragma once

#include <optional>

#include "ui/View.h"

namespace ui {

enum class ProgressViewStyle { Default, Bar };

// A bar that fills from the left with the progress (0 to 1). The fill and
// the track take tint colours when given.
class ProgressView : public View {
public:
    explicit ProgressView(ProgressViewStyle style = ProgressViewStyle::Default);
    explicit ProgressView(const gfx::Rect& frame);

    ProgressViewStyle progressViewStyle() const { return style_; }
    void setProgressViewStyle(ProgressViewStyle s) { style_ = s, setNeedsDisplay(); }
    double progress() const { return progress_; }
    // Clamped to 0..1; anything not a number is ignored.
    void setProgress(double progress, bool animated = false);
    std::optional<gfx::Color> progressTintColor() const { return progressTint_; }
    void setProgressTintColor(std::optional<gfx::Color> c) { progressTint_ = c, setNeedsDisplay(); }
    std::optional<gfx::Color> trackTintColor() const { return trackTint_; }
    void setTrackTintColor(std::optional<gfx::Color> c) { trackTint_ = c, setNeedsDisplay(); }

    void setFrame(const gfx::Rect& frame) override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

    static constexpr double kHeight = 9;

private:
    ProgressViewStyle style_ = ProgressViewStyle::Default;
    double progress_ = 0;
    std::optional<gfx::Color> progressTint_;
    std::optional<gfx::Color> trackTint_;
};

} // namespace ui
