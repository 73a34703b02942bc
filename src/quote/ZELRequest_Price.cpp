/*
 * Turns a menu's link into the text of a quote list request. makeURL() finds the link in the
 * shared menu tree, reads the column ids from it, then edits its "&"-separated pairs for stocks,
 * sort, page and sector in that order, and keeps the result in url. sortWithIndex(),
 * fieldWithIndex() and hiddenColumns() read what makeURL() left behind, so it has to run first.
 * ZELRequest_Cyjj builds a fixed text around a name and uses no menu link.
 */
#include "quote/ZELRequest_Price.h"

#include "foundation/Format.h"
#include "foundation/Text.h"
#include "quote/ZELMenuTree.h"
#include "quote/ZELStock.h"

namespace {

// Keeps empty pieces and returns at least one, so callers may use front() unchecked. A closing
// separator gives an empty last piece: "1^2^" splits into "1", "2" and "".
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        auto end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return pieces;
}

// A piece without "=" has the empty name, so it matches no real key and changeURL() copies it
// through.
std::string pairName(const std::string& piece) {
    auto eq = piece.find('=');
    return eq == std::string::npos ? std::string() : piece.substr(0, eq);
}

// The first menu with the id decides in the full list. If it has no link, or no menu matches, the
// children of the column lists are tried, and there children without a link are passed over.
std::optional<std::string> listLink(std::int32_t menuID) {
    const auto& tree = ZELMenuTree::shared();
    if (tree.menuAllArray) {
        for (const auto& m : *tree.menuAllArray) {
            if (m->cm_menu_id != menuID) continue;
            if (!m->cm_menu_link.empty()) return m->cm_menu_link;
            break;
        }
    }
    if (tree.collist_Array) {
        for (const auto& list : *tree.collist_Array)
            for (const auto& child : list->subMenu)
                if (child->cm_menu_id == menuID && !child->cm_menu_link.empty()) return child->cm_menu_link;
    }
    return std::nullopt;
}

} // namespace

std::shared_ptr<ZELRequest_Price> ZELRequest_Price::requestWithObserver(ZELQuoteObserver* observer,
                                                                        std::int32_t menuID) {
    return requestWithObserver(observer, menuID, 0);
}

std::shared_ptr<ZELRequest_Price>
ZELRequest_Price::requestWithObserver(ZELQuoteObserver* observer, std::int32_t menuID, std::int32_t code) {
    auto r = std::make_shared<ZELRequest_Price>();
    r->setUp(observer);
    r->menuID = menuID;
    r->code = code;
    return r;
}

bool ZELRequest_Price::sortWithIndex(int index) const {
    if (index < 0 || index >= kMaxColumns) return false;
    return varg_sort[index];
}

// -1 marks an index outside the columns; a column that makeURL() has not filled reads 0.
std::int32_t ZELRequest_Price::fieldWithIndex(int index) const {
    if (index < 0 || index >= kMaxColumns) return -1;
    return varg_field[index];
}

std::string ZELRequest_Price::changeURL(const std::string& text, const std::string& key,
                                        const std::string& replacement) {
    auto pieces = split(text, '&');
    std::string out;
    // Rejoining with "&" between pieces keeps their order and the empty ones: "a=1&type=2" with
    // key "type" and replacement "type=5" becomes "a=1&type=5".
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i) out += '&';
        out += pairName(pieces[i]) == key ? replacement : pieces[i];
    }
    return out;
}

// Compares whole names, so "account=5" does not count as a "count" pair, which a plain substring
// search would accept.
bool ZELRequest_Price::hasPair(const std::string& text, const std::string& key) {
    for (const auto& piece : split(text, '&'))
        if (pairName(piece) == key) return true;
    return false;
}

