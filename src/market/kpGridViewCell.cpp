/*
 * Builds the row cells of the quote list: a name cell and a value cell for the list style, and a
 * card with name, mini chart, prices and arrow for the graph style. A cell draws nothing of its
 * own here: it hands the column layout and the data to its child views and marks them for
 * redrawing. The data is either an answered row or a stored watch-list entry, and setting one
 * clears the other. When only the columns change, setColumnLayout swaps the layout and leaves the
 * data alone. The base class reports selection and highlight changes to a delegate.
 */
#include "market/kpGridViewCell.h"

#include "gfx/Image.h"
#include "market/kpGridColumnLayout.h"

kpGridViewCell::kpGridViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

// With both caps 0, as for the card, the picture is used as loaded. The image is tested before
// stretching because a picture that isn't found comes back null.
std::shared_ptr<ui::ImageView> kpGridViewCell::backgroundImage(const std::string& name, double leftCap,
                                                               double topCap) {
    auto image = gfx::Image::named(name);
    if (image && (leftCap > 0 || topCap > 0)) image = image->stretchable(leftCap, topCap);
    return ui::View::create<ui::ImageView>(image);
}

void kpGridViewCell::setSelected(bool selected, bool animated) {
    // The old state has to be read before the base call takes over the new one. Compared
    // afterwards, the two would match and the delegate would hear nothing.
    const bool changed = selected != isSelected();
    ui::TableViewCell::setSelected(selected, animated);
    // Repeating the same state is not reported: two calls with true give one notice. The cell does
    // not own the delegate, so whoever sets it must reset it to null before it goes away.
    if (changed && touchDelegate_) touchDelegate_->onCellSelected(*this, selected);
}

void kpGridViewCell::setHighlighted(bool highlighted, bool animated) {
    const bool changed = highlighted != isHighlighted();
    ui::TableViewCell::setHighlighted(highlighted, animated);
    if (changed && touchDelegate_) touchDelegate_->onCellHighlighted(*this, highlighted);
}

// ---- Name cell

kpGridNameViewCell::kpGridNameViewCell(std::string reuseIdentifier)
    : kpGridViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    setBackgroundView(backgroundImage("gridbg_left.png", 3, 3));
    setSelectedBackgroundView(backgroundImage("gridbg_lefthl.png", 10, 3));
    nameView_ = ui::View::create<kpGridNameView>(bounds());
    nameView_->setTag(101);
    contentView().addSubview(nameView_);
}

// Clearing the stored entry matters in a reused cell, which may still hold the one set by
// setValue2.
void kpGridNameViewCell::setValue(std::shared_ptr<const ZELStock> row, std::int32_t group,
                                  const kpGridColumnLayout& layout) {
    nameView_->setBasicPrice(std::move(row));
    nameView_->setSelfPrice(std::nullopt);
    nameView_->setGroupId(group);
    nameView_->setGrid(layout);
    nameView_->setNeedsDisplay();
}

void kpGridNameViewCell::setValue2(const stockSelf& entry, std::int32_t group,
                                   const kpGridColumnLayout& layout) {
    // Lets go of the row shown before, so that the entry is the only data the name view holds.
    nameView_->setBasicPrice(nullptr);
    nameView_->setSelfPrice(entry);
    nameView_->setGroupId(group);
    nameView_->setGrid(layout);
    nameView_->setNeedsDisplay();
}

void kpGridNameViewCell::setColumnLayout(const kpGridColumnLayout& layout) {
    // An equal layout would give the same picture, so the redraw is spared.
    if (nameView_->grid() == layout) return;
    nameView_->setGrid(layout);
    nameView_->setNeedsDisplay();
}

void kpGridNameViewCell::layoutSubviews() {
    kpGridViewCell::layoutSubviews();
    // Runs after the base layout, since the content view's bounds are read here and the base may
    // just have changed them.
    nameView_->setFrame(contentView().bounds());
}

// ---- List-style value cell

kpGridTraditionPriceViewCell::kpGridTraditionPriceViewCell(std::string reuseIdentifier)
    : kpGridViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    setBackgroundView(backgroundImage("gridbg_right.png", 3, 3));
    setSelectedBackgroundView(backgroundImage("gridbg_righthl.png", 3, 3));
    priceView_ = ui::View::create<kpGridPriceView>(bounds());
    priceView_->setTag(102);
    contentView().addSubview(priceView_);
}

void kpGridTraditionPriceViewCell::setGrid(const kpGridColumnLayout& layout,
                                           std::shared_ptr<const ZELStock> row) {
    priceView_->setGrid(layout);
    priceView_->setBasicPrice(std::move(row));
    // A reused cell goes from one row to the next through this method; a null row leaves the view
    // with no data at all.
    priceView_->setSelfPrice(std::nullopt);
    priceView_->setNeedsDisplay();
}

void kpGridTraditionPriceViewCell::setColumnLayout(const kpGridColumnLayout& layout) {
    if (priceView_->grid() == layout) return;
    priceView_->setGrid(layout);
    priceView_->setNeedsDisplay();
}

void kpGridTraditionPriceViewCell::layoutSubviews() {
    kpGridViewCell::layoutSubviews();
    priceView_->setFrame(contentView().bounds());
}

