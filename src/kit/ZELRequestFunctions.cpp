/*
 * Classes the client's requests as reads or writes by the function numbers in their text, so that
 * a caller can tell which ones are to be sent only once. A request is a string of "&"-separated
 * name=value pairs; its main and sub function numbers are picked out and looked up in a constant
 * table. Some functions have two rows, told apart by a marker, a parameter name whose presence in
 * the text selects the row. A function that the table does not cover counts as a write. Nothing is
 * changed after start-up, and the lookups share only the table.
 */
#include "kit/ZELRequestFunctions.h"

#include "foundation/Log.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

namespace {

// Short names that keep each table row on one line. A function classed as Read here makes
// ZELRequestIsWrittenOnce answer false.
constexpr ZELRequestKind R = ZELRequestKind::Read;
// A function classed as Write makes ZELRequestIsWrittenOnce answer true, the same answer that a
// function without a row gets. A missing row therefore costs a read its repeats but does not let a
// write be repeated.
constexpr ZELRequestKind W = ZELRequestKind::Write;

// Every function the client sends. Decided from what each does at the
// server: a write changes what the server keeps (for this customer or for
// all), a read only answers. Rows of one function with a marker come before
// its row without one.
constexpr ZELRequestFunction kFunctions[] = {
    // ---- Quote service (31000): every function answers, none keeps anything.
    {"31000", "1", R, "intraday chart"},
    {"31000", "2", R, "quote list"},
    {"31000", "10", R, "stock search"},
    {"31000", "22", R, "K-line chart"},
    {"31000", "30", R, "order panel's bid and ask"},
    {"31000", "39", R, "deal ticks"},
    {"31000", "40", R, "current quote"},
    {"31000", "100", R, "mini intraday charts of a list"},
    {"31000", "*", R, "quote lists the server's menus name"},

    // ---- Information service (504).
    {"504", "10", R, "company data, information-mine list"},
    {"504", "11", R, "information-mine article"},
    {"504", "20", R, "company data page"},
    {"504", "24", R, "funds on offer"},
    {"504", "26", R, "research report text"},
    {"504", "36", R, "fund-company list"},
    {"504", "37", R, "funds of a fund company"},
    {"504", "52", R, "research report list"},
    {"504", "82", R, "stock diagnosis"},
    {"504", "83", R, "stock diagnosis section"},
    {"504", "91", W, "rates an article"},
    {"504", "92", W, "adds an article to the favourites"},
    {"504", "93", W, "removes an article from the favourites"},
    {"504", "95", R, "favourites list"},
    // News columns and their articles, F10 pages and diagnosis sections are
    // named by the server's menus (links, "cont_sfunc="): all of them show.
    {"504", "*", R, "news, F10 and diagnosis pages the server's menus name"},

    // ---- Log-on and configuration (100).
    {"100", "1", R, "log-on: the session and the day's settings"},
    {"100.1", "1", R, "session renewal"},
    {"100", "2", R, "menu tree"},
    {"100", "4", R, "refresh switch"},
    {"100", "20", W, "registers the device: a new terminal id and activation code"},
    {"100", "21", W, "registers the phone number in the background"},
    {"100", "24", R, "open-end fund information"},
    {"100", "33", W, "stores the watch list at the server"},
    {"100", "34", R, "watch list stored at the server"},
    {"100", "35", R, "newest client version"},
    {"100", "97", R, "product business rules"},
    {"100", "99", R, "disclaimer text"},

    // ---- Trade login, captcha, branches, push, locator.
    {"181", "1", R, "captcha picture"},
    {"400", "1", R, "cities of the branch offices"},
    {"501", "29", W, "registers the device token for push messages"},
    {"501", "44", R, "branch-office list"},
    {"501", "45", R, "new shares on offer"},

    // ---- Trading counter (500): queries.
    {"500", "2", R, "funds"},
    {"500", "3", R, "positions"},
    {"500", "4", R, "stock information, buy side"},
    {"500", "5", R, "stock information, sell side"},
    {"500", "8", R, "today's orders"},
    {"500", "9", R, "today's deals"},
    {"500", "10", R, "deals of a date range"},
    {"500", "20", R, "bank links of the fund accounts"},
    {"500", "22", R, "bank transfer log"},
    {"500", "23", R, "allotment numbers"},
    {"500", "25", R, "lottery results"},
    {"500", "41", R, "fund holdings"},
    {"500", "42", R, "fund deals"},
    {"500", "43", R, "fund accounts"},
    {"500", "45", R, "today's fund orders"},
    {"500", "50", R, "fund quotes"},
    {"500", "54", R, "capital-flow statement"},
    {"500", "55", R, "cancellable fund orders"},
    {"500", "60", R, "regular investment plans"},
    {"500", "72", R, "open margin contracts"},
    {"500", "77", R, "collateral securities"},
    {"500", "78", R, "margin securities"},
    {"500", "100", R, "shareholder accounts"},
    {"500", "102", R, "fund information"},
    {"500", "116", R, "bank balance"},
    {"500", "118", R, "own-account transfer log"},
    {"500", "121", R, "cancellable orders"},
    {"500", "122", R, "fund accounts"},
    {"500", "125", R, "orders of a date range"},
    {"500", "126", R, "delivery notes"},
    {"500", "130", R, "share-transfer intention quotes"},
    {"500", "131", R, "short-sellable securities"},
    {"500", "150", R, "product offers"},
    {"500", "151", R, "product contracts"},
    {"500", "153", R, "product orders"},
    {"500", "154", R, "product orders of today"},
    {"500", "155", R, "product orders of a date range"},
    {"500", "156", R, "product deals of today"},
    {"500", "157", R, "product deals of a date range"},
    {"500", "158", R, "product collateral"},
    {"500", "159", R, "usable funds and the largest product quantity"},
    {"500", "160", R, "risk survey questions"},
    {"500", "162", R, "risk survey result"},
    {"500", "169", R, "product notices"},
    {"500", "171", R, "product qualification applications"},
    {"500", "175", R, "survey grade"},
    {"500", "181", R, "largest buy quantity"},
    {"500", "182", R, "largest sell quantity"},
    {"500", "203", R, "open bond repos"},
    {"500", "205", R, "warrant information"},
    {"500", "207", R, "standard bonds"},
    {"500", "208", R, "pledged bonds"},
    {"500", "209", R, "trading permissions"},
    {"500", "210", R, "trading-permission agreement"},
    {"500", "214", R, "shareholder meetings"},
    {"500", "215", R, "vote results, cash products"},
    {"500", "216", R, "cash product information"},
    {"500", "218", R, "product bookings"},
    {"500", "219", R, "agreements signed"},
    {"500", "227", R, "deal summary"},
    {"500", "228", R, "order summary"},
    {"500", "229", R, "deal summary of a date range"},
    {"500", "231", R, "cancellable ETF orders"},
    {"500", "244", R, "fund risk match"},
    {"500", "245", R, "funds with contracts"},
    {"500", "246", R, "contract documents"},
    {"500", "250", R, "customer data"},
    {"500", "255", R, "signed contracts"},
    {"500", "264", R, "pledge information"},
    {"500", "265", R, "collateral discount rates"},
    {"500", "301", R, "agreement text"},
    {"500", "302", R, "target fund information"},
    {"500", "500", R, "trade login: a session"},
    {"500", "501", R, "trade re-login after the lock"},
    {"500", "2001", R, "calculator address"},
    // ---- Trading counter (500): what changes the account.
    {"500", "6", W, "order: buy, sell, subscription, repo, repayment in kind"},
    {"500", "7", W, "cancels an order"},
    {"500", "12", W, "changes the trade password"},
    {"500", "13", W, "changes the fund password"},
    {"500", "21", W, "bank transfer"},
    {"500", "34", W, "fund subscription"},
    {"500", "35", W, "fund purchase"},
    {"500", "36", W, "fund redemption"},
    {"500", "37", W, "cancels a fund order"},
    {"500", "38", W, "fund conversion"},
    {"500", "39", W, "sets a fund's dividend method"},
    {"500", "61", W, "makes or deletes a regular investment plan"},
    {"500", "76", W, "repays margin debt in cash"},
    {"500", "111", W, "product or share-transfer order"},
    {"500", "114", W, "transfer between own fund accounts"},
    {"500", "115", W, "collects the funds into the main account"},
    {"500", "124", W, "resets a position's cost"},
    {"500", "152", W, "early repurchase, stop of a roll-over"},
    {"500", "161", W, "survey answers"},
    {"500", "180", W, "cancels orders in a batch"},
    {"500", "204", W, "resets a fund's cost"},
    {"500", "211", W, "grants a trading permission"},
    {"500", "212", W, "books or cancels a cash withdrawal", "reservedate"},
    {"500", "212", R, "proposals of a shareholder meeting"},
    {"500", "213", R, "cash withdrawals booked", "status"},
    {"500", "213", W, "shareholder vote"},
    {"500", "217", W, "signs an agreement"},
    {"500", "220", W, "ETF subscription"},
    {"500", "230", W, "cancels an ETF subscription"},
    {"500", "248", W, "signs a fund contract"},
    {"500", "251", W, "opens a fund account"},
    {"500", "260", W, "ends a product's roll-over"},
    {"500", "704", W, "changes the reserved information"},
    {"500", "1520", W, "books or cancels a product repurchase"},

    // ---- Margin counter (600): queries.
    {"600", "72", R, "closed margin contracts"},
    {"600", "74", R, "credit assets"},
    {"600", "275", R, "margin debt"},
};

// The sizes are compared first because this form of std::equal takes the length from a alone and
// would read past a shorter b. The casts are needed since std::tolower is undefined for negative
// char values.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Calls fn(name, value) for each "&"-separated pair of the text, in order,
// until it answers false.
template <typename Fn>
void forEachPair(std::string_view text, Fn fn) {
    // An empty text gives no pairs, and neither does the end of a text after a trailing "&". An
    // empty piece in the middle, as in "a=1&&b=2", is still passed on, with an empty name and
    // value.
    while (!text.empty()) {
        const std::size_t amp = text.find('&');
        // Without a further "&", amp is npos and substr takes the whole rest.
        const std::string_view piece = text.substr(0, amp);
        const std::size_t eq = piece.find('=');
        // Split at the first "=", so "k=a=b" gives the value "a=b". A piece without "=" is all
        // name with an empty value. Nothing is percent-decoded: fn sees the text as it stands.
        if (!fn(piece.substr(0, eq), eq == std::string_view::npos ? std::string_view() : piece.substr(eq + 1)))
            return;
        if (amp == std::string_view::npos) return;
        text.remove_prefix(amp + 1);
    }
}

// Looks for the name alone, in exact case; the value does not matter, so "reservedate=" with
// nothing after it also counts as present.
bool hasPair(std::string_view text, std::string_view wanted) {
    bool found = false;
    forEachPair(text, [&](std::string_view name, std::string_view) {
        // Assigned afresh for each pair, which works only because the walk stops at the first
        // match; going on would overwrite a true with the next pair's false.
        found = name == wanted;
        return !found;
    });
    return found;
}

// The row for the pair: one whose marker the text carries (none given: no
// marked row), else the unmarked row, else the main function's "*" row.
const ZELRequestFunction* rowFor(ZELRequestFunctionNumbers function, std::string_view text, bool markersAside) {
    // Two fallbacks are collected during the scan, since a better row may still follow. Both point
    // into the constant table, so the result stays valid for the whole run of the program.
    const ZELRequestFunction* plain = nullptr;
    const ZELRequestFunction* any = nullptr;
    for (const auto& row : kFunctions) {
        // The numbers are compared as text and not as values: "100.1" is a main function of its
        // own beside "100", and "01" would not match "1".
        if (function.mfuncno != row.mfuncno) continue;
        if (function.sfuncno == row.sfuncno) {
            if (!row.marker) {
                // Held back rather than returned, so that a marked row wins wherever it stands in
                // the table. Of several unmarked rows the first one counts.
                if (!plain) plain = &row;
            } else if (markersAside || hasPair(text, row.marker)) {
                // The strongest match ends the search. 500/212 is a write when the text has
                // "reservedate" and a read without it; 500/213 is a read with "status" and a write
                // without it.
                return &row;
            }
        } else if (std::string_view(row.sfuncno) == "*" && !any) {
            // Only remembered, because a row for the exact sub function takes precedence. In main
            // function 504, sub function 91 is found as a write by its own row, while 94 has none
            // and falls to the "*" row, a read.
            any = &row;
        }
    }
    // The "*" row answers only when no unmarked row fitted. Main functions without a "*" row, such
    // as 500, give nullptr for an unlisted sub function.
    return plain ? plain : any;
}

} // namespace

