/*
 * Holds the trade session in one shared object built around the session string. Fund account,
 * branch and login type are read from its key=value pieces, and together they name the account
 * whose entry in the unknown-outcome map is used. Login stores the string and then reopens that
 * entry; logout empties the session but leaves the entries of named accounts. The static functions
 * at the end stay clear of the session: they turn codes and prices into texts, colours and order
 * type lists, or read and write the lock minutes in the user defaults.
 */
#include "trade/framework/TradeDataBase.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "kit/ZELTCRS.h"
#include "shell/MyColor.h"
#include "shell/kpBaseController.h"
#include "trade/framework/TradeSubmitKeeper.h"
#include "trade/framework/TradeValueText.h"

TradeDataBase& TradeDataBase::sharedInstance() {
    // Made on first use (thread-safe by the language) and never freed.
    static TradeDataBase* store = new TradeDataBase();
    return *store;
}

// The observer holds a bare this and is not removed here. That works because the only instance is
// the one sharedInstance makes, which is never freed.
TradeDataBase::TradeDataBase() {
    // The app may be ended in the background without a word: what it knows
    // of the submits is in the home first.
    foundation::NotificationCenter::defaultCenter().addObserver(
        this, QuorvelApplicationDidEnterBackground, nullptr,
        [this](const foundation::Notification&) { saveUnknownOutcomes(); });
}

void TradeDataBase::resetForTesting() {
    restartForTesting();
    // With an error code passed in, a folder that cannot be removed is ignored instead of
    // throwing.
    std::error_code ignored;
    std::filesystem::remove_all(TradeUnknownOutcomes::folderPath(), ignored);
}

void TradeDataBase::restartForTesting() {
    // The submits of the run that ended went with it.
    TradeSubmitKeeper::shared().resetForTesting();
    // Erases only the unnamed account's entry, so the whole map still has to be emptied below. It
    // also raises loginNumber_ and does not set it back to 0, so numbers stay unique across a
    // simulated restart.
    clearDataBase();
    unknownOutcomes_.clear();
    prompt_.clear();
    checkcode_.clear();
    singleflag_.clear();
    bullion_.clear();
}

// ---- Session set-up and teardown -------------------------------------------

void TradeDataBase::setErString(const std::optional<std::string>& session, const std::vector<AccountInfo>& accounts) {
    // Has to be stored before the reopen below, because unknownOutcomes finds the account through
    // this string. Without a new text the former string, and so the former account, stays in use.
    if (session) erString_ = *session;
    if (!accounts.empty()) account_ = accounts;
    isAvailable_ = true;
    ++loginNumber_;
    // The login before, if any, is over.
    TradeSubmitKeeper::shared().loginOver();
    // The account's unknown outcomes, as the home keeps them.
    unknownOutcomes().reopen();
}

// The reference stays valid while other accounts are added, since a map does not move its entries.
// It ends when the entry is erased: for the empty account name that is at every clearDataBase.
TradeUnknownOutcomes& TradeDataBase::unknownOutcomesOf(const std::string& account) {
    auto it = unknownOutcomes_.find(account);
    // First met in this run: read from the home (no path, memory only, for a
    // session that names no account).
    if (it == unknownOutcomes_.end())
        it = unknownOutcomes_
                 .emplace(account, TradeUnknownOutcomes(account, TradeUnknownOutcomes::pathFor(account)))
                 .first;
    return it->second;
}

void TradeDataBase::saveUnknownOutcomes() {
    for (auto& [account, outcomes] : unknownOutcomes_)
        outcomes.save();
}

void TradeDataBase::setErStringPT(const std::vector<AccountInfo>& accounts) {
    if (!accounts.empty()) accountPT_ = accounts;
}

void TradeDataBase::clearDataBase() {
    isAvailable_ = false;
    // Raised here as well as in setErString: a first login gives 1, its logout 2, the next login
    // 3. Work that noted 1 can therefore tell that its login has ended, even while nobody is
    // logged in.
    ++loginNumber_;
    TradeSubmitKeeper::shared().loginOver();
    account_.clear();
    accountPT_.clear();
    removeFundTransferAllData();
    // After this outcomeAccount answers an empty name, so unknownOutcomes no longer reaches the
    // entry of the account that logged out.
    erString_.reset();
    // The account's unknown outcomes stay for its next login; those of a
    // session that named no account go with it.
    unknownOutcomes_.erase(std::string());
    newSharesNeedShow_ = true;
}

