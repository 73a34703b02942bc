/*
 * Requests a list of funds or holdings, keeps the replies in pages_ and shows them in a grid,
 * optionally for one company. updateData sends the request, showReply stores the records and
 * collects the companies, and setTableDataByTacode builds the rows the grid reads. bsView_ decides
 * the request, the hidden columns and whether replies add up or replace each other. A tapped row
 * is handed to the delegate, while the company sheet comes back through menuSelected and rebuilds
 * the rows from the stored pages without a new request.
 */
#include "trade/fund/UIOfMarketTableView.h"

#include <algorithm>

#include "gfx/Image.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/fund/FundCompanyView.h"
#include "ui/Button.h"

namespace {

// These names are sent as "unlist" and also keep the columns out of the grid. Hidden fields may
// still be read: showReply uses tacode, and updateData uses poststr.
const std::vector<std::string> kListHidden = {"poststr", "~shareclass", "tacode", "ofname", "ofcode"};
const std::vector<std::string> kHoldingsHidden = {"~shareclass", "ofname", "ofcode"};

} // namespace

UIOfMarketTableView::UIOfMarketTableView(const gfx::Rect& frame, int bsView) : SMTradeBaseView(frame), bsView_(bsView) {
    static const char* kTitles[] = {"认购基金列表", "申购基金列表", "基金份额列表",
                                    "定投基金列表", "基金份额列表", "基金份额列表"};
    // A type outside 0 to 5 leaves the title and the hidden columns empty, and updateData sends
    // nothing for it.
    if (bsView_ >= 0 && bsView_ <= 5) {
        title_ = kTitles[bsView_];
        unlist_ = isHoldingsList() ? kHoldingsHidden : kListHidden;
    }
    backView_ = ui::View::create<ui::View>();
    backView_->setBackgroundColor(gfx::Color::rgb255(36, 36, 36));
    backView_->layer().setCornerRadius(4);
    addSubview(backView_);
    table_ = ui::View::create<KTRichTableView>(gfx::Rect{}, KTRichTableView::kStyleLocked);
    table_->showMoreStyle(0);
    // The grid calls back through plain functions with this object as a raw pointer, so the
    // destructor has to unset both events.
    table_->setQueryEvent([](void* list, int kind) { static_cast<UIOfMarketTableView*>(list)->queryMoreType(kind); },
                          this);
    table_->setSelectEvent([](void* list, int row) { static_cast<UIOfMarketTableView*>(list)->selectIndex(row); },
                           this);
    backView_->addSubview(table_);
    showcCode_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    showcCode_->setBackgroundImage(gfx::Image::named("btn_right.png")->stretchable(10, 0), ui::ControlState::Normal);
    setButtonTitle(*showcCode_, "基金公司", gfx::Color::whiteColor(), gfx::Font::system(15));
    showcCode_->addTarget(this, &UIOfMarketTableView::showCCList, ui::ControlEvents::TouchUpInside);
    showcCode_->setHidden(isHoldingsList());
    addSubview(showcCode_);
    // Comes last because resetFrame places the button, the panel and the grid, which must all
    // exist by then.
    resetFrame(frame);
}

// The table is held by shared pointer and may outlive this view; clearing the events keeps it from
// calling a destroyed object.
UIOfMarketTableView::~UIOfMarketTableView() {
    table_->setQueryEvent(nullptr, nullptr);
    table_->setSelectEvent(nullptr, nullptr);
}

void UIOfMarketTableView::resetFrame(const gfx::Rect& frame) {
    setFrame(frame);
    showcCode_->setFrame({6, 3, 80, 24});
    // The top 30 points hold the company button. The height is held at zero for a frame lower than
    // that.
    const gfx::Rect panel{0, 30, frame.width(), std::max(0.0, frame.height() - 30)};
    backView_->setFrame(panel);
    table_->layoutWithFrame({0, 0, panel.width(), panel.height()});
}

std::string UIOfMarketTableView::getFundStatus() const {
    // Indexed by bsView_, and not in step with it: type 3 sends "0", while type 2 sends "3".
    static const char* kStatus[] = {"1", "2", "3", "0", "4", "5"};
    return bsView_ >= 0 && bsView_ <= 5 ? kStatus[bsView_] : "1";
}

// For the holdings types this gives "|~shareclass|ofname|ofcode|", with a bar at both ends.
std::optional<std::string> UIOfMarketTableView::getUnlistString() const {
    if (unlist_.empty()) return std::nullopt;
    std::string text = "|";
    for (const auto& name : unlist_)
        if (!name.empty()) text += name + "|";
    return text;
}

bool UIOfMarketTableView::isInUnlistString(const std::string& name) const {
    return std::find(unlist_.begin(), unlist_.end(), name) != unlist_.end();
}

void UIOfMarketTableView::updateData() {
    if (bsView_ < 0 || bsView_ > 5) return;
    const bool holdings = isHoldingsList();
    TradeRequestText text;
    if (holdings)
        text.functions(500, 41, true);
    else
        text.functions(504, 24, true);
    if (auto unlist = getUnlistString(); unlist && !unlist->empty()) text.pair("unlist", *unlist);
    text.pair("status", getFundStatus()).session();
    if (!holdings) {
        text.pair("count", kPageCount).pair("qryFlag", qryFlag_);
        // The next page continues from the poststr of the last record received. The size() - 1
        // below cannot wrap, because showReply stores non-empty pages only; before the first page
        // the value is empty.
        const TradeRecords* last = pages_.empty() ? nullptr : &pages_.back();
        text.pair("poststr", qryFlag_ == 1 && last ? last->field(last->size() - 1, "poststr") : "");
    }
    TradeRequester::Options options;
    options.fullWidthBrackets = true;
    requests().send(holdings ? kHoldingsKey : kListKey, TradeNetwork::kQueryTries, text,
                    [this, holdings](const ZELTCRS::List& sets) { showReply(sets, holdings); }, options);
}

