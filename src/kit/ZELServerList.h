#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The server list: entries "name:address:port" joined by ",", as the log-on
// reply sends it and as urllist.plist keeps it (sealed with the device key).

// One entry: the site name and its "address:port".
struct ZELServerPair {
    std::string name;
    std::string host;

    bool operator==(const ZELServerPair&) const = default;
};

// The parsed list. A list always asks for automatic choice.
struct ZELServerDic {
    bool autoSelectServer = true; // AutoSelectServer "YES"
    std::vector<ZELServerPair> serverList;
};

inline constexpr const char* ZELServerListFileName = "urllist.plist";

// A list keeps at most this many servers (a firm runs a handful; each one is
// probed on a thread of its own), and a list file larger than the limit is
// not read.
inline constexpr std::size_t ZELMaxServerListEntries = 64;
inline constexpr std::uintmax_t ZELMaxServerListFileBytes = 64 * 1024;

// makeServerDicFromString: entries that do not split into exactly name,
// address and port (or have an empty address) are skipped; the rest keep
// their order, the first ZELMaxServerListEntries of them.
ZELServerDic ZELMakeServerDicFromString(const std::string& text);

// loadWithContentOfFile: the list from Documents/urllist.plist; nothing when
// the file is missing, empty, larger than ZELMaxServerListFileBytes, does not
// open, or holds no usable entry.
std::optional<ZELServerDic> ZELLoadServerListFile();

// saveWithContentOfFile:content: seals the text's UTF-8 bytes with the device
// key and replaces the file in one atomic write. False when the seal or the
// write fails (the former file is then left as it was).
bool ZELSaveServerListFile(const std::string& text);

// The servers named for this run (the command line's): while set (not
// empty), the network starts on them instead of the stored file or the
// built-in list, so a list stored by an earlier run cannot send it to a
// server that is gone. A server list a log-on reply sends is still stored
// and used after them.
const std::string& ZELServerListForRun();
void ZELSetServerListForRun(std::string text);

// The built-in list used when the file gives none: six sites on port 8002.
// The deployment sets its own addresses before the network starts.
const std::string& ZELBuiltInServerListText();
void ZELSetBuiltInServerListText(std::string text);
