#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/Color.h"
#include "trade/framework/AccountInfo.h"
#include "trade/framework/FundTransferInfo.h"
#include "trade/framework/FundTransferLinks.h"
#include "trade/framework/FundTransferList.h"
#include "trade/framework/TradeNotice.h"
#include "trade/framework/TradeOrderType.h"
#include "trade/framework/TradeUnknownOutcomes.h"

class ZELTCRS;

// The one store of the trade session: the session string every trade request
// carries, the shareholder accounts, the login notices, the bank links, the
// captcha and reserved-information texts; and the class-level tables the
// trade pages share (order types, currency and bank names, price colour,
// lock minutes). Main run loop only.
//
// The session string holds the customer's trade password (its `trdpwd`
// pair): it never goes to a log, and nothing here prints it.
class TradeDataBase {
public:
    static TradeDataBase& sharedInstance();
    TradeDataBase(const TradeDataBase&) = delete;
    TradeDataBase& operator=(const TradeDataBase&) = delete;

    // ---- Session set-up and teardown
    // A text replaces the session string; a non-empty list replaces the
    // accounts; the store becomes available either way.
    void setErString(const std::optional<std::string>& session, const std::vector<AccountInfo>& accounts);
    // A non-empty list replaces the ordinary accounts of a margin login.
    void setErStringPT(const std::vector<AccountInfo>& accounts);
    void setPrompt(std::string prompt) { prompt_ = std::move(prompt); }
    void setSingleflag(std::string flag) { singleflag_ = std::move(flag); }
    void setCheckcode(std::string code) { checkcode_ = std::move(code); }
    void resetErString(std::optional<std::string> session) { erString_ = std::move(session); }
    // Back to logged out: not available, no session string, accounts and bank
    // links emptied, the new-share notice due again. Prompt, captcha,
    // singleflag and notices stay, and so do the unknown outcomes of the
    // account (see unknownOutcomes). The login is over, and so is the one a
    // new session string replaces (TradeSubmitKeeper::loginOver).
    void clearDataBase();

    // ---- Readers
    bool isAvailable() const { return isAvailable_; }
    // Which login the session is: a new number at every login and at every
    // logout, so that what was sent under one login is never taken for the
    // next one's, even of the same account.
    std::uint64_t loginNumber() const { return loginNumber_; }
    const std::optional<std::string>& erString() const { return erString_; }
    const std::string& prompt() const { return prompt_; }
    const std::string& getPrompt() const { return prompt_; }
    const std::string& checkcode() const { return checkcode_; }
    const std::string& getCheckcode() const { return checkcode_; }
    const std::string& singleflag() const { return singleflag_; }
    const std::vector<AccountInfo>& account() const { return account_; }
    const std::vector<AccountInfo>& accountPT() const { return accountPT_; }
    // Notices not shown yet (the trade menu empties the list).
    std::vector<TradeNotice>& bullion() { return bullion_; }
    // Every kept bank link, in the order they came.
    FundTransferList fundTransfer() const { return fundTransfer_.all(); }
    bool newSharesNeedShow() const { return newSharesNeedShow_; }
    void setNewSharesNeedShow(bool on) { newSharesNeedShow_ = on; }
    // The submits of the logged-in account whose outcome is unknown (every
    // page that submits the same order asks before it goes again). They stay
    // with the account, named by its login type, branch and fund account
    // (outcomeAccount), over logouts, the lock screen, new logins and
    // restarts (kept in the home, see TradeUnknownOutcomes), until their
    // trading day ends; another account has its own. A login reads the
    // account's (setErString). A session whose string names no fund account
    // keeps its own in memory until logout.
    TradeUnknownOutcomes& unknownOutcomes() { return unknownOutcomesOf(outcomeAccount()); }
    TradeUnknownOutcomes& unknownOutcomesOf(const std::string& account);
    // Writes again every account's marks file that a failed write left
    // behind its entries (TradeUnknownOutcomes::save): at the unlock, at the
    // lock's "退出", and as the app goes to the background.
    void saveUnknownOutcomes();
    // The account's name for its unknown outcomes; empty without a session
    // or when its string names no fund account.
    std::string outcomeAccount() const;