// ---- Graph-style card

kpGridFashionPriceViewCell::kpGridFashionPriceViewCell(std::string reuseIdentifier)
    : kpGridViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    setBackgroundView(backgroundImage("gridbg.png", 0, 0));
    setSelectedBackgroundView(backgroundImage("gridbg_selected.png", 0, 0));
    // The three parts stand side by side with gaps of 3: the name covers x 0 to 75, the chart 78
    // to 158, the prices 161 to 297. The same numbers come back in layoutSubviews and must be
    // changed together.
    nameView_ = ui::View::create<kpGridNameView>(gfx::Rect{0, 0, 75, 56});
    nameView_->setTag(101);
    chartView_ = ui::View::create<kpSimplePicCurView>();
    chartView_->setFrame({78, 5, 80, 46});
    chartView_->setTag(103);
    priceView_ = ui::View::create<kpGridPriceView>(gfx::Rect{161, 5, 136, 46});
    priceView_->setTag(102);
    // Made without a frame: its place depends on the cell's width, so layoutSubviews sets it.
    arrowView_ = ui::View::create<ui::ImageView>();
    arrowView_->setImageNamed("redarrow.png");
    arrowView_->setTag(104);
    for (const auto& v :
         std::initializer_list<std::shared_ptr<ui::View>>{nameView_, chartView_, priceView_, arrowView_})
        contentView().addSubview(v);
}

void kpGridFashionPriceViewCell::setGrid(const kpGridColumnLayout& layout,
                                         std::shared_ptr<const ZELStock> row) {
    nameView_->setGrid(layout);
    // The row is copied, not moved, because the price view and the chart still need it below.
    nameView_->setBasicPrice(row);
    nameView_->setSelfPrice(std::nullopt);
    nameView_->setGroupId(layout.groupId);
    priceView_->setGrid(layout);
    priceView_->setBasicPrice(row);
    priceView_->setSelfPrice(std::nullopt);
    // Must come before the chart gets its data: for a different stock setChartStock empties the
    // chart, which would wipe the new result. With a null row the chart keeps its stock but loses
    // its data in the next step.
    if (auto stock = row ? row->toStockSelf() : nullptr) setChartStock(stock->strCode, stock->market);
    chartView_->setKlnMinsResult(row.get());
    chartView_->updateResult();
    nameView_->setNeedsDisplay();
    priceView_->setNeedsDisplay();
}

void kpGridFashionPriceViewCell::setGrid2(const kpGridColumnLayout& layout, const stockSelf& entry) {
    nameView_->setGrid(layout);
    nameView_->setBasicPrice(nullptr);
    nameView_->setSelfPrice(entry);
    priceView_->setGrid(layout);
    priceView_->setBasicPrice(nullptr);
    priceView_->setSelfPrice(entry);
    // No chart data comes with a stored entry. The picture stays if the card already shows this
    // stock and is emptied if it doesn't.
    setChartStock(entry.strCode, entry.market);
    nameView_->setNeedsDisplay();
    priceView_->setNeedsDisplay();
}

void kpGridFashionPriceViewCell::setColumnLayout(const kpGridColumnLayout& layout) {
    // The price view's layout stands for both views, as setGrid and setGrid2 give them the same
    // one.
    if (priceView_->grid() == layout) return;
    nameView_->setGrid(layout);
    priceView_->setGrid(layout);
    nameView_->setNeedsDisplay();
    priceView_->setNeedsDisplay();
}

void kpGridFashionPriceViewCell::setChartStock(std::string code, std::int32_t market) {
    // A reused card must not keep another stock's picture.
    if (code != chartCode() || market != chartMarket()) {
        chartView_->setKlnMinsResult(nullptr);
        chartView_->updateResult();
    }
    // Set only after the comparison above, which reads the old code and market back from the chart
    // view itself.
    chartView_->setGoodsId(std::move(code));
    chartView_->setMarket(market);
}

void kpGridFashionPriceViewCell::layoutSubviews() {
    kpGridViewCell::layoutSubviews();
    const gfx::Rect b = bounds();
    if (isEditing()) {
        // While editing, chart and arrow shrink to nothing and the prices move left by the chart's
        // width of 80, from 161 to 81.
        chartView_->setFrame({78, 10, 0, 0});
        priceView_->setFrame({81, 5, 136, 46});
        arrowView_->setFrame({b.width() - 23, (b.height() - 20) / 2, 0, 0});
    } else {
        chartView_->setFrame({78, 5, 80, 46});
        priceView_->setFrame({161, 5, 136, 46});
        // In a cell 320 wide and 56 high the arrow stands at x 297, y 18, just where the prices
        // end (161 + 136 = 297).
        arrowView_->setFrame({b.width() - 23, (b.height() - 20) / 2, 20, 20});
    }
    priceView_->setNeedsDisplay();
    chartView_->setNeedsDisplay();
}

void kpGridFashionPriceViewCell::setEditing(bool editing, bool animated) {
    kpGridViewCell::setEditing(editing, animated);
    // The frames depend on isEditing(), so a change of mode needs a new layout pass.
    setNeedsLayout();
}