std::optional<std::string> ZELRequest_Price::makeURL() {
    auto link = listLink(menuID);
    if (!link) return std::nullopt;
    std::string text = ZELCutAtQuestion(*link);

    // Field ids of the columns, and which of them the server can sort by.
    varg_sort.fill(false);
    // Only the first piece holding "field=" is used. Its ids are separated by "|", and the
    // position of an id is its column index; ids past kMaxColumns are dropped to stay inside the
    // arrays.
    for (const auto& piece : split(text, '&')) {
        auto at = piece.find("field=");
        if (at == std::string::npos) continue;
        const ZELParamInfo* sortParam = ZELMenuTree::shared().paramNamed("sort");
        if (sortParam && !sortParam->sys_conf_value.empty()) {
            const auto sortable = split(sortParam->sys_conf_value, '^');
            const auto items = split(piece.substr(at + 6), '|');
            for (std::size_t j = 0; j < items.size() && j < kMaxColumns; ++j) {
                varg_field[j] = foundation::text::intValue(items[j]);
                // Every sortable id is followed by "^": the last piece after
                // the final "^" is not an entry.
                for (std::size_t k = 0; k + 1 < sortable.size(); ++k)
                    if (sortable[k] == items[j]) varg_sort[j] = true;
            }
        }
        break;
    }

    const bool ownList = menuID == ZxhqMenuId || menuID == ZELRecentListMenuId;
    // An empty list adds neither pair, which also keeps the pop_back() below from running on an
    // empty string.
    if (ownList && !stockArray.empty()) {
        text += foundation::format("&count=%i", stockArray.size());
        std::string codes;
        // Each stock is written as code, dot, market: code 600000 in market 1 gives "600000.1|",
        // and code 0475 in market 99 gives "BK0475.99|". The last "|" is dropped afterwards.
        for (const auto& stock : stockArray)
            codes += stock.market == 99 ? foundation::format("BK%@.%i|", stock.strCode, stock.market)
                                        : foundation::format("%@.%i|", stock.strCode, stock.market);
        codes.pop_back();
        text += foundation::format("&code=%@", codes);
    }

    // Both values must be set; with either at its default of -1 the link keeps its own order.
    if (sort >= 0 && direct >= 0) {
        text = changeURL(text, "type", "type=" + std::to_string(sort));
        if (hasPair(text, "direct"))
            text = changeURL(text, "direct", "direct=" + std::to_string(direct));
        else
            text += "&direct=" + std::to_string(direct);
    }

    // The own lists take their count from stockArray, so the page applies to the other menus only.
    // A pair already in the link is replaced instead of added, so that it does not appear twice.
    if (!ownList && count >= 0 && offset >= 0) {
        if (hasPair(text, "count"))
            text = changeURL(text, "count", "count=" + std::to_string(count));
        else
            text += "&count=" + std::to_string(count);
        if (hasPair(text, "offset"))
            text = changeURL(text, "offset", "offset=" + std::to_string(offset));
        else
            text += "&offset=" + std::to_string(offset);
    }

    if (code > 0 && menuType != 1) {
        if (auto at = text.find("&class="); at != std::string::npos) {
            // Cuts "&class=" and the five characters after it, or fewer at the end of the text;
            // the new class is appended last.
            text.erase(at, std::min<std::size_t>(7 + 5, text.size() - at));
            std::string replaced;
            const std::string from = "market=99";
            std::size_t pos = 0;
            // Copies the text between hits and resumes after each hit, so replaced text is not
            // searched again. "market=99&a=1" becomes "market=1|2&a=1".
            for (auto hit = text.find(from); hit != std::string::npos; hit = text.find(from, pos)) {
                replaced += text.substr(pos, hit - pos) + "market=1|2";
                pos = hit + from.size();
            }
            text = replaced + text.substr(pos);
            text += "&class=" + std::to_string(code);
        }
    }

    url = text;
    return text;
}

// The last piece holding "unlist=" wins. From "unlist=3|5" the result is "3" and "5": the split
// comes first, then the prefix is taken off the front item.
std::vector<std::string> ZELRequest_Price::hiddenColumns() const {
    if (!url) return {};
    std::optional<std::string> last;
    for (const auto& piece : split(*url, '&'))
        if (piece.find("unlist=") != std::string::npos) last = piece;
    if (!last) return {};
    auto items = split(*last, '|');
    const auto at = items.front().find("unlist=");
    items.front() = items.front().substr(at + 7);
    return items;
}

std::shared_ptr<ZELRequest_Cyjj> ZELRequest_Cyjj::requestWithObserver(ZELQuoteObserver* observer,
                                                                      std::string name) {
    auto r = std::make_shared<ZELRequest_Cyjj>();
    r->setUp(observer);
    r->name = std::move(name);
    r->sort = 0;
    r->direct = 0;
    r->count = 0;
    r->offset = 0;
    return r;
}

// The name may hold characters a request cannot carry, so the finished text is escaped as a whole.
// url is left alone here, so hiddenColumns() has nothing to read from this text.
std::optional<std::string> ZELRequest_Cyjj::makeURL() {
    return ZELPercentEscape(
        foundation::format("tc_mfuncno=504&tc_sfuncno=37&taname=%@&count=%d&poststr=", name, count));
}
