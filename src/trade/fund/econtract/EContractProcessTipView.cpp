/*
 * Shows the greeting and the step titles as a column of wrapped labels over a continue button. The
 * constructor creates the labels without frames, and layoutSubviews measures and stacks them
 * whenever the bounds change the layout. The button ends the page through processComplete.
 */
#include "trade/fund/econtract/EContractProcessTipView.h"

#include <cmath>

#include "gfx/Image.h"
#include "gfx/Text.h"
#include "ui/Button.h"
#include "ui/Label.h"

EContractProcessTipView::EContractProcessTipView(const gfx::Rect& frame, std::vector<std::string> titles)
    : EContractProcessBaseView(frame) {
    // The greeting joins the list so that one loop styles everything; labels_[0] is the greeting
    // and step n is labels_[n].
    titles.insert(titles.begin(), kGreeting);
    for (const auto& title : titles) {
        auto label = ui::View::create<ui::Label>();
        label->setText(title);
        label->setTextColor(gfx::Color::whiteColor());
        label->setBackgroundColor(gfx::Color::clear());
        label->setFont(gfx::Font::system(18));
        label->setNumberOfLines(0);
        label->setLineBreakMode(ui::LineBreakMode::WordWrap);
        addSubview(label);
        labels_.push_back(std::move(label));
    }
    okButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    okButton_->setBackgroundImage(gfx::Image::named("btn_bs.png"), ui::ControlState::Normal);
    setButtonTitle(*okButton_, "继续", gfx::Color::whiteColor());
    okButton_->addTarget(this, &EContractProcessTipView::okClick, ui::ControlEvents::TouchUpInside);
    addSubview(okButton_);
    setNeedsLayout();
}

EContractProcessTipView::~EContractProcessTipView() { okButton_->removeTarget(this); }

void EContractProcessTipView::layoutSubviews() {
    const double w = bounds().width(), h = bounds().height();
    // Clamped because a frame narrower than the two 20-point margins would give a negative width.
    const double width = std::max(0.0, w - 40);
    double y = 20;
    for (const auto& label : labels_) {
        // Measured with the label's own font and width, then rounded up so that a fraction of a
        // point cannot cut the last line.
        const double height =
            std::ceil(gfx::measureText(label->text(), label->font(), width, gfx::LineBreak::WordWrap).height);
        label->setFrame({20, y, width, height});
        // Heights 44 and 22 put the labels at 20 and 84, and a third at 126.
        y += height + 20;
    }
    okButton_->setFrame({(w - 100) / 2, h - 45, 100, 40});
}
