#pragma once

#include <memory>
#include <string>
#include <vector>

#include "trade/fund/econtract/EContractProcessBaseView.h"

namespace ui {
class Button;
class Label;
} // namespace ui

// The wizard's first page when more than one step is due: the greeting and
// the step titles in order, and "继续", which moves on to the first step.
class EContractProcessTipView : public EContractProcessBaseView {
public:
    static constexpr const char* kGreeting = "尊敬的客户，您好，在您签署电子合同时，请依次完成如下操作：";

    EContractProcessTipView(const gfx::Rect& frame, std::vector<std::string> titles);
    ~EContractProcessTipView() override;

    void okClick() { processComplete(); }
    void layoutSubviews() override;

    ui::Button& okButton() const { return *okButton_; }
    const std::vector<std::shared_ptr<ui::Label>>& labels() const { return labels_; }

private:
    std::vector<std::shared_ptr<ui::Label>> labels_; // the greeting, then one per step
    std::shared_ptr<ui::Button> okButton_;
};
