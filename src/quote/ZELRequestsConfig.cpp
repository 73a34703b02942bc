/*
 * Builds the title lists the screens show and the request texts for registration, log-on, menu
 * load and watch list upload. The titles are read from the shared menu tree through the link ids,
 * so they are empty until a menu load has filled both. ZELCompletedRequestText() is the common
 * last step: it asks a request for its text and adds the configuration pairs from the log-on
 * state. Two small tests tell by key whether a request is encrypted, and by user setting whether
 * compression is on.
 */
#include "quote/ZELRequestsConfig.h"

#include "foundation/Format.h"
#include "foundation/UserDefaults.h"
#include "quote/ZELLogonState.h"
#include "quote/ZELMenuTree.h"
#include "quote/ZELShellBridge.h"

namespace {

// Without withLink the entry has no "link" key at all, rather than an empty one.
ZELInfoDictionary titleEntry(const ZELMenuInfo& m, bool withLink) {
    ZELInfoDictionary d;
    d.set("name", m.cm_menu_name);
    d.set("id", std::to_string(m.cm_menu_id));
    if (withLink) d.set("link", m.cm_menu_link);
    return d;
}

// Searches the top-level menus only and does not stop at the first match, so two menus with the
// same id would both give their children.
ZELInfoList childrenOf(std::int32_t menuId, bool visibleOnly) {
    ZELInfoList out;
    const auto& top = ZELMenuTree::shared().menuArray;
    if (!top) return out;
    for (const auto& m : *top) {
        if (m->cm_menu_id != menuId) continue;
        for (const auto& child : m->subMenu) {
            // A visible child must name this menu as its parent and have a hide flag of 0; one
            // listed here under another parent id is left out.
            if (visibleOnly && (child->cm_menu_pid != menuId || child->cm_menu_ishide != 0)) continue;
            out.push_back(titleEntry(*child, false));
        }
    }
    return out;
}

// These lists are flat: the parent id on each entry, not nesting, picks the section. Order is that
// of the list.
ZELInfoList sectionOf(const std::optional<ZELMenuList>& list, std::int32_t parentId, bool withLink) {
    ZELInfoList out;
    if (!list) return out;
    for (const auto& m : *list)
        if (m->cm_menu_pid == parentId) out.push_back(titleEntry(*m, withLink));
    return out;
}

using foundation::format;

// The client's own version, sent with registration and log-on.
constexpr int kSoftName = 400, kVersionMajor = 1, kVersionMinor = 3, kVersionPatch = 9;

} // namespace

// Requests are made through their class-level constructors only; the key is
// set once the object has its final address.
#define QV_DEFINE_PLAIN_CONSTRUCTOR(Class)                                                                   \
    std::shared_ptr<Class> Class::requestWithObserver(ZELQuoteObserver* observer) {                          \
        auto r = std::make_shared<Class>();                                                                  \
        r->setUp(observer);                                                                                  \
        return r;                                                                                            \
    }

QV_DEFINE_PLAIN_CONSTRUCTOR(ZELRequest_Register)
QV_DEFINE_PLAIN_CONSTRUCTOR(ZELRequest_RegBackground)
QV_DEFINE_PLAIN_CONSTRUCTOR(ZELRequest_LogonServer)
QV_DEFINE_PLAIN_CONSTRUCTOR(ZELRequest_LogonMenu)
QV_DEFINE_PLAIN_CONSTRUCTOR(ZELRequest_DownLoad)
QV_DEFINE_PLAIN_CONSTRUCTOR(ZELRequest_UpLoad)

ZELInfoList ZELRequest_LogonMenu::setNewsMainTitles() const {
    // The news columns keep hidden children too, unlike the four F10 lists below.
    return childrenOf(InfolistMenuId, false);
}
ZELInfoList ZELRequest_LogonMenu::setF10MainTitles() const {
    return childrenOf(F10MenuId, true);
}
ZELInfoList ZELRequest_LogonMenu::setJJF10MainTitles() const {
    return childrenOf(Jjf10MenuId, true);
}
ZELInfoList ZELRequest_LogonMenu::setZQF10MainTitles() const {
    return childrenOf(Zqf10MenuId, true);
}
ZELInfoList ZELRequest_LogonMenu::setQZF10MainTitles() const {
    return childrenOf(Qzf10MenuId, true);
}
// The entries carry no link, while those of the three lists that follow do.
ZELInfoList ZELRequest_LogonMenu::setZdMainTitles() const {
    return sectionOf(ZELMenuTree::shared().zdMenuArray, DiaglistMenuId, false);
}
ZELInfoList ZELRequest_LogonMenu::setZdJbmTitles() const {
    return sectionOf(ZELMenuTree::shared().zdjbmMenuArray, JbmzdlistMenuId, true);
}
ZELInfoList ZELRequest_LogonMenu::setZdJsmTitles() const {
    return sectionOf(ZELMenuTree::shared().zdjsmMenuArray, JsmzdlistMenuId, true);
}
ZELInfoList ZELRequest_LogonMenu::setZdJgTitles() const {
    return sectionOf(ZELMenuTree::shared().zdjgMenuArray, JgrtdlistMenuId, true);
}

