#pragma once

#include "ui/Control.h"

namespace ui {

enum class TableViewCellEditingStyle;

// The round mark at the left of a row in editing mode: a white bar on red
// for a row that can be deleted (turned upright while the row asks to
// confirm), a white cross on green for one that can be inserted. A tap
// sends TouchUpInside.
class TableViewCellEditControl : public Control {
public:
    static constexpr double kWidth = 32;

    TableViewCellEditControl();

    TableViewCellEditingStyle editingStyle() const { return style_; }
    void setEditingStyle(TableViewCellEditingStyle style);
    bool isConfirming() const { return confirming_; }
    void setConfirming(bool confirming);

    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

private:
    TableViewCellEditingStyle style_;
    bool confirming_ = false;
};

// The grip at the right of a row that can be moved: three grey lines. A
// finger on it lifts the row and moves it up and down the table; lifting
// the finger drops it there (TableView does the moving).
class TableViewCellReorderControl : public View {
public:
    static constexpr double kWidth = 32;

    TableViewCellReorderControl();

    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

private:
    double startY_ = 0;
    // The table of the move: a reload may take the cell away meanwhile.
    std::weak_ptr<View> table_;
};

} // namespace ui
