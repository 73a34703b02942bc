#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ZELTCRS.h"
#include "quote/ZELStock.h"

class ZELResponse_Price;
class ZELRequest_Price;

// The data of a quote list: the rows of the last reply with their fields
// and column descriptors, the sort, the page and the kept mini charts. It
// knows nothing of views; kpGridController shows it.
//
// Sort ids are signed column numbers: 0 no sort, n sorts by value column n
// (field n + startIndex - 1 of a row) ascending, -n descending.
class kpQuoteListModel {
public:
    static constexpr std::int32_t kPageRows = 15;
    using Rows = std::vector<std::shared_ptr<ZELStock>>;

    // A list afresh: no rows, the first page, the given sort.
    // `initialFieldsCount` is what a row shows before the first reply.
    void reset(std::int32_t startIndex, std::int16_t sortId, std::int32_t initialFieldsCount);
    // Drops the rows, the shown count and the column descriptors (not the
    // columns' sort keys: a list emptied by a failure asks again in its
    // order).
    void clearRows();
    // Takes a reply's rows; the descriptors of its first row name the
    // columns, those named "exchid" or "classid" are hidden. `sortLocally` sorts the rows
    // by the current sort (the watch list, which the server does not sort).
    void takeReply(const ZELResponse_Price& result, bool sortLocally);

    const Rows& stockArray() const { return rows_; }
    const std::vector<std::shared_ptr<TCRSField>>& fieldDescArray() const;
    const std::vector<std::string>& hideIndexs() const { return hideIndexs_; }
    std::int32_t fieldsCount() const { return fieldsCount_; }
    std::int32_t startIndex() const { return startIndex_; }
    std::int16_t sordId() const { return sordId_; }
    std::int32_t offset() const { return offset_; }
    std::int32_t recvLines() const { return recvLines_; }
    void setRecvLines(std::int32_t lines) { recvLines_ = lines; }
    bool bResponded() const { return responded_; }
    void setResponded(bool responded) { responded_ = responded; }
    // The stock of a shown row, or null.
    std::shared_ptr<stockSelf> stockAt(int row) const;

    // ---- Sorting
    // The first row of the last reply that had rows: its fields tell each
    // column's sort key and whether the server sorts by it. It stays when
    // the rows go (a new sort waits for its rows), until the list is reset.
    const ZELStock* columnsRow() const { return columnsRow_.get(); }
    // The field of the sort column in that row, or null.
    const ZELField* sortField() const;
    bool sortFieldIsServerSortable() const;
    // The request's page, count 15 and, when the sort field is sortable,
    // its sort key and direction (1 ascending, 0 descending).
    void fillPriceRequest(ZELRequest_Price& request) const;
    // A tap on the title of `column` (its tag): the sort column flips its
    // direction, another column becomes the ascending sort. Returns whether
    // the sort changed; a change starts again from the first page.
    bool orderBy(std::int32_t column);
    // The rows sorted on the device by the current sort (stable).
    Rows sortArray(const Rows& rows) const;
    void sortRowsLocally() { rows_ = sortArray(rows_); }
    // The name of the field the sort column shows in the first of the rows,
    // empty without a sort or such a field.
    std::string sortFieldName(const Rows& rows) const;
    // The number a display text sorts by ("亿" counts 10000 times).
    static double localSortValue(const std::optional<std::string>& text);

    // ---- Paging
    // One page back; false (nothing changes) on the first page.
    bool pageUp();
    void pageDown() { offset_ += kPageRows; }
    void toFirstPage() {
        offset_ = 0;
        endReached_ = false;
    }
    // A full page with more to come: a pull past the bottom turns the page.
    bool showsFullPage() const { return recvLines_ == kPageRows && !endReached_; }
    // A reply without rows to a page past the last one: the offset goes back
    // to the page shown, whose rows stay, and no further page is offered.
    // True when the reply was such a one (and is not to be taken).
    bool stepBackFromEmptyPage(const ZELResponse_Price& result);
    // A page that could not be had: the offset goes back to the page whose
    // rows are shown. False when it was there already.
    bool stepBackToShownPage();
    bool endReached() const { return endReached_; }

    // ---- Mini intraday charts
    // Gives the rows of that stock the reply's points and keeps them, in
    // place of an earlier chart of the same stock, for later rows. The
    // points are moved, not copied, to the first such row (the reply keeps
    // none then): a chart of millions of points is held once.
    void keepMiniChart(const std::string& code, std::int32_t market, std::shared_ptr<ZELStock> reply);
    std::size_t keptMiniCharts() const { return kept_.size(); }

    // ---- Editing the rows held
    void eraseRow(int row);
    // Drops the rows only (the columns stay as they were).
    void dropRows() { rows_.clear(); }
    // The rows go: `lines` rows without data stand for entries not asked
    // yet, and the list is unanswered. Columns, sort and page stay.
    void awaitEntries(std::int32_t lines);
    // The columns a list has before its first reply: no descriptors,
    // `fieldsCount` fields a row. The sort's key row stays.
    void resetColumns(std::int32_t fieldsCount);
    void moveRow(int from, int to);

private:
    struct KeptMiniChart {
        std::string code;
        std::int32_t market = 0;
        std::shared_ptr<ZELStock> row; // the reply, or the row its points went to
    };

    Rows rows_;
    std::shared_ptr<ZELStock> columnsRow_;
    // The row whose descriptors name the columns (the reply's first), not
    // copied: an answer may name hundreds of thousands.
    std::shared_ptr<const ZELStock> descsRow_;
    std::vector<std::string> hideIndexs_;
    std::int32_t fieldsCount_ = 0;
    std::int32_t startIndex_ = 2;
    std::int16_t sordId_ = 0;
    std::int32_t offset_ = 0;
    std::int32_t shownOffset_ = 0; // the page of the rows held
    bool endReached_ = false; // the page shown is the last one
    std::int32_t recvLines_ = 0;
    bool responded_ = false;
    std::vector<KeptMiniChart> kept_;

    void attachKeptMiniCharts();
    void attachKeptMiniChart(KeptMiniChart& kept);
};
