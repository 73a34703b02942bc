/*
 * Shows the answer to one credit query as a table of two columns, a row for each field with its
 * description on the left and its value on the right. The query goes out on construction; `show`
 * copies the texts out of the reply and reloads the table, whose callbacks then read only
 * `titles_` and `values_`.
 */
#include "trade/margin/SMQueryCreditView.h"

#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

SMQueryCreditView::SMQueryCreditView(const gfx::Rect& frame) : SMTradeBaseView(frame) {
    setBackgroundColor(gfx::Color::rgb255(46, 46, 46));
    table_ = ui::View::create<ui::TableView>(gfx::Rect{0, 0, frame.width(), frame.height()});
    table_->setBackgroundColor(gfx::Color::rgb255(46, 46, 46));
    table_->setSeparatorColor(gfx::Color::rgb255(39, 39, 39));
    table_->setDataSource(this);
    table_->setDelegate(this);
    addSubview(table_);
    // Comes last because the reply handler reloads the table, which must exist by then.
    prepareSomething();
}

// The table is held by a shared pointer and may outlive the page, so it must not keep the page as
// its source or delegate.
SMQueryCreditView::~SMQueryCreditView() {
    table_->setDataSource(nullptr);
    table_->setDelegate(nullptr);
}

void SMQueryCreditView::prepareSomething() {
    TradeRequester::Options options;
    options.fullWidthBrackets = true;
    requests().send(kQueryKey, TradeNetwork::kQueryTries,
                    TradeRequestText().functions(600, 74).pair("moneytype", 0).session(),
                    [this](const ZELTCRS::List& sets) { show(sets); }, options);
}

void SMQueryCreditView::show(const ZELTCRS::List& sets) {
    ZELTCRS* set = trade::setAt(sets, 0);
    // Without a first set the rows already shown stay.
    if (!set) return;
    titles_.clear();
    values_.clear();
    // The captions come from the set's field descriptions, not from a record, so a reply with no
    // records still shows its captions beside blank values.
    for (int i = 0; i < set->fieldCount(); ++i) titles_.push_back(set->getFieldDescAtIndex(i));
    // The first record's values (a reply of several shows the first).
    if (set->fetchFirst())
        for (int i = 0; i < set->fieldCount(); ++i) values_.push_back(set->toStringAtIndex(i));
    table_->reloadData();
}

void SMQueryCreditView::setTradeFrame(const gfx::Rect& frame) {
    setFrame(frame);
    table_->setFrame({0, 0, frame.width(), frame.height()});
}

int SMQueryCreditView::numberOfRowsInSection(ui::TableView&, int) {
    // Counted by captions, since `values_` may be empty while there are captions.
    return int(titles_.size());
}

std::shared_ptr<ui::TableViewCell> SMQueryCreditView::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                             ui::IndexPath path) {
    // A reused cell already has its two labels, so they are built only for a new cell and found
    // again by tag below.
    auto cell = tableView.dequeueReusableCellWithIdentifier("QueryCreditCell");
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "QueryCreditCell");
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setBackgroundColor(gfx::Color::clear());
        cell->contentView().setBackgroundColor(gfx::Color::clear());
        const double w = tableView.bounds().width();
        const double h = tableView.rowHeight();
        auto label = [&](int tag, gfx::Rect frame, gfx::TextAlignment alignment) {
            auto l = ui::View::create<ui::Label>(frame);
            l->setTag(tag);
            l->setTextColor(gfx::Color::whiteColor());
            l->setBackgroundColor(gfx::Color::clear());
            l->setFont(gfx::Font::boldSystem(17));
            l->setTextAlignment(alignment);
            l->setAdjustsFontSizeToFitWidth(true);
            l->setMinimumFontSize(6);
            cell->contentView().addSubview(l);
        };
        // Two halves with a margin of 10 at the outer edges: at w = 320 the caption spans 10 to
        // 160 and the value 160 to 310.
        label(kCaptionTag, {10, 0, w / 2 - 10, h}, gfx::TextAlignment::Left);
        label(kValueTag, {w / 2, 0, w / 2 - 10, h}, gfx::TextAlignment::Right);
    }
    // Both texts are set on each call, blank if need be, because a reused cell still carries those
    // of its former row.
    const auto row = std::size_t(path.row);
    if (auto* caption = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(kCaptionTag)))
        caption->setText(row < titles_.size() ? titles_[row] : std::string());
    if (auto* value = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(kValueTag)))
        value->setText(row < values_.size() ? values_[row] : std::string());
    return cell;
}
