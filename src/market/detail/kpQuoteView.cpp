/*
 * Switches between two stacked panels, the figures and the five-level table, with a pair of tab
 * buttons. Both panels always exist and share one frame; doChangeView alone decides which is
 * hidden, for taps and for the choice setStock makes. A new quote is first stored here by
 * setQuoteResult and reaches the panels only with updateResult, while a change of stock clears it
 * in all three places at once.
 */
#include "market/detail/kpQuoteView.h"

#include "gfx/Image.h"
#include "market/detail/kpQuotePankouView.h"
#include "market/detail/kpQuoteWudangView.h"
#include "shell/DrawingFunctions.h"
#include "shell/KTGoods.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace {

// Picture and title colour are set for each state here, so switching tabs later needs no more than
// the selected flag.
std::shared_ptr<ui::Button> makeTab(const char* title, const char* normal, const char* selected, int tag) {
    auto tab = ui::Button::buttonWithType(ui::ButtonType::Custom);
    tab->setTag(tag);
    tab->setTitle(std::string(title), ui::ControlState::Normal);
    tab->setTitleColor(gfx::Color::whiteColor(), ui::ControlState::Normal);
    tab->setTitleColor(gfx::Color::black(), ui::ControlState::Selected);
    tab->setBackgroundImage(gfx::Image::named(normal), ui::ControlState::Normal);
    tab->setBackgroundImage(gfx::Image::named(selected), ui::ControlState::Selected);
    if (auto font = FontForType(0)) tab->titleLabel().setFont(*font);
    return tab;
}

bool isIndexOrSector(const stockSelf* stock) {
    // A null stock gives false, so callers that need a stock must test for one themselves.
    return stock && (KTGoods::isZELZS(stock) || KTGoods::isZELBK(stock));
}

} // namespace

kpQuoteView::kpQuoteView(const gfx::Rect& frame) : ui::View(frame) {
    pankouView_ = ui::View::create<kpQuotePankouView>();
    pankouView_->setOpaque(false);
    pankouView_->setBackgroundColor(gfx::Color::clear());
    addSubview(pankouView_);
    wudangView_ = ui::View::create<kpQuoteWudangView>();
    wudangView_->setBackgroundColor(gfx::Color::clear());
    wudangView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    wudangView_->setHidden(true);
    addSubview(wudangView_);
    wudangTab_ = makeTab("五档行情", "quotetitle_normal_left.png", "quotetitle_selected_left.png", kWudangTabTag);
    pankouTab_ = makeTab("盘口信息", "quotetitle_normal_right.png", "quotetitle_selected_left.png", kPankouTabTag);
    // The table is hidden above, so the figures' tab starts selected: the same state doChangeView
    // gives without a stock.
    pankouTab_->setSelected(true);
    for (auto* tab : {wudangTab_.get(), pankouTab_.get()}) {
        tab->addTarget(this, &kpQuoteView::doChangeView, ui::ControlEvents::TouchUpInside);
        addSubview(tab->sharedFromThis());
    }
}

kpQuoteView::~kpQuoteView() = default;

ui::Button* kpQuoteView::tab(int tag) const {
    return tag == kWudangTabTag ? wudangTab_.get() : tag == kPankouTabTag ? pankouTab_.get() : nullptr;
}

void kpQuoteView::layoutSubviews() {
    const gfx::Rect b = bounds();
    wudangTab_->setFrame({0, 0, b.width() / 2, 20});
    pankouTab_->setFrame({b.width() / 2, 0, b.width() / 2, 20});
    // The tab strip takes the top 20 points: in a 120 by 300 view each tab is 60 wide and the
    // panels get the 280 points below.
    const gfx::Rect below{b.x(), b.y() + 20, b.width(), b.height() - 20};
    pankouView_->setFrame(below);
    wudangView_->setFrame(below);
    // setScrollView only stores the pointer; the table receives it here, at the next layout.
    wudangView_->setScrollView(scrollView_);
}

void kpQuoteView::setStock(std::shared_ptr<stockSelf> stock) {
    // Keeps the quote and the tab the user chose when the same stock is set again. Two nulls do
    // not count as the same and go through the reset.
    if (stock && stock_ && stock->strCode == stock_->strCode && stock->market == stock_->market) return;
    stock_ = std::move(stock);
    // The figures and levels shown were another stock's: dashes until this
    // stock's quote comes.
    quoteResult_.reset();
    // Cleared directly, because updateResult skips a null quote and would leave the old one in the
    // panels.
    pankouView_->setQuoteResult(nullptr);
    wudangView_->setQuoteResult(nullptr);
    pankouView_->setStock(stock_);
    wudangView_->setStock(stock_);
    // Must follow the assignment of stock_, which doChangeView reads. A null stock asks for the
    // table tab here but still ends on the figures.
    doChangeView(isIndexOrSector(stock_.get()) ? pankouTab_.get() : wudangTab_.get());
    refreshPanels();
}

void kpQuoteView::setBSDelegate(kpQuoteBSDelegate* delegate) {
    wudangView_->setBsDelegate(delegate);
}

void kpQuoteView::doChangeView(ui::Button* sender) {
    // The sender is selected first and corrected below: a tap on the table tab for an index
    // selects it, then the else branch clears it and selects the figures' tab again. A null sender
    // also leads to the figures.
    if (sender) sender->setSelected(true);
    const bool table = sender == wudangTab_.get() && stock_ && !isIndexOrSector(stock_.get());
    if (table) {
        pankouTab_->setSelected(false);
    } else {
        wudangTab_->setSelected(false);
        pankouTab_->setSelected(true);
    }
    pankouView_->setHidden(table);
    wudangView_->setHidden(!table);
}

void kpQuoteView::updateResult() {
    // Without a stored quote the panels keep what they hold and are only redrawn.
    if (quoteResult_) {
        pankouView_->setQuoteResult(quoteResult_);
        wudangView_->setQuoteResult(quoteResult_);
    }
    refreshPanels();
}

void kpQuoteView::refreshPanels() {
    pankouView_->setNeedsDisplay();
    wudangView_->reloadData();
    setNeedsDisplay();
}
