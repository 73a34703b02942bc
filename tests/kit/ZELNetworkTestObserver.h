/*
 * Plays a scripted observer: the test fills in the texts and the implements flags, runs a request,
 * then reads events and replies. A flag set to false makes its callback return false or nullopt
 * and record nothing. Events stand in the order of the calls, whatever their key.
 */
#pragma once

#include "kit/ZELRequestObserver.h"

#include <map>
#include <string>
#include <vector>

// An observer that answers texts by key and writes down every callback as a
// short line ("start K", "stop K", "sets K 2", "none K", "data K 14",
// "error K 101 后台异常(7)").
class RecordingObserver : public ZELRequestObserver {
public:
    std::map<std::string, std::string> texts;
    bool encrypt = false;
    bool implementsEncrypt = true;
    bool implementsSets = true;
    bool implementsData = false;
    std::vector<std::string> events;
    // Holds only the record sets that were present, so it can be shorter than the list of reply
    // events.
    std::vector<ZELTCRS::List> replies;

    std::optional<std::string> requestStringForIndentifier(const std::string& key) override {
        auto it = texts.find(key);
        // An unknown key gives nullopt, which the caller can tell from a key whose text is empty.
        if (it == texts.end()) return std::nullopt;
        return it->second;
    }
    void starNetworkActivityIndicatorForIndentifier(const std::string& key) override {
        events.push_back("start " + key);
    }
    std::optional<bool> requestEcryptForIndentifier(const std::string&) override {
        if (!implementsEncrypt) return std::nullopt;
        return encrypt;
    }
    void stopNetworkActivityIndicatorForIndentifier(const std::string& key) override {
        events.push_back("stop " + key);
    }
    bool respondWithRecordSet(const RecordSets& sets, const std::string& key) override {
        if (!implementsSets) return false;
        if (sets) replies.push_back(*sets);
        // A present but empty list gives "sets K 0", an absent one "none K".
        events.push_back(sets ? "sets " + key + " " + std::to_string(sets->size()) : "none " + key);
        return true;
    }
    bool respondWithRecordSetForIndentifierWithData(const RecordSets& sets, const std::string& key,
                                                    const std::vector<std::uint8_t>& data) override {
        if (!implementsData) return false;
        if (sets) replies.push_back(*sets);
        events.push_back("data " + key + " " + std::to_string(data.size()));
        return true;
    }
    void respondWithError(const ZELError& error, const std::string& key) override {
        events.push_back("error " + key + " " + std::to_string(error.code) + " " + error.message);
    }

    std::size_t count(const std::string& prefix) const {
        std::size_t n = 0;
        // Only the start of a line is compared, so count("start K") also counts "start K2", and an
        // empty prefix counts every event.
        for (const auto& e : events)
            if (e.rfind(prefix, 0) == 0) ++n;
        return n;
    }
};
