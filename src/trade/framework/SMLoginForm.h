#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gfx/Geometry.h"

class kpMCSegmentControl;
namespace ui {
class Button;
class ImageView;
class Label;
class TableView;
class TableViewCell;
class TextField;
class View;
} // namespace ui

// The trade login's form, as its layout resource would make it: the mode
// segment with its sword icon, the title, and the table's fixed rows
// (account kind, branch, account, password, captcha, remember switch,
// dynamic password, login button), with the cover shown while a field is
// edited. SMLoginViewController wires the events and fills the values.
struct SMLoginForm {
    static constexpr double kSegmentHeight = 35;
    static constexpr double kTableWidth = 320;
    static constexpr double kTableHeight = 429;
    static constexpr double kRowHeight = 42;
    static constexpr double kHeaderHeight = 34;
    static constexpr double kIconOrdinaryX = 10;
    static constexpr double kIconMarginX = 170;

    SMLoginForm();

    std::shared_ptr<kpMCSegmentControl> m_tradeTypeSegmented;
    std::shared_ptr<ui::ImageView> _swordIconView;
    std::shared_ptr<ui::Label> m_loginTitleLabel;
    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<ui::View> m_hideView;

    std::shared_ptr<ui::TableViewCell> m_loginTypeCell;
    std::shared_ptr<ui::Label> m_loginTypeLabel;
    std::shared_ptr<ui::TableViewCell> m_branchCell;
    std::shared_ptr<ui::Label> m_branchLabel;
    std::shared_ptr<ui::TableViewCell> m_userNameCell;
    std::shared_ptr<ui::Label> m_accountTypeLabel;
    std::shared_ptr<ui::TextField> m_userNameField;
    std::shared_ptr<ui::TableViewCell> m_passwordCell;
    std::shared_ptr<ui::TextField> m_passwordField;
    std::shared_ptr<ui::TableViewCell> m_verifyCell;
    std::shared_ptr<ui::TextField> m_verifyField;
    std::shared_ptr<ui::ImageView> m_verifyImgView;
    std::shared_ptr<ui::Button> m_refreshVerifyButton;
    std::shared_ptr<ui::TableViewCell> m_saveCell;
    std::shared_ptr<ui::Button> m_saveButton;
    std::shared_ptr<ui::TableViewCell> m_dynamicCodeCell;
    std::shared_ptr<ui::Button> m_hideDynamicCodeBtn;
    std::shared_ptr<ui::Label> m_enableLabel;
    std::shared_ptr<ui::TextField> m_dynamicField;
    std::shared_ptr<ui::TableViewCell> m_loginBtnCell;
    std::shared_ptr<ui::Button> m_loginButton;

    // The rows in table order, with or without the branch row.
    std::vector<std::shared_ptr<ui::TableViewCell>> rows(bool withBranch) const;
    // The four text fields.
    std::vector<ui::TextField*> fields() const;
    // The dynamic-password switch: on opens the field, off closes it; the
    // field is emptied either way.
    void setDynamicCode(bool on);
    // The remember switch's picture.
    void setSaveButton(bool on);
    // The icon beside the chosen mode.
    void setModeIcon(bool margin);
};
