#include "quote/ZELLogonAnswers.h"

#include "foundation/AppHome.h"
#include "foundation/Md5.h"
#include "foundation/PropertyList.h"
#include "foundation/UserDefaults.h"
#include "kit/ZELHTTPResponse.h"
#include "kit/ZELLocalCrypt.h"
#include "quote/ZELLogonState.h"
#include "quote/ZELMenuTree.h"
#include "quote/ZELShellBridge.h"

#include <algorithm>
#include <ctime>
#include <filesystem>

namespace {

foundation::UserDefaults& store() {
    return foundation::UserDefaults::standard();
}

// Whether set `index` has records that hold a cell.
bool hasRecords(const ZELTCRS::List& sets, std::size_t index) {
    return index < sets.size() && sets[index] && sets[index]->recordsWithCells() > 0;
}

} // namespace

ZELLogonHooks& ZELLogonHooks::shared() {
    static ZELLogonHooks hooks;
    return hooks;
}

void saveConfigure() {
    const auto& utid = ZELLogonState::shared().utid;
    if (!utid) return;
    store().setString("zel_utid", *utid);
    store().synchronize();
}

std::shared_ptr<ZELResponse_Register> ZELReadRegisterAnswer(const ZELTCRS::List& sets) {
    auto result = std::make_shared<ZELResponse_Register>();
    if (!sets.empty() && sets[0]) {
        ZELTCRS& first = *sets[0];
        result->utid = first.toStringWithFieldName("utid");
        ZELLogonState::shared().utid = result->utid;
        saveConfigure();
        result->activeCode = first.toStringWithFieldName("activeCode");
        result->tips = first.toStringWithFieldName("prompt");
    }
    // A single-set answer has no SMS lists.
    if (hasRecords(sets, 1)) {
        result->spname.emplace();
        result->smsnum.emplace();
        ZELTCRS& second = *sets[1];
        second.fetchFirst();
        do {
            result->spname->push_back(second.toStringWithFieldName("spname"));
            result->smsnum->push_back(second.toStringWithFieldName("smsnum"));
        } while (second.fetchNext());
    }
    return result;
}

std::shared_ptr<ZELResponse_RegBackground> ZELReadRegBackgroundAnswer(const ZELTCRS::List& sets) {
    if (!sets.empty() && sets[0]) {
        ZELLogonState::shared().utid = sets[0]->toStringWithFieldName("utid");
        saveConfigure();
    }
    return std::make_shared<ZELResponse_RegBackground>();
}

std::shared_ptr<ZELResponse_LogonServer> ZELReadLogonAnswer(const ZELTCRS::List& sets, double askedAt) {
    auto result = std::make_shared<ZELResponse_LogonServer>();
    if (sets.empty() || !sets[0]) return result;
    ZELTCRS& first = *sets[0];
    auto column = [&](const char* name) { return first.toStringWithFieldName(name); };
    auto& hooks = ZELLogonHooks::shared();
    ZELLogonState::Clock now;
    if (hooks.localTime) {
        hooks.localTime(now.hour, now.minute, now.second);
    } else {
        std::time_t t = std::time(nullptr);
        std::tm local{};
        localtime_r(&t, &local);
        now = {local.tm_hour, local.tm_min, local.tm_sec};
    }
    auto& state = ZELLogonState::shared();
    state.applyLogonAnswer(column, now, askedAt);
    if (state.session && !state.session->empty() && hooks.setSessionToken)
        hooks.setSessionToken(*state.session);

    store().setString("ZELyybVersion", column("yyb_ver"));
    store().synchronize();
    if (auto sealed = ZELEncryptLocalString(state.phoneNum.value_or("")))
        store().setString("ZELPhoneNum", *sealed);
    else
        store().removeObjectForKey("ZELPhoneNum");
    store().synchronize();

    if (hooks.resetServerList) hooks.resetServerList(column("servlist"));
    if (auto& answered = ZELShellBridge::shared().logonAnswered)
        answered(state.phoneNum.value_or(""),
                 state.servdate.value_or("") + " " + state.servtime.value_or(""));
    return result;
}

