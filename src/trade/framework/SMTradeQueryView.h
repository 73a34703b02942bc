#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "trade/framework/KTRichTableView.h"
#include "trade/framework/SMTradeBaseView.h"
#include "trade/framework/TradeGridRecipe.h"
#include "trade/framework/TradeGridRows.h"
#include "trade/framework/TradeRequester.h"
#include "trade/framework/TradeRequestText.h"

// A trade list page made of its request and its columns: the query grid
// (locked name-over-code column beside the scrolling fields) below an
// optional strip the page fills (a date bar, buttons), one request key, and
// a reply whose first record set becomes the grid by the page's recipe.
// With paging, a full page offers the pull-up, and pulling it asks for the
// next page from the last row's "poststr"; its rows are added to the kept
// ones. A page states only what differs:
//
//   class StockOrderView : public SMTradeQueryView {
//   public:
//       explicit StockOrderView(const gfx::Rect& frame) : SMTradeQueryView(frame, "QueryRequestWTQuery", recipe(), 40) {
//           prepareSomething();
//       }
//       TradeRequestText queryText(bool more) override {
//           return TradeRequestText().functions(500, 8).session().pair("position", "poststr")
//               .pair("count", 9999).pair("qryflag", 1).pair("poststr", more ? lastPoststr() : "");
//       }
//   };
//
// Error sets and transport failures show under "错误提示" (the latter as
// "text［code］") and leave the rows as they were.
class SMTradeQueryView : public SMTradeBaseView {
public:
    static constexpr const char* kPositionField = "poststr";

    // topInset: the height of the strip above the grid.
    SMTradeQueryView(const gfx::Rect& frame, std::string key, TradeGridRecipe recipe, double topInset = 0,
                     int gridStyle = KTRichTableView::kStyleLocked);
    ~SMTradeQueryView() override;

    // ---- What a page states
    // The request text; more: the next page after lastPoststr().
    virtual TradeRequestText queryText(bool more) = 0;
    // Rows a full page holds (0: no paging, every reply replaces the rows).
    virtual int pageSize() { return 0; }
    // How often the request is tried (queries: 3).
    virtual std::uint32_t tryTimes() const;
    // A row was tapped (only when setRowsSelectable(true)).
    virtual void rowSelected(int row) {}
    // After each reply was shown (the page may act on its rows).
    virtual void queryAnswered() {}
    // Each reply as it arrives, before its first set is shown (for the
    // pages that read further sets of it).
    virtual void replyArrived(const ZELTCRS::List& sets) {}
    // How the request goes out (default: transport failures read "text［code］").
    virtual TradeRequester::Options requestOptions();

    // ---- The page's cycle
    // Sends the first page (rows and paging position are forgotten).
    void prepareSomething() override;
    // The grid's pulls: 1 asks for the next page; 0 does nothing.
    void queryMoreType(int kind);
    void setTradeFrame(const gfx::Rect& frame) override;

    // ---- Options, set in the page's constructor
    void setRowsSelectable(bool on);
    // Check marks on every row (the grid's flags say which are marked).
    void setMultiSelect();
    void setRecipe(TradeGridRecipe recipe) { recipe_ = std::move(recipe); }
    // The locked column holds one value instead of name over code (or, with
    // false, name over code again).
    void setSingleLockedValue(bool single = true) { merge_ = !single; }
    // Transport failures read "text [code]" instead of "text［code］"; the
    // page's other requests (a cancel, a reset) write them the same way.
    void setPlainFailureBrackets() { fullWidthBrackets_ = false; }
    bool fullWidthFailureBrackets() const { return fullWidthBrackets_; }
    // The field whose last value is the next page's position (default "poststr").
    void setPositionField(std::string name) { positionField_ = std::move(name); }

    // ---- What the page reads
    KTRichTableView& grid() const { return *grid_; }
    const std::string& lastPoststr() const { return lastPoststr_; }
    const std::string& queryKey() const { return key_; }
    int rowCount() const { return rows_->rowCount(); }
    // Every field of a shown row, hidden ones included; empty out of range.
    std::map<std::string, std::string> record(int row) const { return rows_->record(row); }
    // One field of a shown row (hidden ones included); empty when the row
    // has none or is out of range.
    std::string value(int row, std::string_view name) const { return rows_->value(row, name); }
    // The shown rows (read from their replies when asked).
    const TradeGridRows& rows() const { return *rows_; }
    // The rows whose check mark is set, in order.
    std::vector<int> markedRows() const;
    double topInset() const { return topInset_; }

private:
    void send(bool more);
    void show(const ZELTCRS::List& sets, bool more);

    std::string key_;
    TradeGridRecipe recipe_;
    double topInset_ = 0;
    bool merge_ = true;
    bool fullWidthBrackets_ = true;
    std::string positionField_ = kPositionField;
    std::shared_ptr<KTRichTableView> grid_;
    std::string lastPoststr_;
    std::shared_ptr<const TradeGridRows> rows_ = std::make_shared<TradeGridRows>();
};
