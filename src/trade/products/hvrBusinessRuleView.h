#pragma once

#include <memory>

#include "trade/framework/SMTradeBaseView.h"

namespace ui {
class TextView;
}

// The 澄盈宝 business rules, as the counter words them (100/97).
class hvrBusinessRuleView : public SMTradeBaseView {
public:
    static constexpr const char* kRuleKey = "HVRRequestBusinessRuleQuery";
    explicit hvrBusinessRuleView(const gfx::Rect& frame);
    void prepareSomething() override;
    void setTradeFrame(const gfx::Rect& frame) override;
    ui::TextView& textView() const { return *textView_; }
    // The counter writes line breaks as a backslash and "n".
    static std::string ruleText(std::string info);

private:
    std::shared_ptr<ui::TextView> textView_;
};