// Every menu answer the connection takes (its body, and what that inflates
// to) is one the cache's reader takes back.
static_assert(kMaxMenuCacheBytes >= ZELReplyLimits{}.maxBodyBytes &&
              kMaxMenuCacheBytes >= ZELReplyLimits{}.maxPlainBytes);

std::string ZELMenuCachePath() {
    return foundation::AppHome::documentsFile("MenuData.plist");
}

void saveLogonMenuData(const std::vector<std::uint8_t>& body) {
    // Private to the user like the settings (the file is made 0600).
    foundation::writeFileAtomically(ZELMenuCachePath(), body);
    // The digest tells a cache that was cut short or changed on the disk.
    store().setString(kMenuCacheDigestKey, foundation::md5Hex(body));
    const auto& state = ZELLogonState::shared();
    if (state.config_id)
        store().setString("config_id", *state.config_id);
    else
        store().removeObjectForKey("config_id");
    if (state.config_version)
        store().setString("config_version", *state.config_version);
    else
        store().removeObjectForKey("config_version");
    store().synchronize();
}

namespace {

struct MenuBody {
    std::vector<ZELMenuInfo> menus;
    std::optional<std::vector<ZELParamInfo>> params;
    // The body did not come whole (cut inside a set, or inside the header
    // of one that follows): it is not kept for a later start, and a kept
    // copy that reads so is dropped.
    bool cut = false;
};

// The records of a menu answer, split into record sets as every reply body
// is: bytes after the last set that form no set end the split, and the sets
// before them are the answer. Nothing when not even one set reads. A menus
// or parameters set that did not come whole gives none: its names and links
// (or keys and values) would be empty.
std::optional<MenuBody> readMenuBody(const std::vector<std::uint8_t>& body) {
    const ZELRecordSets sets = ZELTCRS::splitBody(body);
    if (!sets || sets->empty() || !(*sets)[0]) return std::nullopt;
    MenuBody read;
    read.cut = !sets.cameWhole();
    ZELTCRS& menus = *(*sets)[0];
    if (menus.isWhole() && menus.fetchFirstWithCells()) {
        do {
            ZELMenuInfo m;
            m.cm_menu_name = menus.toStringWithFieldName("cm_menu_name");
            m.cm_menu_link = menus.toStringWithFieldName("cm_menu_link");
            m.cm_menu_image = menus.toStringWithFieldName("cm_menu_image");
            m.cm_menu_id = menus.toIntWithFieldName("cm_menu_id");
            m.cm_menu_ishide = menus.toIntWithFieldName("cm_menu_ishide");
            m.cm_menu_pid = menus.toIntWithFieldName("cm_menu_pid");
            read.menus.push_back(std::move(m));
        } while (menus.fetchNext());
    }
    if (sets->size() >= 4 && (*sets)[3]) {
        ZELTCRS& params = *(*sets)[3];
        if (params.isWhole()) {
            read.params.emplace();
            if (params.fetchFirstWithCells()) {
                do {
                    read.params->push_back({params.toStringWithFieldName("sys_conf_key"),
                                            params.toStringWithFieldName("sys_conf_value")});
                } while (params.fetchNext());
            }
        }
    }
    return read;
}

// Whether the menus have a top-level one for the others to hang from.
bool hasTopLevelMenu(const MenuBody& read) {
    return std::any_of(read.menus.begin(), read.menus.end(),
                       [](const ZELMenuInfo& m) { return m.cm_menu_pid == -1; });
}

// Forgets a cache that cannot be used, and the configuration it claimed, so
// that the menus are asked for again.
void dropMenuCache() {
    std::error_code ignored;
    std::filesystem::remove(ZELMenuCachePath(), ignored);
    store().removeObjectForKey("config_id");
    store().removeObjectForKey("config_version");
    store().removeObjectForKey(kMenuCacheDigestKey);
    store().synchronize();
}

} // namespace

