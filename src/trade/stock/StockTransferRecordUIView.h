#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "trade/framework/KTRichTableView.h"
#include "trade/framework/TradeGridRows.h"
#include "trade/stock/StockTransferBaseView.h"
#include "trade/stock/stockTransferProtocol.h"

// Page 6 of the share-transfer market, "意向行情查询": the market's quotes
// (500/130, every row at once) in the query grid, name over code in the
// locked column and every other field of the reply beside it. A tapped row
// offers to answer the quote ("成交确认买入" for an intention buy or a
// fixed-price sell, "成交确认卖出" for the others); the answer opens the
// deal-confirm form in the list's place, filled from the row.
class StockTransferRecordUIView : public StockTransferBaseView, public stockTransferProtocol {
public:
    static constexpr const char* kQueryKey = "TradeRequestYXHQQuery";

    StockTransferRecordUIView(const gfx::Rect& frame, int bsView);
    ~StockTransferRecordUIView() override;

    // Asks for the quotes (once, when the page is made).
    void updateData() override;
    void rowSelected(int row);
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;

    // Whether a quote's bsflag is answered by a deal-confirm buy.
    static bool answeredByBuy(const std::string& bsflag);

    KTRichTableView& table() const { return *table_; }
    int rowCount() const { return ccDataArray_->rowCount(); }
    // Every field of a row by name, hidden ones included; empty out of range.
    std::map<std::string, std::string> record(int row) const { return ccDataArray_->record(row); }
    int m_nCurIndex = -1;

private:
    static TradeGridRecipe recipe();
    void show(const ZELTCRS::List& sets);

    std::shared_ptr<KTRichTableView> table_;
    std::shared_ptr<const TradeGridRows> ccDataArray_ = std::make_shared<TradeGridRows>();
    std::weak_ptr<ui::ActionSheet> action_;
};
