#pragma once

#include "kit/ZELConnection.h"
#include "kit/ZELNetMessage.h"
#include "kit/ZELRequestObserver.h"
#include "quote/ZELBaseRequest.h"
#include "quote/ZELLogonState.h"
#include "quote/ZELMenuTree.h"
#include "quote/ZELRequestsConfig.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// An entry of the stock detail page's intraday cache; the page defines what
// it holds. The quote service only keeps the list.
class ZELStockDataEntry {
public:
    virtual ~ZELStockDataEntry() = default;
};

// The quote, news and configuration service. A screen hands it a request
// object; the service queues it, sends it through the network under the
// request's identifier key, reads the reply into the request's result object
// and calls the screen's `responds`. It also fronts the log-on state and the
// server's menu tree.
//
// Everything runs on the main run loop.
class ZELManager : public ZELRequestObserver {
public:
    static ZELManager& sharedZELManager();

    // Queues the request and sends it, unless the connection has not come up
    // yet during start-up: then the request is dropped without a callback.
    // A request whose text cannot be built is answered on the next loop turn
    // with a failure carrying kUnbuiltRequestText.
    void SendRequest(std::shared_ptr<ZELBaseRequest> request);
    static constexpr const char* kUnbuiltRequestText = "请求无法发送";

    // The answer wait: the kit drops a query unanswered for its time-out at
    // its next sweep and tells nobody; a reply without record sets leaves
    // its request queued for good. A request still queued kGiveUpSeconds
    // after its observer began to wait for it (waitingSince) is given up:
    // withdrawn as by removeObserver, and its observer told with a failure
    // carrying kGivenUpText; a write (writtenOnce) is told instead that its
    // outcome is unknown (code 4), since it may have been handled. The
    // extra second lets a screen's own wait of kAnswerSeconds (the kit's
    // time-out and its sweep) act first.
    //
    // The wait is the customer's: a question about a subject (a request
    // that carries one) that its observer asks again while the earlier
    // asking of it is unanswered, still queued or withdrawn to be asked
    // again (withdrawToAskAgain), keeps the time that asking began to wait.
    // So a line that is dropped and made again, and each time asked again,
    // does not put the words off. An answer or a failure told for it ends
    // the wait; the next asking begins a new one.
    static constexpr double kAnswerSeconds = ZELConnection::kRequestTimeout + ZELConnection::kTimeoutCheckInterval;
    static constexpr double kGiveUpSeconds = kAnswerSeconds + 1;
    static constexpr const char* kGivenUpText = ZELErrorTextTimeout;
    // Forgets every queued request of this observer, and its waits (the
    // screen goes); no callback follows. The network may still hold them: a
    // withdrawn request is kept out of sight until its reply, its failure or
    // kWithdrawnLifetime seconds have passed, so that no new request takes
    // its address, and thereby its identifier key, while a late reply can
    // still arrive under that key.
    void removeObserver(const ZELQuoteObserver* observer);
    // The same, for an observer about to ask its questions again (the line
    // was made again): its waits go on, and the questions asked again keep
    // them.
    void withdrawToAskAgain(const ZELQuoteObserver* observer);
    static constexpr double kWithdrawnLifetime = 120.0;
    std::size_t withdrawnCount() const { return withdrawn_.size(); }

    // --- what the network asks of its observer -----------------------------
    std::optional<std::string> requestStringForIndentifier(const std::string& identifier) override;
    std::optional<bool> requestEcryptForIndentifier(const std::string& identifier) override;
    std::optional<bool> requestCompressForIndentifier(const std::string& identifier) override;
    void respondWithError(const ZELError& error, const std::string& identifier) override;
    bool respondWithRecordSetForIndentifierWithData(const RecordSets& recordSets,
                                                    const std::string& identifier,
                                                    const std::vector<std::uint8_t>& data) override;

    // --- state --------------------------------------------------------------
    bool bconnected() const { return bconnected_; }
    void setBconnected(bool connected) { bconnected_ = connected; }

    // The requests sent and not yet answered, oldest first.
    const std::deque<std::shared_ptr<ZELBaseRequest>>& requestQueue() const { return requestQueue_; }

