#pragma once

#include "kit/ZELTCRS.h"
#include "quote/ZELBaseResponse.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What a log-on answer hands on outside the quote service: the session token
// for later envelopes and the server list. The network front installs these.
struct ZELLogonHooks {
    static ZELLogonHooks& shared();
    std::function<void(const std::string& session)> setSessionToken;
    std::function<void(const std::string& servlist)> resetServerList;
    // Local hour, minute and second now (the system clock by default).
    std::function<void(int& hour, int& minute, int& second)> localTime;
};

// Registration answer: the terminal identity (kept and stored), activation
// code, prompt and, from the second set, the SMS service names and numbers.
std::shared_ptr<ZELResponse_Register> ZELReadRegisterAnswer(const ZELTCRS::List& sets);
std::shared_ptr<ZELResponse_RegBackground> ZELReadRegBackgroundAnswer(const ZELTCRS::List& sets);
// Log-on answer: fills the log-on state, stores the branch-list version and
// the sealed phone number, hands on session and server list, and updates the
// user settings. askedAt: when its request was asked, on the clock that
// counts the machine's sleep (ZELBaseRequest::askedCountingSleep).
std::shared_ptr<ZELResponse_LogonServer> ZELReadLogonAnswer(const ZELTCRS::List& sets, double askedAt);
// Menu answer: caches the plain body and reads the menu tree from it. While
// no menus are held, an answer that gives none (no top-level menu, not even
// one record set, or a menus set that did not come whole) is a failed answer
// with kNoMenusText, and is not cached. The body is split into record sets
// as every reply is: bytes after the last set that form no set end the
// split. A menus or parameters set that did not come whole (the body ended
// inside one of its areas) gives nothing, and the answer is not cached: the
// next start asks again.
std::shared_ptr<ZELResponse_LogonMenu> ZELReadMenuAnswer(const std::vector<std::uint8_t>& body);
inline constexpr const char* kNoMenusText = "服务器未返回菜单数据";

// The cached menu file "MenuData.plist" in the Documents folder.
std::string ZELMenuCachePath();
// A cache larger than this is no menu answer (those are tens of kilobytes).
inline constexpr std::uintmax_t kMaxMenuCacheBytes = 8u << 20;
// The settings key of the cache's MD5 digest (hex), written with it.
inline constexpr const char* kMenuCacheDigestKey = "MenuDataDigest";
// Rebuilds the menu tree from the cache; false when the cache is missing or
// belongs to another configuration than the one held. A cache larger than
// kMaxMenuCacheBytes, one whose digest is not the one stored with it (cut
// short or changed since it was written), one whose menus or parameters
// set did not come whole, or one that gives no menus while none are held,
// is deleted with its stored configuration (false: the menus are asked for
// again).
bool loadLogonMenuData();
// Reads a menu answer's bytes into the menu tree and the parameters; false,
// nothing changed, when not even one record set reads, or they give no
// top-level menu while no menus are held (a menus set that did not come
// whole gives none; a parameters set that did not is not taken). Menus
// without a top-level one leave the menus held as they are; the parameters
// are taken all the same.
bool ZELLoadMenuBody(const std::vector<std::uint8_t>& body);
// Writes the cache, its digest and the configuration it belongs to.
void saveLogonMenuData(const std::vector<std::uint8_t>& body);
// The stored phone number, opened; none when absent or unreadable.
std::optional<std::string> GetDecryptPhoneNum();
// Stores the terminal identity under "zel_utid".
void saveConfigure();
