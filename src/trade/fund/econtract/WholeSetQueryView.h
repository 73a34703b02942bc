#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "trade/framework/SMTradeBaseView.h"
#include "trade/framework/TradeRequestText.h"

class KTRichTableView;
class ZELTCRS;

// A query page that shows every field of the reply's first set as a column,
// in the counter's order, titled by the field descriptions: one request when
// the page is shown, no paging, rows not selectable.
class WholeSetQueryView : public SMTradeBaseView {
public:
    // alignment: the alignment code of every column, or -1 for the grid's own.
    WholeSetQueryView(const gfx::Rect& frame, std::string key, int gridStyle, int alignment);
    ~WholeSetQueryView() override;

    void setTradeFrame(const gfx::Rect& frame) override;
    void prepareSomething() override;
    virtual TradeRequestText queryText() = 0;

    KTRichTableView& table() const { return *table_; }
    // The titles and rows of every field of the set.
    static void fill(KTRichTableView& table, std::shared_ptr<ZELTCRS> set, int alignment);

private:
    std::string key_;
    int alignment_;
    std::shared_ptr<KTRichTableView> table_;
};
