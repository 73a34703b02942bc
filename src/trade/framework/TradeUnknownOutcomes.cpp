#include "trade/framework/TradeUnknownOutcomes.h"

#include "kit/ZELRequestFunctions.h"

#include "foundation/AppHome.h"
#include "foundation/Log.h"
#include "foundation/Md5.h"
#include "foundation/PropertyList.h"
#include "foundation/Text.h"
#include "kit/ZELLocalCrypt.h"
#include "kit/ZELNetwork.h"
#include "quote/ZELLogonState.h"
#include "shell/StoreWriteFailure.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <utility>
#include <vector>

namespace {

// The folder of the accounts' files, in Documents.
constexpr const char* kFolder = "UnknownOutcomes";
// Beside an account's file, the name of one that did not open, kept aside
// until the customer goes on without it; then it takes a number ("-1"...).
constexpr const char* kKeptAside = ".unreadable";
// Files kept aside of one account, at most: beyond, the next one stays in
// place (out of reach).
constexpr int kMaxKeptAside = 100;
// The mark of an entry whose serverLatestSentAt has the kit's and the
// line's hold in it (see the header).
constexpr const char* kDatedWithHold = "datedWithHold";
// An entry's answer that came unseen for another submit of its order.
constexpr const char* kBeside = "beside";

// The answer kept beside an entry: every field there, of its type; nothing
// when one is not.
std::optional<TradeUnseenAnswer> unseenAnswerOf(const foundation::Value& beside) {
    if (!beside.isDictionary()) return std::nullopt;
    const auto* what = beside.find("what");
    const auto* sentAt = beside.find("sentAt");
    const auto* happened = beside.find("happened");
    if (!what || !what->isString() || !sentAt || !sentAt->isDate() || !sentAt->asDate() || !happened ||
        !happened->isString())
        return std::nullopt;
    return TradeUnseenAnswer{what->stringValue(), foundation::Date(*sentAt->asDate()),
                             happened->stringValue()};
}

// The non-empty "&"-joined pieces of a text, in order.
std::vector<std::string_view> piecesOf(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

std::pair<std::string, std::string_view> nameAndValue(std::string_view piece) {
    const auto equals = piece.find('=');
    if (equals == std::string_view::npos) return {foundation::text::toLowerAscii(piece), {}};
    return {foundation::text::toLowerAscii(piece.substr(0, equals)), piece.substr(equals + 1)};
}

// A decimal number as one text however it is written ("01", "1.0" and "1"
// give "1"); a text that is no plain decimal stays as it is.
std::string asNumber(std::string_view value) {
    std::string_view text = value;
    std::string sign;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        if (text.front() == '-') sign = "-";
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    auto digits = [](std::string_view s) {
        return s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if ((whole.empty() && fraction.empty()) || !digits(whole) || !digits(fraction)) return std::string(value);
    while (whole.size() > 1 && whole.front() == '0')
        whole.remove_prefix(1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.remove_suffix(1);
    std::string out = whole.empty() ? std::string("0") : std::string(whole);
    if (!fraction.empty()) out += "." + std::string(fraction);
    return out == "0" ? out : sign + out;
}

} // namespace

std::optional<std::string> TradeUnknownOutcomes::functionOf(std::string_view requestText) {
    const auto function = ZELRequestFunctionNumbersOfText(requestText);
    if (!function) return std::nullopt;
    return std::string(function->mfuncno) + "/" + std::string(function->sfuncno);
}

namespace {

// How the counter reads a pair of a submit: which pairs name the order, and
// what a missing pair stands for.
struct OrderPair {
    const char* name;
    // The value the counter takes when the pair is missing or empty.
    const char* fallback = "";
    // Read as a number ("1", "01" and "1.0" alike); otherwise as written (a
    // security code keeps its leading zeros).
    bool number = false;
};

// The pairs that say which order a submit is, whatever page sends it: the
// account that acts, the thing acted on and the business. Everything else a
// submit carries (price, quantity, amount, order type, times, passwords,
// the session) never tells two orders apart.
constexpr OrderPair kOrderPairs[] = {
    // The account.
    {"fundid"},
    {"secuid"},
    {"outfundid"},
    {"infundid"},
    {"linksecuid"},
    // The thing: security and market, fund, product, contract, order
    // number, bank.
    {"stkcode"},
    {"market", "", true},
    {"linkmarket", "", true},
    {"secumarket", "", true},
    {"ofcode"},
    {"otherofcode"},
    {"fundcode"},
    {"tacode"},
    {"prodcode"},
    {"pdctcode"},
    {"remark"},
    {"promiseno"},
    {"ordersno"},
    {"snos"},
    {"sno"},
    {"orderdate"},
    {"sysdate"},
    {"matchcode"},
    {"matchdate"},
    {"reservedate"},
    {"survey_sn"},
    {"bankcode"},
    {"moneytype", "0", true},
    // The business.
    {"bsflag"},
    {"creditid", "0", true},
    {"creditflag"},
    {"banktrantype", "", true},
    {"action"},
    {"prebooktype"},
};

// The pairs that name the thing of a price-named business (priceNamesTheThing).
constexpr OrderPair kPricePairs[] = {{"price", "", true}, {"orderprice", "", true}};

const OrderPair* orderPairNamed(std::string_view name) {
    for (const OrderPair& pair : kOrderPairs)
        if (name == pair.name) return &pair;
    return nullptr;
}

// A business that names its thing in a pair that is otherwise aside: a
// vote's proposal travels as its price, a listed fund's conversion target
// as the price of bsflag "k".
bool priceNamesTheThing(const std::string& function, const std::string& bsflag) {
    return function == "500/213" || (function == "500/6" && bsflag == "k");
}

// The side of a stock order type: the counter reads every market-price type
// of a side as a buy or sell of that side (the order type stays aside).
std::string businessOf(std::string bsflag) {
    static constexpr std::string_view kBuyTypes = "abcdeq";
    static constexpr std::string_view kSellTypes = "fghijr";
    if (bsflag.size() == 1 && kBuyTypes.find(bsflag[0]) != std::string_view::npos) return "B";
    if (bsflag.size() == 1 && kSellTypes.find(bsflag[0]) != std::string_view::npos) return "S";
    return bsflag;
}

// A pair's value as the counter reads it (see OrderPair); bsflag's as its
// business.
std::string valueUnder(const OrderPair& pair, std::string_view written) {
    std::string value = foundation::text::trim(written, " \t");
    if (value.empty()) value = pair.fallback;
    if (pair.number) value = asNumber(value);
    return std::string_view(pair.name) == "bsflag" ? businessOf(value) : value;
}

} // namespace

std::string TradeUnknownOutcomes::orderOf(std::string_view requestText, std::string_view thing) {
    // The server reads the first value of each name.
    std::map<std::string, std::string_view> firsts;
    for (std::string_view piece : piecesOf(requestText)) {
        auto [name, value] = nameAndValue(piece);
        firsts.emplace(std::move(name), value);
    }
    auto valueOf = [&](const OrderPair& pair) {
        const auto it = firsts.find(pair.name);
        return valueUnder(pair, it == firsts.end() ? std::string_view() : it->second);
    };
    const std::string function = functionOf(requestText).value_or("?");
    std::string order = std::string(kOrderNaming) + function + "|";
    std::string bsflag;
    bool first = true;
    auto add = [&](const std::string& name, const std::string& value) {
        if (!first) order += "&";
        order += name + "=" + value;
        first = false;
    };
    for (const OrderPair& pair : kOrderPairs) {
        const std::string value = valueOf(pair);
        if (std::string_view(pair.name) == "bsflag") bsflag = value;
        if (value != pair.fallback) add(pair.name, value);
    }
    if (priceNamesTheThing(function, bsflag)) {
        for (const OrderPair& pair : kPricePairs) {
            const std::string value = valueOf(pair);
            if (!value.empty()) add(pair.name, value);
        }
    }
    if (!thing.empty()) order += "|" + std::string(thing);
    return order;
}

std::string TradeUnknownOutcomes::tradingDay(foundation::Date at) {
    static const foundation::DateFormatter day("yyyyMMdd", foundation::TimeZone::gmtPlus8());
    return day.stringFromDate(at);
}

namespace {

// Whether an entry's trading day is over (see the header): by every clock
// that dated it, the server's (the latest server time at which it may have
// gone, against the server's earliest now) and the phone's; never while the
// server's today is not known, nor for an entry that has not been dated yet.
bool dayIsOver(const TradeUnknownOutcome& entry, foundation::Date phoneNow,
               const std::optional<foundation::Date>& serverNow) {
    if (!serverNow || !entry.serverLatestSentAt) return false;
    using Outcomes = TradeUnknownOutcomes;
    return Outcomes::tradingDay(*entry.serverLatestSentAt) < Outcomes::tradingDay(*serverNow) &&
           Outcomes::tradingDay(entry.sentAt) < Outcomes::tradingDay(phoneNow);
}

// Dates an entry without the latest server time (see the header), once the
// run has heard the server's time; true when it took one.
bool date(TradeUnknownOutcome& entry, const ZELLogonState& state) {
    if (entry.serverLatestSentAt) return false;
    // A submit of this run that went before the run heard the server's
    // time went by the time it first heard it; an entry of the file, before
    // the run began.
    const auto latest =
        entry.serial != 0 && state.latestWhenFirstHeard ? state.latestWhenFirstHeard : state.serverLatestNow();
    if (!latest) return false;
    entry.serverLatestSentAt = TradeUnknownOutcomes::latestReachOf(*latest);
    return true;
}

// An order's name taken apart: its function, its pairs as written, and what
// follows them (today: what no pair names; earlier: that, or a side).
struct NameParts {
    std::string function;
    std::map<std::string, std::string, std::less<>> pairs;
    std::string rest;
};

std::optional<NameParts> partsOf(std::string_view name) {
    const std::size_t bar = name.find('|');
    if (bar == std::string_view::npos) return std::nullopt;
    NameParts parts{std::string(name.substr(0, bar)), {}, {}};
    name.remove_prefix(bar + 1);
    const std::size_t end = name.find('|');
    if (end != std::string_view::npos) parts.rest = std::string(name.substr(end + 1));
    for (std::string_view piece : piecesOf(name.substr(0, end))) {
        const std::size_t equals = piece.find('=');
        if (equals == std::string_view::npos) return std::nullopt;
        parts.pairs.emplace(piece.substr(0, equals), std::string(piece.substr(equals + 1)));
    }
    return parts;
}

// The parts of a name of the earlier naming, as the versions before today's
// rule wrote it: a function ("500/6", or "?"), pairs and a side or what no
// pair names; nothing when it is not of that form.
std::optional<NameParts> earlierPartsOf(std::string_view name) {
    auto parts = partsOf(name);
    if (!parts) return std::nullopt;
    const auto slash = parts->function.find('/');
    auto digits = [](std::string_view text) {
        return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    const bool function =
        parts->function == "?" ||
        (slash != std::string::npos && digits(std::string_view(parts->function).substr(0, slash)) &&
         digits(std::string_view(parts->function).substr(slash + 1)));
    // A value that held a separator would have moved the side.
    if (!function || parts->rest.find_first_of("|&=") != std::string::npos) return std::nullopt;
    return parts;
}

// Whether an entry of the earlier naming stands for an order of today's:
// the same function, the same value (as today's rule reads it) of each pair
// the earlier name holds that today's rule names, and the same side or
// thing where the order names them. What either does not name is not
// compared: it asks once too often rather than never.
bool standsFor(const NameParts& earlier, const NameParts& order) {
    if (earlier.function != order.function) return false;
    auto valueIn = [&order](const OrderPair& pair) {
        const auto it = order.pairs.find(pair.name);
        return it == order.pairs.end() ? std::string(pair.fallback) : it->second;
    };
    for (const auto& [name, value] : earlier.pairs) {
        if (const OrderPair* pair = orderPairNamed(name)) {
            if (valueUnder(*pair, value) != valueIn(*pair)) return false;
            continue;
        }
        // A price names the thing only where today's name holds it.
        for (const OrderPair& price : kPricePairs)
            if (name == price.name && order.pairs.contains(name) &&
                valueUnder(price, value) != valueIn(price))
                return false;
    }
    if (earlier.rest.empty()) return true;
    if (earlier.rest == "B" || earlier.rest == "S") {
        const std::string business = valueIn(*orderPairNamed("bsflag"));
        return (business != "B" && business != "S") || business == earlier.rest;
    }
    return order.rest.empty() || order.rest == earlier.rest;
}

} // namespace

foundation::Date TradeUnknownOutcomes::latestReachOf(foundation::Date latestNow) {
    return latestNow.addingTimeInterval(ZELNetwork::longestRequestHold() + kLineHoldsBytesSeconds);
}

std::string TradeUnknownOutcomes::pathFor(const std::string& account) {
    if (account.empty()) return {};
    // Keyed by the device: the name tells nothing of the account.
    const auto sealed = ZELEncryptLocalData(std::vector<std::uint8_t>(account.begin(), account.end()));
    if (!sealed) return {};
    return folderPath() + "/" + foundation::md5Hex(*sealed) + ".data";
}

std::string TradeUnknownOutcomes::folderPath() {
    return foundation::AppHome::documentsFile(kFolder);
}

TradeUnknownOutcomes::TradeUnknownOutcomes(std::string account, std::string path)
    : account_(std::move(account)), path_(std::move(path)) {
    read();
}

const TradeUnknownOutcome* TradeUnknownOutcomes::find(const std::string& order, foundation::Date now) {
    reopen();
    // The orders of a day that is over are settled, and so are those kept
    // for a later run.
    if (forgetPastDays(now)) write();
    auto it = outcomes_.find(order);
    if (it == outcomes_.end()) it = takeEarlier(order);
    return it == outcomes_.end() ? nullptr : &it->second;
}

TradeUnknownOutcomes::Entries::iterator TradeUnknownOutcomes::takeEarlier(const std::string& order) {
    if (earlier_.empty() || !foundation::text::hasPrefix(order, kOrderNaming)) return outcomes_.end();
    const auto named = partsOf(std::string_view(order).substr(kOrderNaming.size()));
    if (!named) return outcomes_.end();
    Earlier* newest = nullptr;
    for (auto& [name, earlier] : earlier_) {
        if (!earlier.readable || earlier.takenAs.contains(order)) continue;
        const auto parts = earlierPartsOf(name);
        if (!parts || !standsFor(*parts, *named)) continue;
        earlier.takenAs.insert(order);
        if (!newest || newest->outcome.sentAt < earlier.outcome.sentAt) newest = &earlier;
    }
    if (!newest) return outcomes_.end();
    TradeUnknownOutcome taken = newest->outcome;
    taken.order = order;
    const auto it = outcomes_.insert_or_assign(order, std::move(taken)).first;
    write();
    return it;
}

namespace {

// The words cut between characters to at most `most` bytes, ending with "…"
// (nothing when not even that fits).
std::string cutWords(std::string words, std::size_t most) {
    if (words.size() <= most) return words;
    constexpr std::string_view kCut = "…";
    if (most < kCut.size()) return {};
    std::size_t end = most - kCut.size();
    // Back to the first byte of the character the cut falls in.
    while (end > 0 && (static_cast<unsigned char>(words[end]) & 0xC0) == 0x80)
        --end;
    words.resize(end);
    words += kCut;
    return words;
}

// The texts of an entry that are its words (see the header).
std::vector<std::string*> wordsOf(TradeUnknownOutcome& outcome) {
    std::vector<std::string*> words{&outcome.note.what, &outcome.note.checkIn, &outcome.happened};
    if (auto& beside = outcome.beside) {
        words.push_back(&beside->what);
        words.push_back(&beside->happened);
    }
    return words;
}

TradeUnknownOutcome withKeptWords(TradeUnknownOutcome outcome) {
    for (std::string* words : wordsOf(outcome))
        *words = TradeUnknownOutcomes::keptWords(std::move(*words));
    return outcome;
}

// The bytes a text takes in a binary property list: one a character when
// all are ASCII, else two a UTF-16 unit.
std::size_t listBytes(std::string_view text) {
    std::size_t units = 0;
    bool ascii = true;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) ascii = false;
        if ((byte & 0xC0) != 0x80) ++units;
        // Past the basic plane: two units.
        if ((byte & 0xF8) == 0xF0) ++units;
    }
    return ascii ? text.size() : 2 * units;
}

} // namespace

std::string TradeUnknownOutcomes::keptWords(std::string words) {
    return cutWords(std::move(words), kMaxWordsBytes);
}

bool TradeUnknownOutcomes::add(TradeUnknownOutcome outcome) {
    // A file out of reach may have come back since it was read: its entries
    // join the run's before anything is written over it.
    reopen();
    const bool wasSaved = saved_;
    // Entries of days gone by go as the next one comes, whatever becomes of
    // it.
    const bool forgot = forgetPastDays(foundation::Date::now());
    const auto before = outcomes_;
    const auto beforeNextRun = nextRun_;
    nextRun_.erase(outcome.order);
    std::string order = outcome.order;
    outcomes_.insert_or_assign(std::move(order), withKeptWords(std::move(outcome)));
    if (write()) return true;
    outcomes_ = before;
    nextRun_ = beforeNextRun;
    // The file is as it was: behind the entries as much as before, and by
    // the entries of days gone by.
    saved_ = wasSaved && !forgot;
    return false;
}

bool TradeUnknownOutcomes::save() {
    // A file out of reach may have come back: its entries join the run's
    // before it is written.
    reopen();
    return saved_ || write();
}

void TradeUnknownOutcomes::update(TradeUnknownOutcome outcome) {
    keepIn(outcomes_, nextRun_, std::move(outcome));
}

void TradeUnknownOutcomes::keepForNextRun(TradeUnknownOutcome outcome) {
    keepIn(nextRun_, outcomes_, std::move(outcome));
}

void TradeUnknownOutcomes::keepIn(Entries& kept, Entries& other, TradeUnknownOutcome outcome) {
    reopen();
    forgetPastDays(foundation::Date::now());
    // The date the submit's own entry took stays with it; another submit's
    // of the order is never taken.
    if (!outcome.serverLatestSentAt)
        for (const Entries* entries : {&kept, &other})
            if (const auto it = entries->find(outcome.order);
                it != entries->end() && it->second.serial == outcome.serial &&
                it->second.sentAt == outcome.sentAt && it->second.serverLatestSentAt) {
                outcome.serverLatestSentAt = it->second.serverLatestSentAt;
                break;
            }
    other.erase(outcome.order);
    std::string order = outcome.order;
    kept.insert_or_assign(std::move(order), withKeptWords(std::move(outcome)));
    // One that fails is written again at the next chance (see the header).
    write();
}

void TradeUnknownOutcomes::remove(const std::string& order) {
    const bool removed = outcomes_.erase(order) != 0;
    if (nextRun_.erase(order) != 0 || removed || !saved_) write();
}

void TradeUnknownOutcomes::clear() {
    outcomes_.clear();
    nextRun_.clear();
    earlier_.clear();
    write();
}

bool TradeUnknownOutcomes::dateEntries() {
    const auto& state = ZELLogonState::shared();
    bool dated = false;
    for (auto* entries : {&outcomes_, &nextRun_})
        for (auto& [order, entry] : *entries)
            dated = date(entry, state) || dated;
    for (auto& [name, entry] : earlier_)
        dated = date(entry.outcome, state) || dated;
    return dated;
}

bool TradeUnknownOutcomes::forgetPastDays(foundation::Date now) {
    const auto serverNow = ZELLogonState::shared().serverNow();
    if (!serverNow) return false;
    const bool dated = dateEntries();
    auto past = [&](const TradeUnknownOutcome& entry) { return dayIsOver(entry, now, serverNow); };
    const bool forgotten =
        std::erase_if(nextRun_, [&](const auto& entry) { return past(entry.second); }) != 0;
    const bool earlier =
        std::erase_if(earlier_, [&](const auto& entry) { return past(entry.second.outcome); }) != 0;
    return std::erase_if(outcomes_, [&](const auto& entry) { return past(entry.second); }) != 0 ||
           forgotten || earlier || dated;
}

bool TradeUnknownOutcomes::isEarlierUnreadable() const {
    if (earlierUnreadable_) return true;
    const auto serverNow = ZELLogonState::shared().serverNow();
    const auto now = foundation::Date::now();
    return std::any_of(earlier_.begin(), earlier_.end(), [&](const auto& entry) {
        return !entry.second.readable && !dayIsOver(entry.second.outcome, now, serverNow);
    });
}

void TradeUnknownOutcomes::reopen() {
    if (outOfReach_) read();
}

void TradeUnknownOutcomes::goOnWithoutEarlier() {
    if (std::erase_if(earlier_, [](const auto& entry) { return !entry.second.readable; }) != 0) write();
    if (!earlierUnreadable_) return;
    earlierUnreadable_ = false;
    if (keepAside(path_ + kKeptAside, true)) return;
    // Still there under its first name: asked about again in a later run.
    foundation::logWarn("unknown submit outcomes: the file kept aside could not be renamed");
}

bool TradeUnknownOutcomes::keepAside(const std::string& file, bool numbered) {
    const std::string aside = path_ + kKeptAside;
    if (!numbered) {
        if (foundation::renameWithoutReplacing(file, aside)) return true;
        if (errno != EEXIST) return false;
    }
    // Never over another one: the first free number.
    for (int n = 1; n <= kMaxKeptAside; ++n) {
        const std::string name = aside + "-" + std::to_string(n);
        if (foundation::renameWithoutReplacing(file, name)) return true;
        if (errno != EEXIST) return false;
    }
    return false;
}

void TradeUnknownOutcomes::read() {
    if (path_.empty()) return;
    // Earlier versions kept a counter's answer whole: a file of theirs may
    // be larger than this one writes.
    auto sealed = foundation::readFile(path_, kMaxReadBytes);
    outOfReach_ = !sealed && foundation::isOutOfReach(path_);
    // One kept aside before, the customer not yet asked about it (the app
    // quit first).
    std::error_code ignored;
    earlierUnreadable_ = std::filesystem::exists(path_ + kKeptAside, ignored);
    // Missing, or out of reach (left as it is); one there that is larger
    // than any file of ours does not open.
    if (!sealed && (outOfReach_ || !std::filesystem::exists(path_, ignored))) return;
    auto unreadable = [this] {
        // What it held is unknown, and the counter may hold any order of
        // the account: kept aside, never taken for none nor written over.
        if (keepAside(path_, false)) {
            earlierUnreadable_ = true;
            foundation::logWarn(
                "unknown submit outcomes: the account's file does not open; it is kept aside, "
                "and the account's next submit asks first");
            return;
        }
        // In its place it is left as it is, as one out of reach: nothing
        // is written over it and no submit goes, until it can be moved.
        outOfReach_ = true;
        foundation::logWarn("unknown submit outcomes: the account's file does not open and cannot be kept "
                            "aside; it is left as it is");
    };
    if (!sealed) return unreadable();
    auto plain = ZELDecryptLocalData(*sealed);
    sealed.reset();
    const auto list = plain ? foundation::propertyListFromBytes(*plain) : std::nullopt;
    plain.reset();
    const auto* account = list ? list->find("account") : nullptr;
    const auto* entries = list ? list->find("outcomes") : nullptr;
    if (!account || account->stringValue() != account_ || !entries || !entries->isArray())
        return unreadable();
    // Every entry reads whole, or the file does not open: an entry skipped
    // would be an order the counter may hold, sent again unasked.
    std::vector<TradeUnknownOutcome> read;
    std::vector<Earlier> earlier;
    // Entries of the predecessor whose date this reading widened: the file
    // takes their new date and their mark.
    bool widened = false;
    // Entries whose words were longer than this version keeps (an earlier
    // version's): the file takes them as kept.
    bool cut = false;
    for (const auto& entry : *entries->arrayPtr()) {
        auto field = [&entry](const char* name, bool (foundation::Value::*is)() const) {
            const auto* value = entry.isDictionary() ? entry.find(name) : nullptr;
            return value && (value->*is)() ? value : nullptr;
        };
        const auto* order = field("order", &foundation::Value::isString);
        const auto* what = field("what", &foundation::Value::isString);
        const auto* checkIn = field("checkIn", &foundation::Value::isString);
        const auto* sentAt = field("sentAt", &foundation::Value::isDate);
        const auto* happened = field("happened", &foundation::Value::isString);
        const auto* answered = field("answered", &foundation::Value::isBool);
        if (!order || !what || !checkIn || !sentAt || !happened || !answered ||
            order->stringValue().empty() || !sentAt->asDate())
            return unreadable();
        // Fields of later versions: when there, of their type. An entry
        // without the latest server time is dated afresh, whatever server
        // time an earlier version gave it.
        const auto* serverSentAt = entry.isDictionary() ? entry.find("serverSentAt") : nullptr;
        const auto* serverLatestSentAt = entry.isDictionary() ? entry.find("serverLatestSentAt") : nullptr;
        const auto* takenAs = entry.isDictionary() ? entry.find("takenAs") : nullptr;
        const auto* datedWithHold = entry.isDictionary() ? entry.find(kDatedWithHold) : nullptr;
        const auto* beside = entry.isDictionary() ? entry.find(kBeside) : nullptr;
        if ((serverSentAt && !serverSentAt->asDate()) ||
            (serverLatestSentAt && !serverLatestSentAt->asDate()) ||
            (datedWithHold && !datedWithHold->isBool()))
            return unreadable();
        std::optional<TradeUnseenAnswer> unseen;
        if (beside) {
            unseen = unseenAnswerOf(*beside);
            if (!unseen) return unreadable();
        }
        if (takenAs && (!takenAs->isArray() ||
                        !std::all_of(takenAs->arrayPtr()->begin(), takenAs->arrayPtr()->end(),
                                     [](const foundation::Value& name) { return name.isString(); })))
            return unreadable();
        // Only the start of a longer text is copied: what keptWords keeps
        // of it.
        auto keptOf = [&cut](const foundation::Value& words) {
            // A text, as the fields were checked to be.
            const std::string& text = *words.stringPtr();
            if (text.size() <= kMaxWordsBytes) return text;
            cut = true;
            return keptWords(text.substr(0, kMaxWordsBytes + 1));
        };
        TradeUnknownOutcome outcome{order->stringValue(),
                                    {keptOf(*what), keptOf(*checkIn)},
                                    foundation::Date(*sentAt->asDate()),
                                    keptOf(*happened),
                                    answered->boolValue()};
        if (unseen) {
            cut = cut || unseen->what.size() > kMaxWordsBytes || unseen->happened.size() > kMaxWordsBytes;
            outcome.beside = std::move(unseen);
            outcome = withKeptWords(std::move(outcome));
        }
        if (serverLatestSentAt) {
            outcome.serverLatestSentAt = foundation::Date(*serverLatestSentAt->asDate());
            // Dated at hand-off by the predecessor: what the kit and the
            // line may hold it after that is added, once.
            if (!datedWithHold || !datedWithHold->boolValue()) {
                outcome.serverLatestSentAt = latestReachOf(*outcome.serverLatestSentAt);
                widened = true;
            }
        }
        if (foundation::text::hasPrefix(outcome.order, kOrderNaming)) {
            read.push_back(std::move(outcome));
            continue;
        }
        // Named by an earlier rule: kept until its day is over.
        Earlier kept{std::move(outcome), earlierPartsOf(order->stringValue()).has_value(), {}};
        if (takenAs)
            for (const auto& name : *takenAs->arrayPtr())
                kept.takenAs.insert(name.stringValue());
        earlier.push_back(std::move(kept));
    }
    // What this run knows of an order is newer than the file.
    for (auto& outcome : read) {
        std::string order = outcome.order;
        outcomes_.emplace(std::move(order), std::move(outcome));
    }
    for (auto& kept : earlier) {
        std::string name = kept.outcome.order;
        earlier_.emplace(std::move(name), std::move(kept));
    }
    if (forgetPastDays(foundation::Date::now()) || widened || cut) write();
}

bool TradeUnknownOutcomes::write() {
    saved_ = writeEntries();
    return saved_;
}

bool TradeUnknownOutcomes::writeEntries() {
    if (path_.empty()) return true;
    // Never kept undated when the run can date it: a later run would take
    // it for one sent before it began.
    dateEntries();
    if (outOfReach_) {
        whyNotKept_ = WhyNotWritten(path_, EACCES);
        return false;
    }
    if (outcomes_.empty() && nextRun_.empty() && earlier_.empty()) {
        std::error_code failed;
        std::filesystem::remove(path_, failed);
        if (!failed) return true;
        whyNotKept_ = WhyNotWritten(path_, failed.value());
        return false;
    }
    auto sealed = sealedEntries();
    // The oldest words make room (see the header): first each cut short,
    // then each cut away.
    for (const std::size_t most : {kLeastWordsBytes, std::size_t(0)}) {
        // Each round asks at least twice what the last did, so that texts a
        // property list keeps once take few rounds.
        std::size_t wanted = 0;
        while (sealed && sealed->size() > kMaxFileBytes) {
            const std::size_t over = sealed->size() - kMaxFileBytes;
            wanted = std::max(over + over / 8 + 64, 2 * wanted);
            if (!cutOldestWords(wanted, most)) break;
            sealed = sealedEntries();
        }
    }
    // A failed write leaves the file as it was. One past the bound is not
    // written: a version that reads no more would not open it.
    if (sealed && sealed->size() > kMaxFileBytes) {
        whyNotKept_ = kTooManyEntries;
    } else {
        errno = 0;
        if (sealed && foundation::writeFileAtomically(path_, *sealed)) return true;
        whyNotKept_ = WhyNotWritten(path_, sealed ? errno : 0);
    }
    foundation::logWarn("unknown submit outcomes: the account's file could not be written (" + whyNotKept_ +
                        ")");
    return false;
}

std::optional<std::vector<std::uint8_t>> TradeUnknownOutcomes::sealedEntries() const {
    foundation::Value::Array entries;
    auto entryOf = [](const std::string& order, const TradeUnknownOutcome& outcome) {
        auto entry = foundation::Value::dictionary({
            {"order", order},
            {"what", outcome.note.what},
            {"checkIn", outcome.note.checkIn},
            {"sentAt", foundation::Value::date(outcome.sentAt.timeIntervalSince1970())},
            {"happened", outcome.happened},
            {"answered", outcome.answered},
        });
        if (outcome.serverLatestSentAt) {
            const auto latest = foundation::Value::date(outcome.serverLatestSentAt->timeIntervalSince1970());
            entry["serverLatestSentAt"] = latest;
            // Every date of the run has the hold in it: it is never widened
            // again.
            entry[kDatedWithHold] = true;
            // What earlier versions read: a later time asks longer, never
            // forgets too early.
            entry["serverSentAt"] = latest;
        }
        if (const auto& beside = outcome.beside)
            entry[kBeside] = foundation::Value::dictionary({
                {"what", beside->what},
                {"sentAt", foundation::Value::date(beside->sentAt.timeIntervalSince1970())},
                {"happened", beside->happened},
            });
        return entry;
    };
    // By order; the run's entry of an order stands for it over the one
    // kept for a later run.
    std::map<std::string_view, const TradeUnknownOutcome*> kept;
    for (const Entries* map : {&outcomes_, &nextRun_})
        for (const auto& [order, outcome] : *map)
            kept.emplace(order, &outcome);
    for (const auto& [order, outcome] : kept)
        entries.push_back(entryOf(std::string(order), *outcome));
    for (const auto& [name, earlier] : earlier_) {
        auto entry = entryOf(name, earlier.outcome);
        if (!earlier.takenAs.empty())
            entry["takenAs"] = foundation::Value::Array(earlier.takenAs.begin(), earlier.takenAs.end());
        entries.push_back(std::move(entry));
    }
    const auto plain = foundation::propertyListToBytes(
        foundation::Value::dictionary({{"account", account_}, {"outcomes", std::move(entries)}}),
        foundation::PlistFormat::Binary);
    return plain ? ZELEncryptLocalData(*plain) : std::nullopt;
}

bool TradeUnknownOutcomes::cutOldestWords(std::size_t wanted, std::size_t most) {
    std::vector<TradeUnknownOutcome*> entries;
    for (Entries* map : {&outcomes_, &nextRun_})
        for (auto& [order, outcome] : *map)
            entries.push_back(&outcome);
    for (auto& [name, earlier] : earlier_)
        entries.push_back(&earlier.outcome);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TradeUnknownOutcome* a, const TradeUnknownOutcome* b) { return a->sentAt < b->sentAt; });
    std::size_t saved = 0;
    bool any = false;
    for (TradeUnknownOutcome* entry : entries) {
        if (saved >= wanted) break;
        for (std::string* words : wordsOf(*entry)) {
            std::string shorter = cutWords(*words, most);
            // A cut that a property list would keep no shorter (ASCII
            // that the cut's "…" turns into UTF-16) is left.
            const std::size_t before = listBytes(*words), after = listBytes(shorter);
            if (after >= before) continue;
            saved += before - after;
            *words = std::move(shorter);
            any = true;
        }
    }
    return any;
}
