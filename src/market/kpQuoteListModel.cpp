/*
 * Keeps the sort, the page and the mini charts of a quote list in step with its rows. A request is
 * filled from offset_ and the sort column; its reply is tried with stepBackFromEmptyPage and
 * otherwise goes to takeReply, which replaces the rows and records their page in shownOffset_.
 * While another page is awaited offset_ differs from shownOffset_, and a failure brings it back.
 * The charts live in kept_, apart from the rows, and are attached again after a reply is taken.
 */
#include "market/kpQuoteListModel.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/Text.h"
#include "quote/ZELRequest_Price.h"
#include "shell/kpField.h"

// kept_ is left alone, so charts fetched before a reset are attached again when their stocks turn
// up in a later reply.
void kpQuoteListModel::reset(std::int32_t startIndex, std::int16_t sortId, std::int32_t initialFieldsCount) {
    offset_ = 0;
    shownOffset_ = 0;
    endReached_ = false;
    responded_ = false;
    rows_.clear();
    columnsRow_.reset();
    recvLines_ = 0;
    startIndex_ = startIndex;
    sordId_ = sortId;
    descsRow_.reset();
    hideIndexs_.clear();
    fieldsCount_ = initialFieldsCount;
}

void kpQuoteListModel::clearRows() {
    rows_.clear();
    recvLines_ = 0;
    fieldsCount_ = 0;
    descsRow_.reset();
    hideIndexs_.clear();
}

// A reply without rows empties the list but keeps the descriptors and sort keys of the last one
// that had rows.
void kpQuoteListModel::takeReply(const ZELResponse_Price& result, bool sortLocally) {
    rows_ = result.stockArray.value_or(Rows{});
    // Null rows go here because stockAt and attachKeptMiniChart dereference a row unchecked.
    std::erase(rows_, nullptr);
    shownOffset_ = offset_;
    if (!rows_.empty()) {
        columnsRow_ = rows_.front();
        const ZELStock& first = *rows_.front();
        fieldsCount_ = first.fields ? std::int32_t(first.fields->size()) : 0;
        descsRow_ = rows_.front();
        const auto& descs = fieldDescArray();
        hideIndexs_.clear();
        // The exchange and the class, which a list link sets aside at the end
        // of every row, are read by the page but shown in no column.
        for (std::size_t i = 0; i < descs.size(); ++i)
            if (descs[i] && (descs[i]->fieldName() == "exchid" || descs[i]->fieldName() == "classid"))
                hideIndexs_.push_back(std::to_string(i));
        fieldsCount_ = std::max(0, fieldsCount_ - std::int32_t(hideIndexs_.size()));
    }
    if (sortLocally) sortRowsLocally();
    responded_ = true;
    // Comes after the sort, so that the topmost row of a stock, in the order shown, is the one
    // that takes its points over.
    attachKeptMiniCharts();
}

const std::vector<std::shared_ptr<TCRSField>>& kpQuoteListModel::fieldDescArray() const {
    static const std::vector<std::shared_ptr<TCRSField>> none;
    return descsRow_ && descsRow_->fieldDes ? *descsRow_->fieldDes : none;
}

std::shared_ptr<stockSelf> kpQuoteListModel::stockAt(int row) const {
    if (row < 0 || row >= int(rows_.size())) return nullptr;
    return rows_[std::size_t(row)]->toStockSelf();
}

// ---- Sorting

const ZELField* kpQuoteListModel::sortField() const {
    if (sordId_ == 0 || !columnsRow_ || !columnsRow_->fields) return nullptr;
    const auto& fields = *columnsRow_->fields;
    // With startIndex_ 2, sort -3 gives 3 + 2 - 1 = field 4; the sign plays no part here.
    const int index = std::abs(int(sordId_)) + startIndex_ - 1;
    return index >= 0 && index < int(fields.size()) ? &fields[std::size_t(index)] : nullptr;
}

bool kpQuoteListModel::sortFieldIsServerSortable() const {
    const ZELField* field = sortField();
    return field && field->bsort;
}

void kpQuoteListModel::fillPriceRequest(ZELRequest_Price& request) const {
    request.offset = offset_;
    request.count = kPageRows;
    if (const ZELField* field = sortField(); field && field->bsort) {
        request.sort = field->sortId;
        request.direct = sordId_ > 0 ? 1 : 0;
    }
}

bool kpQuoteListModel::orderBy(std::int32_t column) {
    const std::int16_t before = sordId_;
    // From sort 3, a tap on 3 gives -3 and the next tap 3 again; a tap on 5 gives 5. Column 0
    // turns a sort off, and without a sort it changes nothing.
    if (column == sordId_ || column == -sordId_)
        sordId_ = std::int16_t(-sordId_);
    else
        sordId_ = std::int16_t(std::abs(column));
    if (sordId_ == before) return false;
    offset_ = 0;
    endReached_ = false;
    return true;
}