namespace {

bool loadMenus(const MenuBody& read) {
    auto& tree = ZELMenuTree::shared();
    // An answer without menus, or whose menus have no top-level one to hang
    // from, keeps the menus held: replacing them would leave no list to show.
    // With none held, it gives the screens nothing at all.
    const bool hasTopLevel = hasTopLevelMenu(read);
    if (!hasTopLevel && !tree.holdsMenus()) return false;
    if (hasTopLevel) tree.loadMenuRecords(read.menus);
    if (read.params) tree.loadParamRecords(*read.params);
    tree.fillTitleListsOnce();
    return true;
}

} // namespace

bool ZELLoadMenuBody(const std::vector<std::uint8_t>& body) {
    const auto read = readMenuBody(body);
    return read && loadMenus(*read);
}

bool loadLogonMenuData() {
    const auto storedId = store().stringForKey("config_id");
    const auto storedVersion = store().stringForKey("config_version");
    const auto& state = ZELLogonState::shared();
    if (!storedId || !storedVersion || state.config_id != storedId || state.config_version != storedVersion)
        return false;
    std::error_code error;
    if (!std::filesystem::exists(ZELMenuCachePath(), error)) return false;
    // A cache larger than any menu answer, or one that differs from what
    // was written (its digest: a copy cut short or changed on the disk,
    // however its bytes split; caches of earlier versions have none) is
    // damaged: it is dropped and the menus are asked for. So is one whose
    // body did not come whole (a copy without digest cut short; earlier
    // versions kept some cut answers with their digest), and one whose sets
    // give no menus while none are held: a
    // start that took it would have no quote list to show, or lack its
    // parameters, start after start. Bytes after the last set are read as
    // in any answer.
    auto file = foundation::readFile(ZELMenuCachePath(), kMaxMenuCacheBytes);
    // A cache there that cannot be opened is not damaged: it stays, and the
    // menus are asked for.
    if (!file && foundation::isOutOfReach(ZELMenuCachePath())) return false;
    const auto digest = store().stringForKey(kMenuCacheDigestKey);
    const auto read = file ? readMenuBody(*file) : std::nullopt;
    if (!read || (digest && *digest != foundation::md5Hex(*file)) || read->cut || !loadMenus(*read)) {
        dropMenuCache();
        return false;
    }
    return true;
}

std::shared_ptr<ZELResponse_LogonMenu> ZELReadMenuAnswer(const std::vector<std::uint8_t>& body) {
    // Without menus held, an answer that gives none fails as a failure status
    // would (the start offers to ask again), and is not kept as the cache.
    auto read = readMenuBody(body);
    if (!ZELMenuTree::shared().holdsMenus() && (!read || !hasTopLevelMenu(*read))) {
        auto failed = std::make_shared<ZELResponse_LogonMenu>();
        failed->bsucess = false;
        failed->error = kNoMenusText;
        return failed;
    }
    // One whose body came cut is used for this run as far as it goes, and
    // never kept: the next start asks again.
    if (!read || read->cut) {
        if (read) loadMenus(*read);
        return std::make_shared<ZELResponse_LogonMenu>();
    }
    saveLogonMenuData(body);
    // The menus are read once more, from the cache as a later start reads
    // them: the answer's first reading is let go before.
    read.reset();
    // The answer itself when the cache could not be written (a full disk, a
    // cache file that cannot be opened).
    if (!loadLogonMenuData()) ZELLoadMenuBody(body);
    return std::make_shared<ZELResponse_LogonMenu>();
}

std::optional<std::string> GetDecryptPhoneNum() {
    auto sealed = store().stringForKey("ZELPhoneNum");
    if (!sealed) return std::nullopt;
    return ZELDecryptLocalString(*sealed);
}
