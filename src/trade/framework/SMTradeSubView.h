#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "trade/framework/MenuListView.h"
#include "trade/framework/SMTradeBaseView.h"
#include "trade/framework/SubViewMethod.h"

namespace ui {
class Button;
class ImageView;
} // namespace ui

// A trade page with a sub-menu: it first shows the full list of its titles;
// choosing one builds that function's page from its recipe (SubViewMethod,
// through TradePageRegistry) under a 30-point title bar with the chosen
// title, arrows that step through the titles and a "切换" button that brings
// the list back. Only the page in view exists: every choice builds a new one,
// which gets the container as m_superViewDelegate and then prepareSomething.
//
// Subclasses (the fund and product containers) override menuSelected, call
// it, and then adapt the page it built (m_curView).
class SMTradeSubView : public SMTradeBaseView {
public:
    static constexpr double kTitleBarHeight = 30;
    static constexpr int kSubMenuSheetTag = 13;
    static constexpr const char* kSubMenuTitle = "选择子菜单功能";

    // The plain chain: no list, no title bar.
    explicit SMTradeSubView(const gfx::Rect& frame);
    SMTradeSubView(const gfx::Rect& frame, std::vector<std::string> titles, std::vector<SubViewMethod> pages);
    ~SMTradeSubView() override;

    // Shows the page of the title at the position (out of range: only the
    // open sheet is closed).
    void menuSelected(int index) override;
    // The title button: the titles in a list sheet.
    void showSubMenu();
    // "切换": the full list in front; the page stays built beneath it.
    void gotoMenuList();
    // The arrows (tag 0 left, 1 right), wrapping at both ends.
    void directBtnClicked(ui::Button* sender);
    void alertView(ui::AlertView& alert, int buttonIndex) override;

    // ---- State (subclasses read and write these)
    std::vector<std::string> m_subMenuTitles;
    std::vector<SubViewMethod> m_subPages;
    std::shared_ptr<MenuListView> m_menuList;
    std::shared_ptr<ui::Button> m_subMenuTitleLabel;
    std::shared_ptr<SMTradeBaseView> m_curView;
    std::int32_t m_nSubMenuIndex = 0;
    std::shared_ptr<ui::View> m_funView;

    // The arrow buttons and "切换".
    ui::Button* leftArrow() const { return left_.get(); }
    ui::Button* rightArrow() const { return right_.get(); }
    ui::Button* switchButton() const { return switch_.get(); }
    // Whether the full list is in front of the page area.
    bool isShowingMenuList() const;

private:
    void build();
    void setTitleText(const std::string& title);

    std::shared_ptr<ui::ImageView> titleBar_;
    std::shared_ptr<ui::Button> left_;
    std::shared_ptr<ui::Button> right_;
    std::shared_ptr<ui::Button> switch_;
};
