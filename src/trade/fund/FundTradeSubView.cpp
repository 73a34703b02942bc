/*
 * Switches between fund pages and carries a chosen fund from one page into an order form. A page
 * that can start a form gets this container as its delegate when it is selected; its call to
 * fundConvertType then finds the form's menu index, switches to it and hands the record over.
 */
#include "trade/fund/FundTradeSubView.h"

std::string FundTradeSubView::formClassOfType(int type) {
    static const char* kForms[] = {"FundBSSGView", "FundBSRGView", "FundBSSHView", "FundBSChangeView",
                                   "FundBSMethodView"};
    return type >= 0 && type <= 4 ? kForms[type] : std::string();
}

void FundTradeSubView::menuSelected(int index) {
    SMTradeSubView::menuSelected(index);
    if (auto* holdings = dynamic_cast<FundConvertSource*>(m_curView.get())) holdings->setFundDelegate(this);
}

// Type 2 gives "FundBSSHView", and the first sub-page of that class is opened. An unknown type, or
// a form absent from this menu, leaves the current page as it is.
void FundTradeSubView::fundConvertType(int type, const FundRecord& record) {
    const std::string form = formClassOfType(type);
    if (form.empty()) return;
    int index = -1;
    for (std::size_t i = 0; i < m_subPages.size(); ++i) {
        if (m_subPages[i].className() == form) {
            index = int(i);
            break;
        }
    }
    if (index < 0) return;
    // The page switch may free the page that handed the record over.
    const FundRecord held = record;
    menuSelected(index);
    // This must follow menuSelected, since only then is m_curView the form that is to receive the
    // fund.
    if (auto* target = dynamic_cast<UIOfMarketTableViewDelegate*>(m_curView.get())) target->updateData(held);
    if (m_menuList) m_menuList->selectMenuIndex(index);
}

void FundTradeSubView::fundConvertType(std::int32_t type, const std::string& code, const std::string& taCode) {
    fundConvertType(int(type), FundRecord{{"ofname", ""}, {"nav", ""}, {"ofcode", code}, {"tacode", taCode}});
}