    // ---- Session-string editing
    // The session string with every `fundid` pair set to the fund account
    // (the stored string is unchanged); empty text without a session.
    std::string getNewErStringByFundid(const std::string& fundid) const;
    // The session string with its `trdpwd` pair set to the new password;
    // nothing for an empty password or without a session; an unchanged copy
    // when it has no such pair.
    std::optional<std::string> getErStringReplaceNewPwd(const std::string& password) const;
    // Stores the result of getErStringReplaceNewPwd unless it is nothing.
    void erStringReplaceNewPwd(const std::string& password);
    // The value of the last `fundid`, `orgid` or `logintype` pair, or nothing.
    std::optional<std::string> getFundidFromErString() const;
    std::optional<std::string> getOrgidFromErString() const;
    std::optional<std::string> getLoginTypeFromErString() const;
    // The lock screen's re-login text, before its password and captcha.
    std::string getLockUrl() const;

    // ---- Bank links
    // Kept as the reply's records (see FundTransferLinks); the lists below
    // are made once per reply (per currency for the accounts) and shared by
    // every copy, each entry made when it is read.
    bool isHadFundTransfer() const { return !fundTransfer_.empty(); }
    void removeFundTransferAllData() { fundTransfer_.clear(); }
    // The bank links of a bank-link reply in place of those stored: each
    // record's link, in order, unless an equal one came before. The set is
    // kept (its records are read again when a link is asked for) and is not
    // edited after.
    void readFundTransferData(std::shared_ptr<ZELTCRS> set);
    // The first entry of each currency, by the currency code's value.
    FundTransferList getShowMoneyArray() const { return fundTransfer_.currencies(); }
    // The entries of one currency, one per fund account (the first stored
    // wins), the main fund accounts first, the latest of them on top.
    FundTransferList getShowBankArrayByMoneyType(const std::string& moneytype) const {
        return fundTransfer_.accountsOf(moneytype);
    }
    std::optional<FundTransferInfo> getFundTransferInfoByBankcode(const std::optional<std::string>& bankcode,
                                                                  const std::optional<std::string>& moneytype,
                                                                  const std::optional<std::string>& banktrantype,
                                                                  const std::optional<std::string>& fundid) const;

    // ---- Class-level tables
    static std::optional<std::string> getMoneyName(const std::optional<std::string>& moneytype);
    static std::optional<std::string> getBankName(const std::optional<std::string>& bankname,
                                                  const std::optional<std::string>& fundseq);
    // Rise colour above the previous close, fall colour below, white when
    // equal or when either is missing.
    static gfx::Color getShowPriceColor(const std::optional<std::string>& price,
                                        const std::optional<std::string>& zrsp);
    static constexpr const char* kLockTimeKey = "TradeLockTimeUserDefaultsKey";
    static constexpr std::int32_t kDefaultLockMinutes = 5;
    // The stored idle-lock minutes (0: the lock is off); 5, stored, when none
    // is stored; 5 when the store is unavailable.
    static std::int32_t getLockTimeMinites();
    static void setLockTimeMinites(std::int32_t minutes);
    // The order types of a market (0 Shenzhen, 1 Shanghai) and side (0 buy,
    // any other sell); the repo form (isNhg) offers the limit order only.
    static std::vector<TradeOrderType> getOrderTypeDescript(std::int32_t market, std::int32_t bsType,
                                                            bool isNhg);

    // Tests: the state of a new store on a new device (the kept unknown
    // outcomes are removed from the home too).
    void resetForTesting();
    // Tests: the state of the store after a restart: what was in memory is
    // gone, what the home keeps stays.
    void restartForTesting();

private:
    TradeDataBase();
    std::optional<std::string> lastValueOf(const char* key) const;

    bool isAvailable_ = false;
    std::uint64_t loginNumber_ = 0;
    std::optional<std::string> erString_;
    std::string prompt_;
    std::string checkcode_;
    std::vector<AccountInfo> account_;
    std::vector<TradeNotice> bullion_;
    std::vector<AccountInfo> accountPT_;
    FundTransferLinks fundTransfer_;
    bool newSharesNeedShow_ = true;
    std::string singleflag_;
    // By outcomeAccount; the entry of "" ends at logout.
    std::map<std::string, TradeUnknownOutcomes> unknownOutcomes_;
};
