#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "trade/fund/EtfBsStockRGView.h"

// "跨市场网下股票认购": ETF units subscribed offline with component stocks held
// under a shareholder account of another market (flag 0y). A second account
// button chooses the component stocks' account (list tag 13); the component
// information selects it by the stock's market.
class EtfBSMutilMarketStockRGView : public EtfBsStockRGView {
public:
    static constexpr int kCFGAccountListTag = 13;

    explicit EtfBSMutilMarketStockRGView(const gfx::Rect& frame);

    void clearData() override;
    std::shared_ptr<ui::View> getCellAtIndexPath(int row) override;
    void menuSelected(int row) override;

    // ---- The component stocks' account
    void showCFGAccount();
    void setCFGAccountTypeWithIndex(int position);
    void setCFGAccountTypeWithMarket(std::int32_t market);
    std::int32_t getCFGSelectedAccountMarket() const;
    std::string getCFGSelectedAccountName() const;

    int m_nCFGAccountIndex() const { return cfgAccountIndex_; }
    ui::Button& m_inturnaccount() const { return *inturnaccount_; }
    const std::string& m_inturnofname() const { return inturnofnameText_; }

protected:
    void readComponent(ZELTCRS& set) override;
    void componentEditStarted() override;
    std::string confirmMessage() override;
    TradeRequestText orderText() override;
    std::string resultPrefix() const override { return "跨市场股票认购委托已提交,委托序号为"; }
    void orderAccepted() override;

private:
    std::shared_ptr<ui::Button> inturnaccount_;
    int cfgAccountIndex_ = 0;
    std::string inturnofnameText_;
};