    // The intraday cache of the stock detail page (never read here).
    std::vector<std::shared_ptr<ZELStockDataEntry>>& stockDataArray() { return stockDataArray_; }

#define ZEL_MANAGER_TEXT(name, setter)                                                                       \
    const std::optional<std::string>& name() const {                                                         \
        return ZELLogonState::shared().name;                                                                 \
    }                                                                                                        \
    void setter(std::optional<std::string> value) {                                                          \
        ZELLogonState::shared().name = std::move(value);                                                     \
    }
    ZEL_MANAGER_TEXT(utid, setUtid)
    ZEL_MANAGER_TEXT(session, setSession)
    ZEL_MANAGER_TEXT(soft_version, setSoft_version)
    ZEL_MANAGER_TEXT(upgrade_info, setUpgrade_info)
    ZEL_MANAGER_TEXT(upgrade_url, setUpgrade_url)
    ZEL_MANAGER_TEXT(config_id, setConfig_id)
    ZEL_MANAGER_TEXT(config_version, setConfig_version)
    ZEL_MANAGER_TEXT(MSP, setMSP)
    ZEL_MANAGER_TEXT(PROVID, setPROVID)
    ZEL_MANAGER_TEXT(servurl, setServurl)
    ZEL_MANAGER_TEXT(reginfo, setReginfo)
    ZEL_MANAGER_TEXT(popmsg, setPopmsg)
    ZEL_MANAGER_TEXT(refresh, setRefresh)
    ZEL_MANAGER_TEXT(phoneNum, setPhoneNum)
    ZEL_MANAGER_TEXT(servdate, setServdate)
    ZEL_MANAGER_TEXT(servtime, setServtime)
    ZEL_MANAGER_TEXT(opentime, setOpentime)
    ZEL_MANAGER_TEXT(logonTime, setLogonTime)
    ZEL_MANAGER_TEXT(lockTime, setLockTime)
    ZEL_MANAGER_TEXT(lockDesc, setLockDesc)
    ZEL_MANAGER_TEXT(inviteText, setInviteText)
#undef ZEL_MANAGER_TEXT

#define ZEL_MANAGER_LIST(name, setter, type)                                                                 \
    const std::optional<type>& name() const {                                                                \
        return ZELMenuTree::shared().name;                                                                   \
    }                                                                                                        \
    void setter(std::optional<type> value) {                                                                 \
        ZELMenuTree::shared().name = std::move(value);                                                       \
    }
    ZEL_MANAGER_LIST(menuAllArray, setMenuAllArray, ZELMenuList)
    ZEL_MANAGER_LIST(menuArray, setMenuArray, ZELMenuList)
    ZEL_MANAGER_LIST(zdMenuArray, setZdMenuArray, ZELMenuList)
    ZEL_MANAGER_LIST(zdjbmMenuArray, setZdjbmMenuArray, ZELMenuList)
    ZEL_MANAGER_LIST(zdjsmMenuArray, setZdjsmMenuArray, ZELMenuList)
    ZEL_MANAGER_LIST(zdjgMenuArray, setZdjgMenuArray, ZELMenuList)
    ZEL_MANAGER_LIST(gsi_price_Array, setGsi_price_Array, std::vector<std::string>)
    ZEL_MANAGER_LIST(cex_price_Array, setCex_price_Array, std::vector<std::string>)
    ZEL_MANAGER_LIST(collist_Array, setCollist_Array, ZELMenuList)
    ZEL_MANAGER_LIST(noLink_Array, setNoLink_Array, ZELMenuList)
    ZEL_MANAGER_LIST(paramArray, setParamArray, std::vector<ZELParamInfo>)
#undef ZEL_MANAGER_LIST

    // --- log-on state and menu tree -----------------------------------------
    bool loadLogonMenuData();
    void saveLogonMenuData(const std::vector<std::uint8_t>& body);
    void checkIds(std::int32_t menuId, const std::string& link);
    bool is_collist(std::int32_t menuId) const;
    bool is_noLink(std::int32_t menuId) const;
    bool is_gsi_or_cex(std::int32_t menuId) const;
    std::optional<std::string> GetDecryptPhoneNum() const;
    void saveConfigure();

    // --- wiring ---------------------------------------------------------------
    // How a request reaches the network: observer, identifier key, resend
    // count. The network front by default; a test puts a stand-in here.
    using Sender = std::function<void(ZELRequestObserver& observer, const std::string& identifier,
                                      std::uint32_t tryTimes)>;
    void setSender(Sender sender) {
        sender_ = std::move(sender);
    }
    // Hands on now what the network has received and not yet handled: the
    // answer wait calls it before it gives anything up. The network front
    // by default; a test puts a stand-in here.
    using Reader = std::function<void()>;
    void setReader(Reader reader) { reader_ = std::move(reader); }
    // The user key, the session-key seal and the device names that the
    // registration and log-on texts carry. The kit's and the device's by
    // default.
    using DeviceTextsSource = std::function<ZELDeviceTexts()>;
    void setDeviceTextsSource(DeviceTextsSource source) {
        deviceTexts_ = std::move(source);
    }
    // Back to a new manager's state and wiring (tests): empty queue, not
    // connected, the terminal identity read again from the store, the
    // log-on hooks pointed at the kit again.
    void resetForTesting();

private:
    ZELManager();
    void resetState();

    std::shared_ptr<ZELBaseRequest> newestQueued(const std::string& identifier) const;
    std::shared_ptr<ZELBaseRequest> oldestQueued(const std::string& identifier) const;
    // Hands the request its response, calls its observer and dequeues it.
    void deliver(const std::shared_ptr<ZELBaseRequest>& request, std::shared_ptr<ZELBaseResponse> response);
    // Lets go of a withdrawn request whose reply or failure came, and of
    // those withdrawn long ago.
    void releaseWithdrawn(const std::string& identifier);
    void withdraw(const std::shared_ptr<ZELBaseRequest>& request, double now);
    void withdrawAll(const ZELQuoteObserver* observer);
    // Gives up the requests queued past the answer wait; then waits for the
    // next one to come due.
    void giveUpOverdue();
    void scheduleGiveUp();
    // When the observer began to wait for the request's subject: the time of
    // a wait still open for it, else now (a new wait).
    double waitFor(const ZELBaseRequest& request, double now);
    // The request's question is answered or given up: its wait ends.
    void endWaitFor(const ZELBaseRequest& request);
    // Forgets the waits past their answer wait that no queued request keeps.
    void forgetOverWaits(double now);
    std::optional<std::string> textOf(ZELBaseRequest& request) const;

    bool bconnected_ = false;
    std::deque<std::shared_ptr<ZELBaseRequest>> requestQueue_;
    std::vector<std::shared_ptr<ZELStockDataEntry>> stockDataArray_;
    struct Withdrawn {
        std::shared_ptr<ZELBaseRequest> request;
        double since;
    };
    std::vector<Withdrawn> withdrawn_;
    // The open waits: for a subject of an observer, since when.
    struct Wait {
        const ZELQuoteObserver* observer;
        std::string subject;
        double since;
    };
    std::vector<Wait> waits_;
    Sender sender_;
    Reader reader_;
    DeviceTextsSource deviceTexts_;
};