// Parameter names match in any letter case, the values are taken as written. The numbers are views
// into requestText, so that text must outlive them.
std::optional<ZELRequestFunctionNumbers> ZELRequestFunctionNumbersOfText(std::string_view requestText) {
    std::optional<std::string_view> mfunc, sfunc;
    forEachPair(requestText, [&](std::string_view name, std::string_view value) {
        // The test for an unset value makes the first occurrence count; a repeated parameter later
        // in the text is ignored.
        if (!mfunc && equalsIgnoringCase(name, "tc_mfuncno"))
            mfunc = value;
        else if (!sfunc && equalsIgnoringCase(name, "tc_sfuncno"))
            sfunc = value;
        // Stops as soon as both numbers are known, so a long remainder of the request is not
        // walked.
        return !(mfunc && sfunc);
    });
    // A parameter that is present but empty is treated like a missing one.
    if (!mfunc || !sfunc || mfunc->empty() || sfunc->empty()) return std::nullopt;
    return ZELRequestFunctionNumbers{*mfunc, *sfunc};
}

// A view of the static table itself, in table order, with nothing copied.
std::span<const ZELRequestFunction> ZELRequestFunctionTable() {
    return kFunctions;
}

// Answers nullptr in two cases: the text lacks a function number, or no row fits the numbers. The
// full text is passed on because the markers are looked up in it.
const ZELRequestFunction* ZELRequestFunctionOfText(std::string_view requestText) {
    const auto function = ZELRequestFunctionNumbersOfText(requestText);
    return function ? rowFor(*function, requestText, false) : nullptr;
}

// Asks about bare numbers without a request text, so the markers are set aside and a marked row
// counts as well. A "*" row also counts, so every sub function of 504 is classed. It says nothing
// about read or write, since for 500/212 that depends on the text.
bool ZELRequestFunctionIsClassed(std::string_view mfuncno, std::string_view sfuncno) {
    return rowFor({mfuncno, sfuncno}, {}, true) != nullptr;
}

// Answers false only for a request whose row is a read. The session renewal, 100.1/1, is one; an
// order, 500/6, is a write and answers true. So does 500/40, which has no row, and a text without
// function numbers.
bool ZELRequestIsWrittenOnce(std::string_view requestText) {
    if (const auto* row = ZELRequestFunctionOfText(requestText)) return row->kind == ZELRequestKind::Write;
    // Read again because the nullptr above does not tell which case applies. The log line names
    // the numbers or "(none)" and leaves out the other parameters of the request.
    const auto function = ZELRequestFunctionNumbersOfText(requestText);
    QV_LOG_DEBUG("request function " +
                 (function ? std::string(function->mfuncno) + "/" + std::string(function->sfuncno)
                           : std::string("(none)")) +
                 " is not classed: written once");
    return true;
}