// A reply without a first set changes nothing. Otherwise the column titles are taken afresh from
// it, even when it has no rows.
void UIOfMarketTableView::showReply(const ZELTCRS::List& sets, bool holdings) {
    ZELTCRS* set = trade::setAt(sets, 0);
    if (!set) return;
    titleArray_.clear();
    for (int i = 0; i < set->fieldCount(); ++i)
        titleArray_.push_back({set->getFieldDescAtIndex(i), set->getFieldNameAtIndex(i)});
    // Holdings are cleared even if the new reply is empty, so no old rows remain. Fund lists keep
    // their pages and offer more only after a reply of at least kPageCount rows.
    if (holdings)
        pages_.clear();
    else
        table_->showMoreStyle(set->rowsAffected() >= kPageCount ? 1 : 0);
    TradeRecords records = TradeRecords::of(sets, 0);
    const int name = records.fieldIndex("taname");
    const int code = records.fieldIndex("tacode");
    // Both columns are needed to name a company; a reply lacking either adds none to the sheet.
    if (name >= 0 && code >= 0) {
        for (std::size_t r = 0; r < records.size(); ++r) {
            ZELTCRS* row = records.at(r);
            addFundListByTaname(TradeRecords::shortText(*row, name), TradeRecords::shortText(*row, code));
        }
    }
    if (!records.empty()) pages_.push_back(std::move(records));
    if (companies_.empty()) addCompany({"全部基金", "all"});
    // Each reply puts the grid back on the first entry, "全部基金", whatever company was chosen
    // before.
    setTableDataByTacode(companies_.front().tacode);
}

// A code already in companyCodes_ is skipped, so a company met again on a later page is listed
// once and keeps its first name.
void UIOfMarketTableView::addFundListByTaname(const std::string& taname, const std::string& tacode) {
    // A row without a company name or code lists under "全部基金" only.
    if (taname.empty() || tacode.empty() || companyCodes_.count(tacode)) return;
    // The entry for all funds must be in front, since showReply shows companies_.front().
    if (companies_.empty()) addCompany({"全部基金", "all"});
    addCompany({taname, tacode});
}

void UIOfMarketTableView::addCompany(Company company) {
    companyCodes_.insert(company.tacode);
    companies_.push_back(std::move(company));
}

void UIOfMarketTableView::setTableDataByTacode(const std::string& tacode) {
    // The titles start with two fixed columns that have no counterpart in names, so titles is two
    // longer. ofname and ofcode are hidden for every listed type, which avoids showing them twice.
    std::vector<std::string> titles = {"基金名称", "基金代码"};
    std::vector<std::string> names;
    for (const auto& field : titleArray_) {
        if (isInUnlistString(field.name)) continue;
        titles.push_back(field.desc);
        names.push_back(field.name);
    }
    showArray_ = std::make_shared<FundListRows>(pages_, std::move(names), tacode);
    // One alignment per title; the two fixed titles guarantee that indexes 0 and 1 exist.
    std::vector<std::uint8_t> alignments(titles.size(), 2);
    alignments[0] = alignments[1] = 0;
    table_->setStockMerge();
    table_->fillWithRows(std::move(titles), showArray_);
    table_->setTextAlignments(alignments);
    table_->reloadTableView();
}

void UIOfMarketTableView::queryMoreType(int kind) {
    if (kind != 1) return;
    qryFlag_ = 1;
    updateData();
}

void UIOfMarketTableView::selectIndex(int row) {
    // showArray_ is never null, as it starts as an empty list, so only the row and the delegate
    // need checking.
    if (row < 0 || row >= int(showArray_->size()) || !delegate_) return;
    // The form may rebuild this list while it takes the record.
    const FundRecord record = (*showArray_)[std::size_t(row)];
    delegate_->updateData(record);
}

std::optional<std::string> UIOfMarketTableView::getShowString(int row) const {
    if (row < 0 || row >= int(companies_.size())) return std::nullopt;
    return companies_[std::size_t(row)].taname;
}

void UIOfMarketTableView::showCCList() {
    if (companies_.empty()) return;
    std::vector<std::string> names;
    // The sheet gets the names in the order of companies_, which lets menuSelected use its index
    // directly.
    for (const auto& company : companies_) names.push_back(company.taname);
    auto sheet =
        ui::View::create<FundCompanyView>(gfx::Rect{0, 0, bounds().width(), bounds().height()}, std::move(names));
    sheet->setM_delegate(this);
    showSheetView(sheet);
    if (alertSheet()) alertSheet()->setTag(kCompanySheetTag);
}

void UIOfMarketTableView::menuSelected(int index) {
    // An index out of range changes no rows but still closes the sheet.
    if (index >= 0 && index < int(companies_.size())) setTableDataByTacode(companies_[std::size_t(index)].tacode);
    dismissSheetView();
}