// ---- Session-string editing -------------------------------------------------
//
// The session string is the server's list of key=value pairs. The pairs the
// client edits are found by their exact key, so that a pair whose key merely
// starts the same way ("fundidtype", "newtrdpwd") is never rewritten.

std::string TradeDataBase::getNewErStringByFundid(const std::string& fundid) const {
    if (!erString_ || erString_->empty()) return {};
    auto pieces = trade::splitPieces(*erString_);
    // An empty first piece is dropped here, whereas getErStringReplaceNewPwd keeps it.
    if (!pieces.empty() && pieces.front().empty()) pieces.erase(pieces.begin());
    for (auto& piece : pieces)
        if (trade::pieceHasKey(piece, "fundid")) piece = "fundid=" + fundid;
    return trade::joinPieces(pieces);
}

std::optional<std::string> TradeDataBase::getErStringReplaceNewPwd(const std::string& password) const {
    if (password.empty() || !erString_ || erString_->empty()) return std::nullopt;
    auto pieces = trade::splitPieces(*erString_);
    std::optional<std::string> old;
    for (const auto& piece : pieces)
        if (trade::pieceHasKey(piece, "trdpwd")) old = piece;
    // No such pair is not a failure: the caller gets the string as it was, and none is added.
    if (!old) return *erString_;
    // The last pair found decides what is replaced, and only pieces equal to it change: of
    // "trdpwd=a" and "trdpwd=b" just the second is rewritten, while two pieces "trdpwd=b" both
    // are.
    for (auto& piece : pieces)
        if (piece == *old) piece = "trdpwd=" + password;
    return trade::joinPieces(pieces);
}

void TradeDataBase::erStringReplaceNewPwd(const std::string& password) {
    if (auto replaced = getErStringReplaceNewPwd(password)) erString_ = std::move(*replaced);
}

std::optional<std::string> TradeDataBase::lastValueOf(const char* key) const {
    if (!erString_) return std::nullopt;
    // The equals sign belongs to the prefix, so "fundid" does not match "fundidtype=1". A later
    // pair overrides an earlier one: "fundid=1" and then "fundid=2" gives "2". A pair with nothing
    // after the sign gives an empty text, which is not the same as no value.
    const std::string prefix = std::string(key) + "=";
    std::optional<std::string> value;
    for (const auto& piece : trade::splitPieces(*erString_))
        if (piece.compare(0, prefix.size(), prefix) == 0) value = piece.substr(prefix.size());
    return value;
}

std::string TradeDataBase::outcomeAccount() const {
    const auto fundid = getFundidFromErString();
    // The empty name is the map key of the entry that lives in memory only and ends at logout. A
    // missing login type or branch does not lead here; it just leaves its value blank in the name,
    // as in "logintype=&orgid=12&fundid=34".
    if (!fundid || fundid->empty()) return {};
    return "logintype=" + getLoginTypeFromErString().value_or("") +
           "&orgid=" + getOrgidFromErString().value_or("") + "&fundid=" + *fundid;
}

std::optional<std::string> TradeDataBase::getFundidFromErString() const {
    return lastValueOf("fundid");
}

std::optional<std::string> TradeDataBase::getOrgidFromErString() const {
    return lastValueOf("orgid");
}

std::optional<std::string> TradeDataBase::getLoginTypeFromErString() const {
    return lastValueOf("logintype");
}

std::string TradeDataBase::getLockUrl() const {
    constexpr int kSoftName = 400;
    char orgid[32];
    // Pads the branch with zeros to at least four digits: 12 becomes 0012, while 12345 keeps all
    // five. The buffer has room for any int.
    std::snprintf(orgid, sizeof orgid, "%04d", trade::intValue(getOrgidFromErString().value_or("")));
    return "TC_MFUNCNO=500&TC_SFUNCNO=501&operway=B&soft_name=" + std::to_string(kSoftName) +
           "&inputtype=Z&orgid=" + orgid + "&inputid=" + getFundidFromErString().value_or("") +
           "&logintype=" + getLoginTypeFromErString().value_or("");
}

// ---- Bank links ---------------------------------------------------------------

void TradeDataBase::readFundTransferData(std::shared_ptr<ZELTCRS> set) {
    fundTransfer_.read(std::move(set));
}

