/*
 * Serves as data source and delegate of its own table, filling reusable cells with one row view
 * each and turning taps into trade calls. The stored quote and stock are copied into a row view
 * when its cell is requested, so a new quote shows only after reloadData. Row numbers link the
 * parts: the row view picks its fields by them, and tradePriceOfRow derives the matching price
 * field for a tap.
 */
#include "market/detail/kpQuoteWudangView.h"

#include "market/detail/kpQuoteWDCellView.h"
#include "shell/KTGoods.h"
#include "ui/TableViewCell.h"

#include <string>

kpQuoteWudangView::kpQuoteWudangView(const gfx::Rect& frame, ui::TableViewStyle style)
    : ui::TableView(frame, style) {
    setDataSource(this);
    setDelegate(this);
    // The rows always share out the full height, so there is nothing to scroll to.
    setScrollEnabled(false);
}

kpQuoteWudangView::~kpQuoteWudangView() {
    // Unregistered while this object is still whole: the base table's destructor runs later, when
    // the data source and delegate parts are gone.
    setDataSource(nullptr);
    setDelegate(nullptr);
}

std::optional<double> kpQuoteWudangView::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
    // The divisor is the row count of numberOfRowsInSection and must match the cell frame set
    // below: a height of 220 gives rows of 20.
    return bounds().height() / 11;
}

void kpQuoteWudangView::layoutSubviews() {
    // Rows take a share of the height: a new height lays them out anew.
    if (bounds().height() != laidOutHeight_) {
        // Stored before the reload, so a layout pass the reload sets off finds the height
        // unchanged and does not reload again. The initial -1 matches no real height, so the first
        // layout always reloads.
        laidOutHeight_ = bounds().height();
        reloadData();
    }
    ui::TableView::layoutSubviews();
}

std::shared_ptr<ui::TableViewCell> kpQuoteWudangView::cellForRowAtIndexPath(ui::TableView& table,
                                                                            ui::IndexPath indexPath) {
    auto cell = table.dequeueReusableCellWithIdentifier(kReuseId);
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kReuseId);
        cell->setBackgroundColor(gfx::Color::clear());
        cell->contentView().setBackgroundColor(gfx::Color::clear());
        auto view = ui::View::create<kpQuoteWDCellView>();
        view->setTag(kCellViewTag);
        view->setOpaque(false);
        view->setBackgroundColor(gfx::Color::clear());
        cell->contentView().addSubview(view);
    }
    // The row view is found by its tag in new and reused cells alike, and everything that depends
    // on the row is set again each time.
    if (auto* view = dynamic_cast<kpQuoteWDCellView*>(cell->contentView().viewWithTag(kCellViewTag))) {
        view->setFrame({0, 0, bounds().width(), bounds().height() / 11});
        view->setRowIndex(indexPath.row);
        // A reused row shows this table's quote, or none.
        view->setQuoteResult(quoteResult_);
        view->setStock(stock_);
        view->setNeedsDisplay();
    }
    return cell;
}

std::optional<std::string> kpQuoteWudangView::tradePriceOfRow(int row) const {
    if (!stock_ || KTGoods::isZELZS(stock_.get()) || KTGoods::isZELBK(stock_.get())) return std::nullopt;
    if (row < 1 || row > 10 || !quoteResult_ || !quoteResult_->fields || quoteResult_->fields->empty())
        return std::nullopt;
    // Row 1 gives "sj5", row 5 "sj1", row 6 "bj1" and row 10 "bj5".
    const std::string code = row <= 5 ? "sj" + std::to_string(6 - row) : "bj" + std::to_string(row - 5);
    std::optional<std::string> price;
    quoteResult_->fields->forEachNamed({code}, [&](const ZELField& field) {
        // Takes the first usable value should the name occur more than once. This is the field's
        // own text, not the one kpField formats for display.
        if (!price && field.value && !kpQuoteWDCellView::isEmptyPrice(field.value)) price = field.value;
    });
    return price;
}

void kpQuoteWudangView::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
    // Done before the checks, so the row does not stay selected when the tap leads to no trade.
    deselectRowAtIndexPath(indexPath, false);
    if (!bsDelegate_) return;
    const auto price = tradePriceOfRow(indexPath.row);
    if (!price) return;
    // Row 0 has no trade price and has already returned, so this means rows 1 to 5.
    if (indexPath.row <= 5)
        bsDelegate_->quickSell(*price);
    else
        bsDelegate_->quickBuy(*price);
}
