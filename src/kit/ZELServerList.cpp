/*
 * Turns server list text into name and host pairs, and keeps such text sealed in a file. Loading
 * reads the file, decrypts it and parses the plain text; saving seals the text as given, without
 * parsing it first. Two process-wide strings, the built-in list and the list for this run, are
 * held beside the file and have no lock.
 */
#include "kit/ZELServerList.h"

#include "foundation/AppHome.h"
#include "foundation/PropertyList.h"
#include "kit/ZELLocalCrypt.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

namespace {

// The fields are views into the text, so the text must outlive them. Empty fields are kept: "a::b"
// gives "a", "" and "b", and an empty text gives one empty field.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            fields.push_back(text.substr(start));
            return fields;
        }
        fields.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string& builtInText() {
    // Addresses of the firm's sites by carrier and city; the deployment
    // replaces them (ZELSetBuiltInServerListText).
    static std::string text =
        "北京联通:203.0.113.11:8002,北京移动:203.0.113.12:8002,北京电信:203.0.113.13:8002,"
        "杭州联通:203.0.113.21:8002,杭州移动:203.0.113.22:8002,杭州电信:203.0.113.23:8002";
    return text;
}

std::string& runText() {
    static std::string text;
    return text;
}

} // namespace

ZELServerDic ZELMakeServerDicFromString(const std::string& text) {
    ZELServerDic dic;
    if (text.empty()) return dic;
    for (std::string_view entry : split(text, ',')) {
        // The limit counts kept entries, so skipped ones use up no room.
        if (dic.serverList.size() == ZELMaxServerListEntries) break;
        auto fields = split(entry, ':');
        // "A:host:80" becomes name "A" and host "host:80". "A:host" has two fields and "A::80" an
        // empty address, so both are skipped; an empty name or port passes.
        if (fields.size() != 3 || fields[1].empty()) continue;
        dic.serverList.push_back(
            {std::string(fields[0]), std::string(fields[1]) + ":" + std::string(fields[2])});
    }
    return dic;
}

std::optional<ZELServerDic> ZELLoadServerListFile() {
    const std::string path = foundation::AppHome::documentsFile(ZELServerListFileName);
    const auto sealed = foundation::readFile(path, ZELMaxServerListFileBytes);
    if (!sealed || sealed->empty()) return std::nullopt;
    auto plain = ZELDecryptLocalData(*sealed);
    if (!plain || plain->empty()) return std::nullopt;
    ZELServerDic dic = ZELMakeServerDicFromString(std::string(plain->begin(), plain->end()));
    // Text that decrypts but holds no usable entry counts as no stored list.
    if (dic.serverList.empty()) return std::nullopt;
    return dic;
}

bool ZELSaveServerListFile(const std::string& text) {
    auto sealed = ZELEncryptLocalData(std::vector<std::uint8_t>(text.begin(), text.end()));
    if (!sealed) return false;
    // Replaced in one atomic write, private to the user like the settings.
    return foundation::writeFileAtomically(foundation::AppHome::documentsFile(ZELServerListFileName), *sealed);
}

const std::string& ZELBuiltInServerListText() {
    return builtInText();
}

void ZELSetBuiltInServerListText(std::string text) {
    builtInText() = std::move(text);
}

const std::string& ZELServerListForRun() {
    return runText();
}

void ZELSetServerListForRun(std::string text) {
    runText() = std::move(text);
}