std::optional<FundTransferInfo>
TradeDataBase::getFundTransferInfoByBankcode(const std::optional<std::string>& bankcode,
                                             const std::optional<std::string>& moneytype,
                                             const std::optional<std::string>& banktrantype,
                                             const std::optional<std::string>& fundid) const {
    // One missing part gives nothing without a search; an empty text counts as present and is
    // searched for.
    if (!bankcode || !moneytype || !banktrantype || !fundid) return std::nullopt;
    return fundTransfer_.find(*bankcode, *moneytype, *banktrantype, *fundid);
}

// ---- Class-level tables -------------------------------------------------------

std::optional<std::string> TradeDataBase::getMoneyName(const std::optional<std::string>& moneytype) {
    // Nothing is answered only for a missing code; a code whose value is not 0, 1 or 2 gives an
    // empty text.
    if (!moneytype) return std::nullopt;
    switch (trade::intValue(*moneytype)) {
    case 0: return std::string("人民币");
    case 1: return std::string("港元");
    case 2: return std::string("美金");
    default: return std::string();
    }
}

std::optional<std::string> TradeDataBase::getBankName(const std::optional<std::string>& bankname,
                                                      const std::optional<std::string>& fundseq) {
    if (!bankname || !fundseq) return std::nullopt;
    // Sequence 0 is the main account: with "0" the name gets the suffix, with "1" it stays as it
    // is.
    return trade::intValue(*fundseq) == 0 ? *bankname + "（主）" : *bankname;
}

gfx::Color TradeDataBase::getShowPriceColor(const std::optional<std::string>& price,
                                            const std::optional<std::string>& zrsp) {
    if (!price || !zrsp) return MyColor::rgbEqual();
    // Compared as numbers because text order would be wrong: "10.00" sorts before "9.80" as text,
    // yet is the higher price and takes the rise colour.
    const double now = trade::doubleValue(*price);
    const double close = trade::doubleValue(*zrsp);
    if (now > close) return MyColor::rgbRise();
    if (now < close) return MyColor::rgbFall();
    return MyColor::rgbEqual();
}

std::int32_t TradeDataBase::getLockTimeMinites() {
    auto& store = foundation::UserDefaults::standard();
    // Tested before the key, so that a store that cannot be read is not mistaken for one without a
    // setting and given the default.
    if (store.isUnavailable()) return kDefaultLockMinutes;
    // Presence is tested apart from the value because 0 is a real setting and must not be replaced
    // by the default.
    if (!store.objectForKey(kLockTimeKey)) {
        store.setInteger(kLockTimeKey, kDefaultLockMinutes);
        store.synchronize();
        return kDefaultLockMinutes;
    }
    return std::int32_t(store.integerForKey(kLockTimeKey));
}

void TradeDataBase::setLockTimeMinites(std::int32_t minutes) {
    auto& store = foundation::UserDefaults::standard();
    store.setInteger(kLockTimeKey, minutes);
    store.synchronize();
}

std::vector<TradeOrderType> TradeDataBase::getOrderTypeDescript(std::int32_t market, std::int32_t bsType,
                                                                bool isNhg) {
    // Each row is a label and two codes. The first code recurs between markets ('B' and 'd' are in
    // both buy lists), but the second differs in every row of this function, so it alone tells
    // market, side and type apart. A new row needs a second code of its own to keep that.
    const bool buy = bsType == 0;
    if (!isNhg && market == 0) {
        if (buy)
            return {{"限价委托", 'B', '1'},           {"对方最优价格委托", 'a', '2'},
                    {"本方最优价格委托", 'b', '3'},   {"即时成交剩余撤销委托", 'c', '4'},
                    {"五档即时成交剩余撤销", 'd', '5'}, {"全额成交或撤销委托", 'e', '6'}};
        return {{"限价委托", 'S', 'B'},           {"对方最优价格委托", 'f', 'C'},
                {"本方最优价格委托", 'g', 'D'},   {"即时成交剩余撤销委托", 'h', 'E'},
                {"五档即时成交剩余撤销", 'i', 'F'}, {"全额成交或撤销委托", 'j', 'H'}};
    }
    if (!isNhg && market == 1) {
        if (buy)
            return {{"限价委托", 'B', '7'}, {"五档即时成交剩余撤销", 'd', '8'}, {"五档即时成交剩余转限", 'q', '9'}};
        return {{"限价委托", 'S', 'I'}, {"五档即时成交剩余撤销", 'i', 'J'}, {"五档即时成交剩余转限", 'r', 'K'}};
    }
    // Reached by the repo form in any market, and also by a market other than 0 and 1.
    if (buy) return {{"限价委托", 'B', 'A'}};
    return {{"限价委托", 'S', 'L'}};
}
