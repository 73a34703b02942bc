#pragma once

#include <memory>

#include "trade/framework/SMTradeBaseView.h"

namespace ui {
class TextView;
}

// "温馨提示" of 澄利通: the counter's notices on the product (500/169), one
// line each, in a read-only text view.
class dlqWarmHint : public SMTradeBaseView {
public:
    static constexpr const char* kKey = "dlqRequestWarmHint";
    explicit dlqWarmHint(const gfx::Rect& frame);
    void prepareSomething() override;
    void layoutSubviews() override;
    ui::TextView& textView() const { return *textView_; }

private:
    std::shared_ptr<ui::TextView> textView_;
};