std::string kpQuoteListModel::sortFieldName(const Rows& rows) const {
    if (sordId_ == 0 || rows.empty() || !rows.front() || !rows.front()->fields) return {};
    const auto& fields = *rows.front()->fields;
    const int index = std::abs(int(sordId_)) + startIndex_ - 1;
    return index >= startIndex_ && index < int(fields.size()) ? fields[std::size_t(index)].textId.str()
                                                              : std::string();
}

double kpQuoteListModel::localSortValue(const std::optional<std::string>& text) {
    const double v = foundation::text::doubleValue(text.value_or(""));
    // "1.5亿" becomes 15000 and so ranks above "3200万", which stays 3200.
    return text && text->find("亿") != std::string::npos ? v * 10000 : v;
}

kpQuoteListModel::Rows kpQuoteListModel::sortArray(const Rows& rows) const {
    Rows out = rows;
    // By the field the sort column shows: servers differ in the order of
    // their columns, so the column's position alone does not name it.
    const std::string field = sortFieldName(rows);
    if (field.empty()) return out;
    std::vector<std::pair<double, std::shared_ptr<ZELStock>>> keyed;
    keyed.reserve(out.size());
    for (auto& row : out) {
        kpField f;
        f.setQuoteValue(row, field);
        keyed.emplace_back(localSortValue(f.getString()), row);
    }
    const bool ascending = sordId_ > 0;
    std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto& a, const auto& b) {
        // Both directions compare strictly, so rows with equal values keep the order they came in;
        // turning an ascending result round would reverse them.
        return ascending ? a.first < b.first : a.first > b.first;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        out[i] = keyed[i].second;
    return out;
}

// ---- Paging

bool kpQuoteListModel::stepBackFromEmptyPage(const ZELResponse_Price& result) {
    const bool empty = !result.stockArray || std::none_of(result.stockArray->begin(), result.stockArray->end(),
                                                          [](const auto& row) { return row != nullptr; });
    // On the first page an empty reply means an empty list, and with no rows held there is nothing
    // to go back to; both cases are left to takeReply. With page 30 shown and 45 asked for, the
    // offset returns to 30.
    if (!empty || offset_ == 0 || rows_.empty()) return false;
    offset_ = std::max(0, offset_ - kPageRows);
    endReached_ = true;
    responded_ = true;
    return true;
}

bool kpQuoteListModel::stepBackToShownPage() {
    // After a failed pageDown from 15 the offset is 30 and shownOffset_ 15; without the step back
    // the next pageDown would skip to 45.
    if (offset_ == shownOffset_) return false;
    offset_ = shownOffset_;
    return true;
}

bool kpQuoteListModel::pageUp() {
    endReached_ = false;
    const std::int32_t before = offset_;
    offset_ = std::max(0, offset_ - kPageRows);
    return offset_ != before;
}

// ---- Mini intraday charts

void kpQuoteListModel::keepMiniChart(const std::string& code, std::int32_t market,
                                     std::shared_ptr<ZELStock> reply) {
    std::erase_if(kept_, [&](const KeptMiniChart& k) { return k.code == code && k.market == market; });
    kept_.push_back({code, market, std::move(reply)});
    attachKeptMiniChart(kept_.back());
}

void kpQuoteListModel::attachKeptMiniCharts() {
    for (auto& kept : kept_)
        attachKeptMiniChart(kept);
}

void kpQuoteListModel::attachKeptMiniChart(KeptMiniChart& kept) {
    // The first row of the stock takes the points over and keeps them from
    // then on; any other row of it gets a copy.
    std::shared_ptr<ZELStock> holder;
    for (auto& row : rows_) {
        auto s = row->toStockSelf();
        if (!s || s->strCode != kept.code || s->market != kept.market) continue;
        if (holder) {
            // kept.row may itself come here as a later row: its points have moved to holder by
            // then, and it gets them back as a copy.
            row->simplekmins = holder->simplekmins;
        } else if (row != kept.row) {
            row->simplekmins = std::move(kept.row->simplekmins);
            holder = row;
        } else {
            holder = row;
        }
    }
    if (holder) kept.row = holder;
}

// ---- Editing

void kpQuoteListModel::eraseRow(int row) {
    if (row >= 0 && row < int(rows_.size())) rows_.erase(rows_.begin() + row);
    // After awaitEntries lines are counted without rows behind them, so the count drops even when
    // no row is held at this position.
    recvLines_ = std::max(0, recvLines_ - 1);
}

void kpQuoteListModel::awaitEntries(std::int32_t lines) {
    rows_.clear();
    recvLines_ = lines;
    responded_ = false;
}

void kpQuoteListModel::resetColumns(std::int32_t fieldsCount) {
    fieldsCount_ = fieldsCount;
    descsRow_.reset();
    hideIndexs_.clear();
}

void kpQuoteListModel::moveRow(int from, int to) {
    if (from < 0 || to < 0 || from >= int(rows_.size()) || to >= int(rows_.size())) return;
    auto row = rows_[std::size_t(from)];
    // The target counts after the removal: moving 0 to 2 in A B C D gives B C A D.
    rows_.erase(rows_.begin() + from);
    rows_.insert(rows_.begin() + to, std::move(row));
}
