/*
 * Routes a menu choice either to the permission page or to one of the sub-menu's own pages. A page
 * opened here gets this object as its delegate, and through it changes the title button or puts
 * the menu title back.
 */
#include "trade/products/hvrTradeSubView.h"

#include "trade/framework/SMLoginViewController.h"
#include "trade/framework/TradeViewManagerController.h"
#include "ui/Button.h"

void hvrTradeSubView::menuSelected(int index) {
    if (index >= 0 && std::size_t(index) < m_subPages.size() &&
        m_subPages[std::size_t(index)].className() == "hvrSetPermissionsView") {
        // This branch returns before the base class call, so the base selection is not run for
        // this entry.
        dismissSheetView();
        SMLoginViewController* login = SMLoginViewController::getInstance();
        TradeViewManagerController* menu = login ? login->tradeViewManagerController() : nullptr;
        if (menu) menu->gotoPermission();
        return;
    }
    SMTradeSubView::menuSelected(index);
    // The cast yields null for a page of another type, which then gets no delegate.
    if (auto page = std::dynamic_pointer_cast<hvrBaseView>(m_curView)) page->setDelegate(this);
}

void hvrTradeSubView::hvrView(hvrBaseView&, const std::string& title) {
    setButtonTitle(*m_subMenuTitleLabel, title, gfx::Color::whiteColor());
}

void hvrTradeSubView::resetTitleByHvrView(hvrBaseView&) {
    if (m_nSubMenuIndex >= 0 && std::size_t(m_nSubMenuIndex) < m_subMenuTitles.size())
        setButtonTitle(*m_subMenuTitleLabel, m_subMenuTitles[std::size_t(m_nSubMenuIndex)], gfx::Color::whiteColor());
}
