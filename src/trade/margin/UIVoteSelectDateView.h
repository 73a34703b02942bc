#pragma once

#include <memory>
#include <string>

#include "trade/framework/UISelectDateView.h"

namespace ui {
class Label;
class SegmentedControl;
class TextField;
} // namespace ui

// The date bar of the vote statistics, 126 high: the date row with "查询"
// on top, then the vote code, the proposal code and whether the voter is a
// related party ("是" / "否", "是" at first).
class UIVoteSelectDateView : public UISelectDateView {
public:
    static constexpr double kHeight = 126;

    explicit UIVoteSelectDateView(const gfx::Rect& frame);
    ~UIVoteSelectDateView() override;

    void resetFrame(const gfx::Rect& frame) override;
    bool shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range, const std::string& text) override;

    ui::TextField& voteCodeField() const { return *m_voteCodeField; }
    ui::TextField& voteResultField() const { return *m_voteResultField; }
    ui::SegmentedControl& voteRelationControl() const { return *m_voteRelationControl; }

private:
    void editingBegan(ui::TextField* field);
    void codeChanged(ui::TextField* field);
    void closeKeyboard(ui::TextField* field);

    std::shared_ptr<ui::Label> labels_[3];
    std::shared_ptr<ui::TextField> m_voteCodeField;
    std::shared_ptr<ui::TextField> m_voteResultField;
    std::shared_ptr<ui::SegmentedControl> m_voteRelationControl;
};
