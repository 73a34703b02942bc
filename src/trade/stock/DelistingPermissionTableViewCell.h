#pragma once

#include <map>
#include <memory>
#include <string>

#include "ui/TableView.h"

namespace ui {
class Switch;
}

// Told that a permission row's switch was turned.
class PermissionClickDelegate {
public:
    virtual ~PermissionClickDelegate() = default;
    virtual void PermissionClick(int index) {}
};

// A permission row: its name and an on/off switch as the accessory.
class DelistingPermissionTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "DelistingPermissionTableViewCellReuseIdentifier";

    DelistingPermissionTableViewCell();
    ~DelistingPermissionTableViewCell() override;

    // The row's name, and the switch on when "right" is "1".
    void setCellData(const std::map<std::string, std::string>& row, int index);
    PermissionClickDelegate* delegate() const { return delegate_; }
    void setDelegate(PermissionClickDelegate* delegate) { delegate_ = delegate; }
    ui::Switch& permissionSwitch() const { return *permissionSwitch_; }
    int index() const { return index_; }

private:
    void permissionClick();

    int index_ = 0;
    std::shared_ptr<ui::Switch> permissionSwitch_;
    PermissionClickDelegate* delegate_ = nullptr;
};
