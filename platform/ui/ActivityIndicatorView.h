#pragma once

#include <cstdint>

#include "ui/View.h"

namespace ui {

enum class ActivityIndicatorViewStyle { WhiteLarge, White, Gray };

// A spinner. While animating it turns one step every 1/12 s on the run
// loop's clock; stopped, it hides itself when hidesWhenStopped.
class ActivityIndicatorView : public View {
public:
    explicit ActivityIndicatorView(ActivityIndicatorViewStyle style = ActivityIndicatorViewStyle::White);
    ~ActivityIndicatorView() override;

    ActivityIndicatorViewStyle activityIndicatorViewStyle() const { return style_; }
    void setActivityIndicatorViewStyle(ActivityIndicatorViewStyle style);
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool on);
    void setColor(gfx::Color c) { color_ = c, setNeedsDisplay(); }

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    // Which of the twelve spokes is brightest now.
    int step() const { return step_; }

    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
    void didMoveToWindow() override;

private:
    ActivityIndicatorViewStyle style_;
    bool hidesWhenStopped_ = true;
    bool animating_ = false;
    int step_ = 0;
    std::uint64_t timer_ = 0;
    gfx::Color color_;

    void tick();
    void schedule();
    void unschedule();
};

} // namespace ui
