#include "trade/products/hvrBuyGuideTableView.h"

#include <algorithm>

#include "trade/framework/KTRichTableView.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"

namespace {

// Fields the counter sends for the forms, not for the list.
const std::vector<std::string> kHidden = {"prodname", "prodcode", "type", "stkcode", "autobuyflag", "market", "info"};

bool hidden(const std::string& name) {
    return std::find(kHidden.begin(), kHidden.end(), name) != kHidden.end();
}

} // namespace

hvrBuyGuideTableView::hvrBuyGuideTableView(const gfx::Rect& frame) : SMTradeBaseView(frame) {
    setBackgroundColor(gfx::Color::black());
    grid_ = ui::View::create<KTRichTableView>(bounds(), KTRichTableView::kStyleLocked);
    grid_->setStockMerge();
    grid_->setSelectEvent([](void* page, int row) { static_cast<hvrBuyGuideTableView*>(page)->selectIndex(row); },
                          this);
    grid_->setQueryEvent([](void* page, int kind) { static_cast<hvrBuyGuideTableView*>(page)->queryMoreType(kind); },
                         this);
    grid_->showMoreStyle(0);
    addSubview(grid_);
}

void hvrBuyGuideTableView::updateData() {
    TradeRequester::Options options;
    options.fullWidthBrackets = true;
    requests().send(kListKey, TradeNetwork::kQueryTries,
                    TradeRequestText().functions(500, 150, true).session().pair("market", "0").pair("stkcode", "")
                        .pair("reqversion", "1"),
                    [this](const ZELTCRS::List& sets) {
                        if (ZELTCRS* set = trade::setAt(sets, 0)) fill(*set);
                    },
                    options);
}

void hvrBuyGuideTableView::fill(ZELTCRS& set) {
    std::vector<std::string> titles = {"产品名称", "产品代码"};
    std::vector<int> shown;
    for (int i = 0; i < set.fieldCount(); ++i) {
        if (hidden(set.getFieldNameAtIndex(i))) continue;
        shown.push_back(i);
        titles.push_back(set.getFieldDescAtIndex(i));
    }
    std::vector<std::vector<std::string>> rows;
    dataArray_.clear();
    trade::forEachRow(set, [&](ZELTCRS& s) {
        std::vector<std::string> row = {s.toStringWithFieldName("prodname"), s.toStringWithFieldName("prodcode")};
        for (int i : shown) row.push_back(s.toStringAtIndex(i));
        rows.push_back(std::move(row));
        hvrRecord record;
        for (int i = 0; i < s.fieldCount(); ++i) record[s.getFieldNameAtIndex(i)] = s.toStringAtIndex(i);
        dataArray_.push_back(std::move(record));
    });
    std::vector<std::uint8_t> alignments(std::min<std::size_t>(titles.size(), KTRichTableView::kMaxFields), 2);
    for (std::size_t i = 0; i < alignments.size() && i < 2; ++i) alignments[i] = 0;
    grid_->setTextAlignments(alignments);
    grid_->fillWithData(titles, rows);
    grid_->reloadTableView();
}

void hvrBuyGuideTableView::selectIndex(int row) {
    if (!delegate_ || row < 0 || std::size_t(row) >= dataArray_.size()) return;
    delegate_->hvrBuyGuideTableView(*this, dataArray_[std::size_t(row)]);
}

void hvrBuyGuideTableView::queryMoreType(int kind) {
    if (kind == 1) updateData();
}
