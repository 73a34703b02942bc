#include "quote/ZELManager.h"

#include "device/DeviceInfo.h"
#include "foundation/DelayedCall.h"
#include "foundation/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "kit/ZELRequestFunctions.h"
#include "kit/ZELSessionKey.h"
#include "quote/ZELAnswerReader.h"
#include "quote/ZELLogonAnswers.h"
#include "quote/ZELManagerNetwork.h"
#include "quote/ZELShellBridge.h"

#include <algorithm>
#include <mutex>

namespace {

ZELDeviceTexts kitDeviceTexts() {
    ZELDeviceTexts texts;
    // A missing key file leaves the user key unprintable, as an absent text.
    texts.userKey = ZELUserKey().value_or("(null)");
    texts.seal = [](const std::string& text) { return ZELEncryptWithSessionKey(text).value_or(""); };
    const auto& device = device::DeviceInfo::current();
    texts.model = device.model();
    texts.systemVersion = device.systemVersion();
    return texts;
}

constexpr const char* kGiveUpAction = "giveUpOverdue";

} // namespace

ZELManager& ZELManager::sharedZELManager() {
    static std::mutex lock;
    static ZELManager* manager = nullptr;
    std::lock_guard guard(lock);
    if (!manager) manager = new ZELManager(); // lives for the process
    return *manager;
}

ZELManager::ZELManager() {
    resetState();
    ZELInstallLogonHooks(false);
}

void ZELManager::resetForTesting() {
    resetState();
    ZELInstallLogonHooks(true);
}

void ZELManager::resetState() {
    foundation::cancelPreviousPerformRequests(this, "answerUnbuilt");
    foundation::cancelPreviousPerformRequests(this, kGiveUpAction);
    bconnected_ = false;
    requestQueue_.clear();
    withdrawn_.clear();
    waits_.clear();
    stockDataArray_.clear();
    stockDataArray_.reserve(20);
    ZELLogonState::shared().utid = foundation::UserDefaults::standard().stringForKey("zel_utid");
    sender_ = ZELNetworkSender();
    reader_ = ZELNetworkReader();
    deviceTexts_ = kitDeviceTexts;
}

void ZELManager::SendRequest(std::shared_ptr<ZELBaseRequest> request) {
    if (!request || !bconnected_) return;
    const double now = foundation::RunLoop::main().now();
    request->askedAt = now;
    request->askedCountingSleep = foundation::RunLoop::main().nowCountingSleep();
    request->waitingSince = waitFor(*request, now);
    requestQueue_.push_back(request);
    // A question asked again may come due before the requests ahead of it.
    scheduleGiveUp();
    // A request whose text cannot be built would never be sent nor
    // answered: its observer hears of the failure on the next loop turn
    // (unless it withdraws the request first).
    const auto text = textOf(*request);
    request->writtenOnce = text && !text->empty() && ZELRequestIsWrittenOnce(*text);
    if (!text || text->empty()) {
        std::weak_ptr<ZELBaseRequest> weak = request;
        foundation::performAfterDelay(this, "answerUnbuilt", 0, [this, weak] {
            auto queued = weak.lock();
            if (!queued || std::find(requestQueue_.begin(), requestQueue_.end(), queued) == requestQueue_.end())
                return;
            deliver(queued, ZELBaseResponse::failure(kUnbuiltRequestText));
        });
        return;
    }
    // The network asks for the text at once; with none, nothing is sent and
    // the request waits in the queue for its observer to withdraw it.
    if (sender_) sender_(*this, request->idkey, request->time);
}

void ZELManager::removeObserver(const ZELQuoteObserver* observer) {
    withdrawAll(observer);
    std::erase_if(waits_, [&](const Wait& wait) { return wait.observer == observer; });
}

void ZELManager::withdrawToAskAgain(const ZELQuoteObserver* observer) {
    withdrawAll(observer);
}

void ZELManager::withdrawAll(const ZELQuoteObserver* observer) {
    releaseWithdrawn({});
    const double now = foundation::RunLoop::main().now();
    std::erase_if(requestQueue_, [&](const auto& request) {
        if (request->observer != observer) return false;
        withdrawn_.push_back({request, now});
        return true;
    });
}

