#pragma once

#include <string>

#include "ui/TableViewCell.h"

class KTUIBaseTableViewCell;

// Told when a cell of the record table is selected or highlighted, so that
// the other pane can follow.
class KTUIBaseTableViewCellTouchDelegate {
public:
    virtual ~KTUIBaseTableViewCellTouchDelegate() = default;
    virtual void onCellSelected(KTUIBaseTableViewCell& cell, bool selected) {}
    virtual void onCellHighlighted(KTUIBaseTableViewCell& cell, bool highlighted) {}
};

// A row cell of the record table: tells its touch delegate of every
// animated selection change and every animated highlight.
class KTUIBaseTableViewCell : public ui::TableViewCell {
public:
    KTUIBaseTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

    KTUIBaseTableViewCellTouchDelegate* touchDelegate() const { return touchDelegate_; }
    void setTouchDelegate(KTUIBaseTableViewCellTouchDelegate* delegate) { touchDelegate_ = delegate; }

    void setSelected(bool selected, bool animated) override;
    void setHighlighted(bool highlighted, bool animated) override;
    // Quiet forms: the state changes, the delegate hears nothing.
    void setSelectedQuietly(bool selected);
    void setHighlightedQuietly(bool highlighted);

private:
    KTUIBaseTableViewCellTouchDelegate* touchDelegate_ = nullptr; // not owned
    bool quiet_ = false;
};
