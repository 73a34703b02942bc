/*
 * Adds three input rows below the inherited date row and places them from the bar's width. Both
 * text fields pass their edits through the same filters as the vote form. The code field also
 * empties when editing starts and gives up the keyboard at 6 characters.
 */
#include "trade/margin/UIVoteSelectDateView.h"

#include "trade/margin/VoteInput.h"
#include "ui/Label.h"
#include "ui/SegmentedControl.h"
#include "ui/TextField.h"

UIVoteSelectDateView::UIVoteSelectDateView(const gfx::Rect& frame) : UISelectDateView(frame) {
    const char* captions[] = {"投票代码:", "投票议案:", "是否存在关系:"};
    for (int i = 0; i < 3; ++i) {
        labels_[i] = ui::View::create<ui::Label>();
        setDefaultLabel(*labels_[i], captions[i], gfx::Color::whiteColor());
        labels_[i]->setTextAlignment(ui::TextAlignment::Right);
        addSubview(labels_[i]);
    }
    auto field = [this](const std::string& placeholder) {
        auto f = ui::View::create<ui::TextField>();
        setTextField(*f, placeholder);
        f->setReturnKeyType(ui::ReturnKeyType::Done);
        f->addTarget(this, &UIVoteSelectDateView::closeKeyboard,
                     ui::ControlEvents::EditingDidEndOnExit | ui::ControlEvents::EditingDidEnd);
        addSubview(f);
        return f;
    };
    m_voteCodeField = field("输入投票代码");
    m_voteCodeField->addTarget(this, &UIVoteSelectDateView::editingBegan, ui::ControlEvents::EditingDidBegin);
    m_voteCodeField->addTarget(this, &UIVoteSelectDateView::codeChanged, ui::ControlEvents::EditingChanged);
    m_voteResultField = field("输入投票议案");
    m_voteRelationControl = ui::View::create<ui::SegmentedControl>(std::vector<std::string>{"是", "否"});
    m_voteRelationControl->setSelectedSegmentIndex(0);
    addSubview(m_voteRelationControl);
    // Has to follow the creation of the relation control, because resetFrame() leaves the new rows
    // unplaced while that pointer is null.
    resetFrame(frame);
}

UIVoteSelectDateView::~UIVoteSelectDateView() {
    for (auto* f : {m_voteCodeField.get(), m_voteResultField.get()}) {
        f->removeTarget(this);
        // The delegate is cleared only if it is still this bar, so one set by other code stays.
        if (f->delegate() == this) f->setDelegate(nullptr);
    }
}

void UIVoteSelectDateView::resetFrame(const gfx::Rect& frame) {
    UISelectDateView::resetFrame(frame);
    // The relation control is created last, so testing it alone also covers the labels and both
    // fields.
    if (!m_voteRelationControl) return; // the base lays its row out before the rows below exist
    const double w = frame.width();
    ui::View* controls[] = {m_voteCodeField.get(), m_voteResultField.get(), m_voteRelationControl.get()};
    // Rows are 30 high and start at 30, with each 24 high control inset by 3. At a width of 320
    // the controls start at x 140, are 160 wide and sit at y 33, 63 and 93, ending at 117.
    for (int i = 0; i < 3; ++i) {
        labels_[i]->setFrame({0, 30.0 * (i + 1), w / 3, 30});
        controls[i]->setFrame({w / 2 - 20, 33.0 + 30.0 * i, w / 2, 24});
    }
}

bool UIVoteSelectDateView::shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                                         const std::string& text) {
    if (&field == m_voteCodeField.get()) return margin::acceptsVoteCode(field, range, text);
    if (&field == m_voteResultField.get()) return margin::acceptsProposal(field, range, text);
    return false;
}

void UIVoteSelectDateView::editingBegan(ui::TextField* field) {
    if (field) field->setText("");
}

void UIVoteSelectDateView::codeChanged(ui::TextField* field) {
    if (field && field->text().size() == 6) closeKeyboard(field);
}

void UIVoteSelectDateView::closeKeyboard(ui::TextField* field) {
    // Also wired to the end-of-editing events, so the field may have given up the focus already;
    // the check skips that case.
    if (field && field->isFirstResponder()) field->resignFirstResponder();
}
