/*
 * Adds a second shareholder account, the one holding the component stock, to the offline stock
 * subscription of EtfBsStockRGView. The base class still runs the lookups, the checks and the
 * sending, and calls the overrides here for the component's details, the confirmation text and the
 * order. cfgAccountIndex_ is the shared state: a menu choice or the component's market sets it,
 * and the confirmation and the order read it through the getters. inturnofname_ stays null in this
 * form, so the component's name is kept in inturnofnameText_.
 */
#include "trade/fund/EtfBSMutilMarketStockRGView.h"

#include "gfx/Image.h"
#include "trade/framework/TradeDataBase.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

std::string accountText(const AccountInfo& account) {
    return account.marketName + " " + account.secuid + "  ";
}

} // namespace

EtfBSMutilMarketStockRGView::EtfBSMutilMarketStockRGView(const gfx::Rect& frame)
    : EtfBsStockRGView(frame, {{"认购股东:", "ETF 代码:", "ETF 名称:", "可用资金:", "成分股股东:", "成分股代码:",
                                "成分股可用:", "认购数量:", " "},
                               "0y",
                               100,
                               {.num = false, .fundavl = true}}) {
    inturnaccount_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    inturnaccount_->setBackgroundImage(gfx::Image::named("checkbox.png"), ui::ControlState::Normal);
    setButtonTitle(*inturnaccount_, "成分股股东", gfx::Color::blue(), gfx::Font::system(12));
    inturnaccount_->addTarget(this, &EtfBSMutilMarketStockRGView::showCFGAccount, ui::ControlEvents::TouchUpInside);
    reloadRows();
    // The base constructor has already called clearData(), but a virtual call made there stops at
    // the base's version. The component account is therefore first set here, once its button
    // exists.
    clearData();
}

std::shared_ptr<ui::View> EtfBSMutilMarketStockRGView::getCellAtIndexPath(int row) {
    // Entries follow the captions given to the constructor, so the two lists must change together.
    // There are nine captions and eight widgets: row 8, the blank one, gets nullptr.
    const std::shared_ptr<ui::View> widgets[] = {accountInfoBtn_, stockCodeField_, stockNameLabel_,
                                                 canUseMoneyLabel_, inturnaccount_,  inturnofcode_,
                                                 maxVolumnLabel_,  stockVolumnField_};
    return captionRow(row, row >= 0 && row < 8 ? widgets[row] : nullptr);
}

void EtfBSMutilMarketStockRGView::clearData() {
    inturnofnameText_.clear();
    if (inturnaccount_) setCFGAccountTypeWithIndex(0);
    EtfBsStockRGView::clearData();
}

// ---- The component account --------------------------------------------------------------------

void EtfBSMutilMarketStockRGView::showCFGAccount() {
    std::vector<std::string> items;
    // Items keep the order of account(), so the row reported by the menu serves directly as an
    // account index.
    for (const auto& account : TradeDataBase::sharedInstance().account()) items.push_back(accountText(account));
    auto list = std::make_shared<MenuListView>(gfx::Rect{0, 0, bounds().width(), bounds().height()}, items,
                                               "选择股东账户");
    list->setM_delegate(this);
    showSheetView(list);
    if (auto* sheet = alertSheet()) sheet->setTag(kCFGAccountListTag);
}

void EtfBSMutilMarketStockRGView::menuSelected(int row) {
    // The tag is read while the sheet is still up; it tells the component account list from the
    // subscribing account list, as both report here.
    const int tag = alertSheet() ? alertSheet()->tag() : 0;
    dismissSheetView();
    if (row < 0) return;
    if (tag == kCFGAccountListTag)
        setCFGAccountTypeWithIndex(row);
    else if (tag == kAccountListTag)
        setAccountTypeWithIndex(row);
}

void EtfBSMutilMarketStockRGView::setCFGAccountTypeWithIndex(int position) {
    const auto& accounts = TradeDataBase::sharedInstance().account();
    // A position outside the list changes nothing. With no accounts the index stays 0 and the
    // button keeps its title, which is why the getters check the index again.
    if (position < 0 || position >= int(accounts.size())) return;
    cfgAccountIndex_ = position;
    setButtonTitle(*inturnaccount_, accountText(accounts[std::size_t(position)]), gfx::Color::black());
}

void EtfBSMutilMarketStockRGView::setCFGAccountTypeWithMarket(std::int32_t market) {
    const auto& accounts = TradeDataBase::sharedInstance().account();
    // An account already in the stock's market is kept, so a choice made by hand survives the
    // lookup. With markets {1, 2, 2} and index 2, market 2 keeps index 2; starting from index 0 it
    // would pick index 1, the first match.
    if (cfgAccountIndex_ < int(accounts.size()) && accounts[std::size_t(cfgAccountIndex_)].marketCode == market) return;
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        if (accounts[i].marketCode == market) {
            setCFGAccountTypeWithIndex(int(i));
            return;
        }
    }
    // No account has that market: fall back to the first one.
    setCFGAccountTypeWithIndex(0);
}

std::int32_t EtfBSMutilMarketStockRGView::getCFGSelectedAccountMarket() const {
    const auto& accounts = TradeDataBase::sharedInstance().account();
    return cfgAccountIndex_ < int(accounts.size()) ? accounts[std::size_t(cfgAccountIndex_)].marketCode : 0;
}

std::string EtfBSMutilMarketStockRGView::getCFGSelectedAccountName() const {
    const auto& accounts = TradeDataBase::sharedInstance().account();
    return cfgAccountIndex_ < int(accounts.size()) ? accounts[std::size_t(cfgAccountIndex_)].secuid : std::string();
}

// ---- The component stock ----------------------------------------------------------------------

void EtfBSMutilMarketStockRGView::componentEditStarted() {
    // Replaces the base version, which empties a name label this form does not have.
    m_maxVolumnLabel().setText("");
}

void EtfBSMutilMarketStockRGView::readComponent(ZELTCRS& set) {
    setCFGAccountTypeWithMarket(set.toIntWithFieldName("market"));
    inturnofnameText_ = set.toStringWithFieldName("stkname");
    m_maxVolumnLabel().setText(set.toStringWithFieldName("num"));
}

std::string EtfBSMutilMarketStockRGView::confirmMessage() {
    return "操作类别:跨市场股票认购\n关联股东:" + getSelectedAccountName() + "\nETF 代码:" + stockCode() +
           "\nETF 名称:" + m_stockNameLabel().text() + "\n股东代码:" + getCFGSelectedAccountName() + "\n成分股代码:" +
           inturnofcode_->text() + "\n成分股名称:" + inturnofnameText_ + "\n认购数量:" + quantityText() +
           "\n\n是否确认以上认购委托?";
}

TradeRequestText EtfBSMutilMarketStockRGView::orderText() {
    // The subscribing account's market in both market pairs; the component
    // account's in secumarket and secuid.
    const std::int32_t market = getSelectedAccountMarket();
    return TradeRequestText().session().functions(500, 220).pair("ofcode", stockCode()).pair("price", "")
        .pair("stkcode", inturnofcode_->text()).pair("orderqty", quantityText()).pair("market", market)
        .pair("linkmarket", market).pair("linksecuid", getSelectedAccountName())
        .pair("secumarket", getCFGSelectedAccountMarket()).pair("secuid", getCFGSelectedAccountName())
        .pair("bsflag", bsflag()).pair("ordertime", orderTime());
}

void EtfBSMutilMarketStockRGView::orderAccepted() {
    inturnofnameText_.clear();
    setCFGAccountTypeWithIndex(0);
}
