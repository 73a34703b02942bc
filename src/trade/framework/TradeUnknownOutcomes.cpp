#include "trade/framework/TradeUnknownOutcomes.h"

#include "kit/ZELRequestFunctions.h"

#include "foundation/AppHome.h"
#include "foundation/Log.h"
#include "foundation/Md5.h"
#include "foundation/PropertyList.h"
#include "foundation/Text.h"
#include "kit/ZELLocalCrypt.h"

#include <cerrno>
#include <filesystem>
#include <utility>
#include <vector>

namespace {

// The folder of the accounts' files, in Documents.
constexpr const char* kFolder = "UnknownOutcomes";
// Far above what a day of submits leaves; a larger file is no file of ours.
constexpr std::size_t kMaxFileBytes = 1u << 20;
// Beside an account's file, the name of one that did not open, kept aside
// until the customer goes on without it; then it takes a number ("-1"...).
constexpr const char* kKeptAside = ".unreadable";
// Files kept aside of one account, at most: beyond, the next one stays in
// place (out of reach).
constexpr int kMaxKeptAside = 100;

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

// Why the file could not be written, in the customer's words, from what
// stands at its place and the error the write met (0: none known).
std::string whyNotWritten(const std::string& path, int error) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    const fs::path file(path);
    const fs::path folder = file.parent_path();
    if (error == ENOTDIR || error == EISDIR || fs::is_directory(file, ignored) ||
        (fs::exists(folder, ignored) && !fs::is_directory(folder, ignored)))
        return "存放位置被占用";
    if (error == ENOSPC || error == EDQUOT) return "存储空间已满";
    // The nearest folder that is there tells how much room is left.
    fs::path there = folder;
    while (!there.empty() && !fs::exists(there, ignored) && there != there.parent_path())
        there = there.parent_path();
    std::error_code failed;
    if (const auto room = fs::space(there, failed); !failed && room.available == 0) return "存储空间已满";
    if (error == EACCES || error == EPERM || error == EROFS) return "没有读写权限";
    return "写入失败";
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
        std::string value = it == firsts.end() ? std::string() : foundation::text::trim(it->second, " \t");
        if (value.empty()) value = pair.fallback;
        return pair.number ? asNumber(value) : value;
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
        std::string value = valueOf(pair);
        if (std::string_view(pair.name) == "bsflag") value = bsflag = businessOf(value);
        if (value != pair.fallback) add(pair.name, value);
    }
    if (priceNamesTheThing(function, bsflag)) {
        for (const char* name : {"price", "orderprice"}) {
            const std::string value = valueOf(OrderPair{name, "", true});
            if (!value.empty()) add(name, value);
        }
    }
    if (!thing.empty()) order += "|" + std::string(thing);
    return order;
}

std::string TradeUnknownOutcomes::tradingDay(foundation::Date at) {
    static const foundation::DateFormatter day("yyyyMMdd", foundation::TimeZone::gmtPlus8());
    return day.stringFromDate(at);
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
    auto it = outcomes_.find(order);
    if (it == outcomes_.end()) return nullptr;
    if (tradingDay(it->second.sentAt) < tradingDay(now)) {
        // Its trading day is over: the day's orders are settled, and so are
        // those kept for a later run.
        forgetPastDays(now);
        write();
        return nullptr;
    }
    // Of today, or of a day still to come (sent while the phone's clock ran
    // ahead): the counter may hold it.
    return &it->second;
}

bool TradeUnknownOutcomes::add(TradeUnknownOutcome outcome) {
    // A file out of reach may have come back since it was read: its entries
    // join the run's before anything is written over it.
    reopen();
    const auto before = outcomes_;
    // Entries of days gone by go as the next one comes.
    forgetPastDays(foundation::Date::now());
    const auto beforeNextRun = nextRun_;
    nextRun_.erase(outcome.order);
    std::string order = outcome.order;
    outcomes_.insert_or_assign(std::move(order), std::move(outcome));
    if (write()) return true;
    outcomes_ = before;
    nextRun_ = beforeNextRun;
    return false;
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
    other.erase(outcome.order);
    std::string order = outcome.order;
    kept.insert_or_assign(std::move(order), std::move(outcome));
    write();
}