double ZELManager::waitFor(const ZELBaseRequest& request, double now) {
    if (!request.subject) return now;
    forgetOverWaits(now);
    for (const Wait& wait : waits_)
        if (wait.observer == request.observer && wait.subject == *request.subject) return wait.since;
    waits_.push_back({request.observer, *request.subject, now});
    return now;
}

void ZELManager::endWaitFor(const ZELBaseRequest& request) {
    if (!request.subject) return;
    const auto same = [&](const ZELBaseRequest& other) {
        return other.observer == request.observer && other.subject == request.subject;
    };
    std::erase_if(waits_, [&](const Wait& wait) {
        return wait.observer == request.observer && wait.subject == *request.subject;
    });
    // Another asking of the same question still queued waits from its own
    // asking on.
    for (const auto& queued : requestQueue_)
        if (queued.get() != &request && same(*queued)) queued->waitingSince = queued->askedAt;
}

void ZELManager::forgetOverWaits(double now) {
    std::erase_if(waits_, [&](const Wait& wait) {
        if (wait.since + kGiveUpSeconds > now) return false;
        return std::none_of(requestQueue_.begin(), requestQueue_.end(), [&](const auto& request) {
            return request->observer == wait.observer && request->subject == wait.subject;
        });
    });
}

void ZELManager::withdraw(const std::shared_ptr<ZELBaseRequest>& request, double now) {
    const auto before = requestQueue_.size();
    std::erase(requestQueue_, request);
    if (requestQueue_.size() != before) withdrawn_.push_back({request, now});
}

void ZELManager::scheduleGiveUp() {
    foundation::cancelPreviousPerformRequests(this, kGiveUpAction);
    if (requestQueue_.empty()) return;
    // Not the queue's first: a question asked again keeps the wait it
    // began with, behind requests asked before it.
    double first = requestQueue_.front()->waitingSince;
    for (const auto& request : requestQueue_)
        first = std::min(first, request->waitingSince);
    const double delay = std::max(0.0, first + kGiveUpSeconds - foundation::RunLoop::main().now());
    foundation::performAfterDelay(this, kGiveUpAction, delay, [this] { giveUpOverdue(); });
}

void ZELManager::giveUpOverdue() {
    // An answer the line already holds is taken first, never told as
    // missing.
    if (reader_) reader_();
    releaseWithdrawn({});
    const double now = foundation::RunLoop::main().now();
    // Due at waitingSince + kGiveUpSeconds; the sweep was set for the first
    // of those times, which the clock reads back give or take a rounding.
    const auto due = [&](const ZELBaseRequest& request) {
        return request.waitingSince + kGiveUpSeconds <= now + 1e-6;
    };
    std::vector<std::shared_ptr<ZELBaseRequest>> overdue;
    for (const auto& request : requestQueue_)
        if (due(*request)) overdue.push_back(request);
    for (const auto& request : overdue) {
        // An earlier observer's callback may have withdrawn it meanwhile, or
        // answered its question (it then waits from its own asking on).
        if (std::find(requestQueue_.begin(), requestQueue_.end(), request) == requestQueue_.end() ||
            !due(*request))
            continue;
        // Withdrawn first: a reply that still comes under its key is dropped.
        withdraw(request, now);
        endWaitFor(*request);
        // A write may have been handled: what became of it is unknown.
        request->response = request->writtenOnce
                                 ? ZELBaseResponse::failure(ZELErrorTextNoReply, ZELErrorCodeOutcomeUnknown)
                                 : ZELBaseResponse::failure(kGivenUpText);
        if (request->observer) request->observer->responds(*request);
    }
    forgetOverWaits(now);
    scheduleGiveUp();
}

void ZELManager::releaseWithdrawn(const std::string& identifier) {
    const double oldest = foundation::RunLoop::main().now() - kWithdrawnLifetime;
    std::erase_if(withdrawn_, [&](const Withdrawn& w) {
        return w.since < oldest || (!identifier.empty() && w.request->idkey == identifier);
    });
}

std::shared_ptr<ZELBaseRequest> ZELManager::newestQueued(const std::string& identifier) const {
    for (auto it = requestQueue_.rbegin(); it != requestQueue_.rend(); ++it)
        if ((*it)->idkey == identifier) return *it;
    return nullptr;
}

