#pragma once

#include "foundation/RunLoop.h"
#include "ui/ImageView.h"

#include <memory>
#include <string>

// A hint picture laid over a view that fades away by itself: kept whole for
// 2.5 s, faded out over 1.5 s, then removed.
class kpTipView : public ui::ImageView {
public:
    // An image view of the named picture at (0, 0) and its size.
    static std::shared_ptr<kpTipView> initWithImageName(const std::string& name);
    ~kpTipView() override;

    using ui::View::removeFromSuperview;

    // At once, or (immediately false) after the wait and the fade; the
    // animation takes the name.
    void removeFromSuperview(const std::string& animationName, bool immediately);
    // Starts the fade, once.
    void doFadeOut();
    void fadeoutFinished(const std::string& animationID, bool finished);

    bool beginFade() const { return beginFade_; }
    const std::string& animationID() const { return animationID_; }

    static constexpr double kWait = 2.5;
    static constexpr double kFade = 1.5;

private:
    bool beginFade_ = false;
    std::string animationID_;
    foundation::RunLoop::TimerId waitTimer_ = 0;
};