void TradeUnknownOutcomes::remove(const std::string& order) {
    const bool removed = outcomes_.erase(order) != 0;
    if (nextRun_.erase(order) != 0 || removed) write();
}

void TradeUnknownOutcomes::clear() {
    outcomes_.clear();
    nextRun_.clear();
    write();
}

bool TradeUnknownOutcomes::forgetPastDays(foundation::Date now) {
    // Only days before today's: an entry dated later was sent while the
    // phone's clock ran ahead, and its day has not come yet.
    const std::string today = tradingDay(now);
    auto past = [&](const auto& entry) { return tradingDay(entry.second.sentAt) < today; };
    const bool forgotten = std::erase_if(nextRun_, past) != 0;
    return std::erase_if(outcomes_, past) != 0 || forgotten;
}

void TradeUnknownOutcomes::reopen() {
    if (outOfReach_) read();
}

void TradeUnknownOutcomes::goOnWithoutEarlier() {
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
    const auto sealed = foundation::readFile(path_, kMaxFileBytes);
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
    const auto plain = ZELDecryptLocalData(*sealed);
    const auto list = plain ? foundation::propertyListFromBytes(*plain) : std::nullopt;
    const auto* account = list ? list->find("account") : nullptr;
    const auto* entries = list ? list->find("outcomes") : nullptr;
    if (!account || account->stringValue() != account_ || !entries || !entries->isArray())
        return unreadable();
    // Every entry reads whole, or the file does not open: an entry skipped
    // would be an order the counter may hold, sent again unasked.
    std::vector<TradeUnknownOutcome> read;
    bool dropped = false;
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
        // Named by an earlier rule, it would never meet an order named now.
        if (!foundation::text::hasPrefix(order->stringValue(), kOrderNaming)) {
            dropped = true;
            continue;
        }
        read.push_back({order->stringValue(),
                        {what->stringValue(), checkIn->stringValue()},
                        foundation::Date(*sentAt->asDate()),
                        happened->stringValue(),
                        answered->boolValue()});
    }
    for (auto& outcome : read) {
        // What this run knows of the order is newer than the file.
        std::string order = outcome.order;
        outcomes_.emplace(std::move(order), std::move(outcome));
    }
    if (forgetPastDays(foundation::Date::now()) || dropped) write();
}

bool TradeUnknownOutcomes::write() {
    if (path_.empty()) return true;
    if (outOfReach_) {
        whyNotKept_ = whyNotWritten(path_, EACCES);
        return false;
    }
    if (outcomes_.empty() && nextRun_.empty()) {
        std::error_code failed;
        std::filesystem::remove(path_, failed);
        if (!failed) return true;
        whyNotKept_ = whyNotWritten(path_, failed.value());
        return false;
    }
    foundation::Value::Array entries;
    auto kept = outcomes_;
    kept.insert(nextRun_.begin(), nextRun_.end());
    for (const auto& [order, outcome] : kept) {
        entries.push_back(foundation::Value::dictionary({
            {"order", order},
            {"what", outcome.note.what},
            {"checkIn", outcome.note.checkIn},
            {"sentAt", foundation::Value::date(outcome.sentAt.timeIntervalSince1970())},
            {"happened", outcome.happened},
            {"answered", outcome.answered},
        }));
    }
    const auto plain = foundation::propertyListToBytes(
        foundation::Value::dictionary({{"account", account_}, {"outcomes", std::move(entries)}}),
        foundation::PlistFormat::Binary);
    const auto sealed = plain ? ZELEncryptLocalData(*plain) : std::nullopt;
    // A failed write leaves the file as it was.
    errno = 0;
    if (sealed && foundation::writeFileAtomically(path_, *sealed)) return true;
    whyNotKept_ = whyNotWritten(path_, sealed ? errno : 0);
    foundation::logWarn("unknown submit outcomes: the account's file could not be written (" + whyNotKept_ +
                        ")");
    return false;
}