std::shared_ptr<ZELBaseRequest> ZELManager::oldestQueued(const std::string& identifier) const {
    for (const auto& request : requestQueue_)
        if (request->idkey == identifier) return request;
    return nullptr;
}

std::optional<std::string> ZELManager::requestStringForIndentifier(const std::string& identifier) {
    auto request = newestQueued(identifier);
    return request ? textOf(*request) : std::nullopt;
}

std::optional<std::string> ZELManager::textOf(ZELBaseRequest& request) const {
    const auto& state = ZELLogonState::shared();
    const auto& shell = ZELShellBridge::shared();
    auto device = [&] { return deviceTexts_ ? deviceTexts_() : ZELDeviceTexts{}; };
    if (dynamic_cast<ZELRequest_Register*>(&request))
        return ZELRegisterText(device(), shell.currentHardwareId());
    if (dynamic_cast<ZELRequest_RegBackground*>(&request))
        return ZELRegBackgroundText(device(), shell.currentUserName(), shell.currentHardwareId());
    if (dynamic_cast<ZELRequest_LogonServer*>(&request))
        return ZELLogonServerText(device(), state.utid, state.inviteText);
    if (dynamic_cast<ZELRequest_LogonMenu*>(&request))
        return ZELLogonMenuText(state.config_id, state.config_version);
    return ZELCompletedRequestText(request);
}

std::optional<bool> ZELManager::requestEcryptForIndentifier(const std::string& identifier) {
    return ZELRequestIsEncrypted(identifier);
}

std::optional<bool> ZELManager::requestCompressForIndentifier(const std::string& identifier) {
    return !foundation::UserDefaults::standard().boolForKey("ZELCompressIsNotOn");
}

void ZELManager::respondWithError(const ZELError& error, const std::string& identifier) {
    auto request = oldestQueued(identifier);
    if (!request) return releaseWithdrawn(identifier);
    deliver(request, ZELBaseResponse::failure(error.message, error.code));
}

bool ZELManager::respondWithRecordSetForIndentifierWithData(const RecordSets& recordSets,
                                                            const std::string& identifier,
                                                            const std::vector<std::uint8_t>& data) {
    auto request = oldestQueued(identifier);
    // A reply for a withdrawn request is dropped; one without any record set
    // leaves its request waiting.
    if (!request) {
        releaseWithdrawn(identifier);
        return true;
    }
    if (!recordSets || recordSets->empty()) return true;
    deliver(request, ZELReadAnswer(*request, *recordSets, data));
    return true;
}

void ZELManager::deliver(const std::shared_ptr<ZELBaseRequest>& request,
                         std::shared_ptr<ZELBaseResponse> response) {
    request->response = std::move(response);
    // Answered: the next asking of its question begins a new wait.
    endWaitFor(*request);
    // The observer may send or withdraw requests from inside its callback;
    // `request` keeps this one alive until it is dequeued below.
    if (request->observer) request->observer->responds(*request);
    std::erase_if(requestQueue_, [&](const auto& queued) { return queued == request; });
}

bool ZELManager::loadLogonMenuData() {
    return ::loadLogonMenuData();
}

void ZELManager::saveLogonMenuData(const std::vector<std::uint8_t>& body) {
    ::saveLogonMenuData(body);
}

void ZELManager::checkIds(std::int32_t menuId, const std::string& link) {
    ZELMenuTree::shared().checkIds(menuId, link);
}

bool ZELManager::is_collist(std::int32_t menuId) const {
    return ZELMenuTree::shared().is_collist(menuId);
}

bool ZELManager::is_noLink(std::int32_t menuId) const {
    return ZELMenuTree::shared().is_noLink(menuId);
}

bool ZELManager::is_gsi_or_cex(std::int32_t menuId) const {
    return ZELMenuTree::shared().is_gsi_or_cex(menuId);
}

std::optional<std::string> ZELManager::GetDecryptPhoneNum() const {
    return ::GetDecryptPhoneNum();
}

void ZELManager::saveConfigure() {
    ::saveConfigure();
}
