#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/View.h"

namespace ui {

class ActivityIndicatorView;
class Label;
class ProgressHUD;

// Told when an overlay has finished hiding. Not owned: whoever sets it
// clears it (or removes the overlay) before going away.
class ProgressHUDDelegate {
public:
    virtual ~ProgressHUDDelegate() = default;
    virtual void hudWasHidden(ProgressHUD& hud) {}
};

enum class ProgressHUDMode { Indeterminate, Determinate, CustomView, Text };

// A waiting overlay: it covers the view it is made for (its touches stop
// here), dims it when asked, and shows a rounded box with a spinner (or a
// progress ring, or a custom view), a label and a detail text.
//
// showWhileExecuting runs a task on a background thread while the overlay
// is shown; when the task returns, the overlay hides on the main run loop
// and then tells its delegate. The task must not touch views, and whatever
// it shares with the main thread it shares through atomics or locks. An
// overlay destroyed before its task returns is simply not called back.
//
// Hiding with animation reports hudWasHidden after kAnimationDuration on
// the run loop's clock; without, at once.
class ProgressHUD : public View {
public:
    // Covers view's bounds; add it to view (or let showOver do both).
    explicit ProgressHUD(const View& view);
    explicit ProgressHUD(const gfx::Rect& frame);
    ~ProgressHUD() override;

    // Makes an overlay over view, adds it and shows it.
    static std::shared_ptr<ProgressHUD> showOver(View& view, bool animated);

    ProgressHUDDelegate* delegate() const { return delegate_; }
    void setDelegate(ProgressHUDDelegate* delegate) { delegate_ = delegate; }

    const std::string& labelText() const { return labelText_; }
    void setLabelText(std::string text);
    const std::string& detailsLabelText() const { return detailsText_; }
    void setDetailsLabelText(std::string text);
    ProgressHUDMode mode() const { return mode_; }
    void setMode(ProgressHUDMode mode);
    double progress() const { return progress_; }
    void setProgress(double progress);
    View* customView() const { return customView_.get(); }
    void setCustomView(std::shared_ptr<View> view);
    // The box's opacity (0.8 by default) and colour (black by default).
    double opacity() const { return opacity_; }
    void setOpacity(double opacity);
    std::optional<gfx::Color> color() const { return color_; }
    void setColor(std::optional<gfx::Color> color);
    // Darkens everything under the overlay.
    bool dimBackground() const { return dimBackground_; }
    void setDimBackground(bool on);
    bool removeFromSuperViewOnHide() const { return removeOnHide_; }
    void setRemoveFromSuperViewOnHide(bool on) { removeOnHide_ = on; }

    void show(bool animated);
    void hide(bool animated);
    void hide(bool animated, double afterDelay);
    // Shows the overlay and runs task on a background thread; hides when it
    // returns.
    void showWhileExecuting(std::function<void()> task, bool animated);
    bool isShowing() const { return showing_; }
    bool isTaskInProgress() const;

    static constexpr double kAnimationDuration = 0.3;

    // Touches on it stop here (they do not reach the views under it).
    void touchesBegan(const TouchSet&, const Event&) override {}
    void touchesMoved(const TouchSet&, const Event&) override {}
    void touchesEnded(const TouchSet&, const Event&) override {}
    void touchesCancelled(const TouchSet&, const Event&) override {}
    void layoutSubviews() override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
    std::string displayedText() const override;

private:
    struct TaskState;
    ProgressHUDDelegate* delegate_ = nullptr;
    std::string labelText_;
    std::string detailsText_;
    ProgressHUDMode mode_ = ProgressHUDMode::Indeterminate;
    double progress_ = 0;
    std::shared_ptr<View> customView_;
    double opacity_ = 0.8;
    std::optional<gfx::Color> color_;
    bool dimBackground_ = false;
    bool removeOnHide_ = false;
    bool showing_ = false;
    std::shared_ptr<ActivityIndicatorView> spinner_;
    std::shared_ptr<Label> label_;
    std::shared_ptr<Label> details_;
    std::uint64_t timer_ = 0;
    std::shared_ptr<TaskState> task_;
    gfx::Rect box_;

    void init();
    void done();
    void cancelTimer();
};

} // namespace ui
