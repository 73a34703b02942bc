/*
 * Fills a permission row from a map of fields and passes a turn of its switch on as the row's
 * index. What the turn leads to is left to the delegate.
 */
#include "trade/stock/DelistingPermissionTableViewCell.h"

#include "ui/Label.h"
#include "ui/Switch.h"

DelistingPermissionTableViewCell::DelistingPermissionTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    permissionSwitch_ = ui::View::create<ui::Switch>();
    permissionSwitch_->addTarget(this, &DelistingPermissionTableViewCell::permissionClick,
                                 ui::ControlEvents::ValueChanged);
    setAccessoryView(permissionSwitch_);
}

DelistingPermissionTableViewCell::~DelistingPermissionTableViewCell() {
    permissionSwitch_->removeTarget(this);
}

void DelistingPermissionTableViewCell::setCellData(const std::map<std::string, std::string>& row, int index) {
    // Kept for permissionClick: a reused cell must report the row it shows now.
    index_ = index;
    const auto name = row.find("rightname");
    textLabel().setText(name == row.end() ? std::string() : name->second);
    const auto right = row.find("right");
    // A row without "right" shows its switch off, like one holding a value other than "1".
    permissionSwitch_->setOn(right != row.end() && right->second == "1", false);
}

void DelistingPermissionTableViewCell::permissionClick() {
    if (delegate_) delegate_->PermissionClick(index_);
}
