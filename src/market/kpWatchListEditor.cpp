/*
 * Changes the stored watch list and the rows on show together, so that a row deleted or moved on
 * screen has the same effect in storage. Changes are made in memory and set needSave_; commit,
 * also reached through end, writes the list. Rows are matched to stored stocks by code and market,
 * because the two orders can differ.
 */
#include "market/kpWatchListEditor.h"

#include "foundation/NotificationCenter.h"
#include "market/kpQuoteListNames.h"
#include "shell/WatchList.h"

namespace {

bool isSeedIndex(const stockSelf& s) {
    // Code and market must both match: "000001" in market 1 is an ordinary stock here and can be
    // deleted.
    return (s.strCode == "000001" && s.market == 2) || (s.strCode == "399001" && s.market == 1);
}

// Whether the list holds the seed indices and nothing else.
bool onlySeedIndices(const kpQuoteListModel& model) {
    // The rows on show decide when there are some; the stored list is asked only when there are
    // none. A row that yields no stock counts as not a seed.
    if (!model.stockArray().empty()) {
        for (const auto& row : model.stockArray()) {
            auto s = row->toStockSelf();
            if (!s || !isSeedIndex(*s)) return false;
        }
        return true;
    }
    for (const auto& s : WatchList())
        if (!isSeedIndex(s)) return false;
    return true;
}

} // namespace

void kpWatchListEditor::begin(bool fashionStyle) {
    editing_ = true;
    fashionBeforeEdit_ = fashionStyle;
}

bool kpWatchListEditor::end(bool& stored) {
    editing_ = false;
    stored = commit();
    return fashionBeforeEdit_;
}

bool kpWatchListEditor::commit() {
    return !needSave_ || SaveStockList(StockListWatch, "zxg");
}

bool kpWatchListEditor::upload(const void* sender) {
    // Written first: a list the phone could not keep is not sent as the
    // customer's list.
    if (!SaveStockList(StockListWatch, "zxg")) return false;
    foundation::NotificationCenter::defaultCenter().post(kUploadZxgNotification, sender);
    return true;
}

void kpWatchListEditor::download(const void* sender) {
    foundation::NotificationCenter::defaultCenter().post(kDownloadZxgNotification, sender);
}

kpWatchListEditor::Deleted kpWatchListEditor::deleteRow(kpQuoteListModel& model, int row) {
    if (row < 0) return Deleted::Refused;
    std::shared_ptr<stockSelf> stock;
    // With fewer rows on show than stocks stored, a row past the shown ones is taken as an index
    // into the stored list.
    if (row < int(model.stockArray().size()))
        stock = model.stockAt(row);
    else if (row < int(WatchList().size()))
        stock = std::make_shared<stockSelf>(WatchList()[std::size_t(row)]);
    if (!stock) return Deleted::Refused;
    // A seed index can go while another stock remains, but not once only seeds are left, even if
    // just one.
    if (isSeedIndex(*stock) && onlySeedIndices(model)) return Deleted::Refused;
    RemoveFromWatchList(*stock);
    model.eraseRow(row);
    needSave_ = true;
    if (!WatchList().empty()) return Deleted::Removed;
    AddStockToList("000001", 2, std::string("上证指数"), true, false, false);
    AddStockToList("399001", 1, std::string("深圳成指"), true, false, false);
    // The rows on show no longer fit the refilled list, so they are dropped and the line count is
    // taken from the stored list.
    model.dropRows();
    model.setRecvLines(std::int32_t(WatchList().size()));
    model.setResponded(false);
    return Deleted::Reseeded;
}

void kpWatchListEditor::moveRow(kpQuoteListModel& model, int from, int to) {
    auto& list = WatchList();
    if (from < 0 || to < 0 || from == to) return;
    auto storedIndex = [&](int shown) -> int {
        if (shown < int(model.stockArray().size())) {
            auto s = model.stockAt(shown);
            if (!s) return -1;
            for (std::size_t i = 0; i < list.size(); ++i)
                if (list[i].strCode == s->strCode && list[i].market == s->market) return int(i);
            return -1;
        }
        return shown < int(list.size()) ? shown : -1;
    };
    // Both places are looked up before the list changes, since the erase shifts the indices behind
    // it.
    const int storedFrom = storedIndex(from);
    const int storedTo = storedIndex(to);
    if (storedFrom < 0 || storedTo < 0) return;
    stockSelf moved = list[std::size_t(storedFrom)];
    list.erase(list.begin() + storedFrom);
    // The stock ends at the index its target had: with A B C D, moving 0 to 2 erases A and inserts
    // it at 2, giving B C A D; moving 3 to 1 gives A D B C.
    list.insert(list.begin() + storedTo, std::move(moved));
    model.moveRow(from, to);
    needSave_ = true;
}