// Each stock ends in "|", the last one included: code 600000 in market 1 gives "600000.1|". An
// empty watch list leaves "code=" with nothing after it.
std::optional<std::string> ZELRequest_UpLoad::makeURL() {
    std::string text = "tc_mfuncno=100&tc_sfuncno=33&code=";
    for (const auto& stock : ZELShellBridge::shared().currentWatchList())
        text += format("%@.%d|", stock.strCode, stock.market);
    return text;
}

// The device pairs are joined into one text first and sealed as a whole into DIRECTENC, while
// userKey and hwID stay outside it. Without a seal function DIRECTENC is sent empty, not with the
// plain text. The version constants read "soft_name=400&soft_version=1.3.9".
std::string ZELRegisterText(const ZELDeviceTexts& device, const std::optional<std::string>& hardwareId) {
    std::string text = format("TC_MFUNCNO=100&TC_SFUNCNO=20&userKey=%@", device.userKey);
    const std::string deviceText =
        format("utid=&imei=&imsi=&soft_name=%d&soft_version=%d.%d.%d&model=%@&osid=%@", kSoftName,
               kVersionMajor, kVersionMinor, kVersionPatch, device.model, device.systemVersion);
    text += format("&DIRECTENC=%@", device.seal ? device.seal(deviceText) : std::string());
    if (hardwareId) text += format("&hwID=%@", *hardwareId);
    return text;
}

// The hardware id goes out twice, as udid and as hwid. Both pairs are part of the fixed text,
// whereas ZELRegisterText() leaves its hwID pair out when there is no id.
std::string ZELRegBackgroundText(const ZELDeviceTexts& device, const std::optional<std::string>& phoneNum,
                                 const std::optional<std::string>& hardwareId) {
    return format("TC_MFUNCNO=100&TC_SFUNCNO=21&userKey=%@", device.userKey) + "&" +
           format("soft_name=%d&soft_version=%d.%d.%d&phonenum=%@&udid=%@&model=%@&osid=%@", kSoftName,
                  kVersionMajor, kVersionMinor, kVersionPatch, phoneNum, hardwareId, device.model,
                  device.systemVersion) +
           format("&hwid=%@", hardwareId);
}

std::string ZELLogonServerText(const ZELDeviceTexts& device, const std::optional<std::string>& utid,
                               const std::optional<std::string>& inviteText) {
    std::string deviceText =
        format("utid=%@&imei=&imsi=&soft_name=%d&soft_version=%d.%d.%d&model=%@&osid=%@", utid, kSoftName,
               kVersionMajor, kVersionMinor, kVersionPatch, device.model, device.systemVersion);
    // Has to be added before the sealing below, since the invite code travels inside DIRECTENC
    // with the device pairs.
    if (inviteText) deviceText += format("&ivcode=%@", *inviteText);
    return format("TC_MFUNCNO=100&TC_SFUNCNO=1&userKey=%@", device.userKey) +
           format("&DIRECTENC=%@", device.seal ? device.seal(deviceText) : std::string());
}

std::string ZELLogonMenuText(const std::optional<std::string>& configId,
                             const std::optional<std::string>& configVersion) {
    // The one stored version fills both cont_version and curver.
    return "TC_MFUNCNO=100&TC_SFUNCNO=2" + format("&cont_id=%@&cont_version=%@&curver=%@&tc_packageid=2",
                                                  configId, configVersion, configVersion);
}

// A request that can build no text, such as a price request whose menu has no link, gives none
// here either, and nothing is appended. makeURL() may change the request, as the price request
// does with url and its columns.
std::optional<std::string> ZELCompletedRequestText(ZELBaseRequest& request) {
    auto text = request.makeURL();
    if (!text) return std::nullopt;
    const auto& state = ZELLogonState::shared();
    // A request that opts in names the configuration of the current log-on; the rest send the
    // fixed id "10". The version is the log-on's in both cases.
    if (request.sendsConfigId())
        return *text + format("&cont_id=%@&cont_version=%@", state.config_id, state.config_version);
    return *text + format("&cont_id=%@&cont_version=%@", "10", state.config_version);
}

bool ZELRequestIsEncrypted(const std::string& idkey) {
    // Tests the start of the key only, so text after the class name does not matter:
    // "ZELRequestUpLoad7" matches, "ZELRequestPrice7" does not.
    for (const char* prefix : {"ZELRequestLogonMenu", "ZELRequestDownLoad", "ZELRequestUpLoad"})
        if (idkey.rfind(prefix, 0) == 0) return true;
    return false;
}

bool ZELRequestIsCompressed() {
    // The setting is stored in the negative: compression is on as long as the key reads false.
    return !foundation::UserDefaults::standard().boolForKey("ZELCompressIsNotOn");
}
