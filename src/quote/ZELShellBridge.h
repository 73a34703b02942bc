#pragma once

#include "quote/stockSelf.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// What the quote service needs of the application's settings and watch list,
// which live one layer up. The shell installs these at start-up; until then
// they answer empty values and change nothing.
struct ZELShellBridge {
    static ZELShellBridge& shared();

    // The user name setting: the registered phone number (absent when unset).
    std::function<std::optional<std::string>()> userName;
    // The hardware id setting (absent only before start-up).
    std::function<std::optional<std::string>()> hardwareId;
    // The watch list in its order.
    std::function<std::vector<stockSelf>()> watchList;
    // Empties the watch list and adds these stocks at its end (duplicates are
    // refused and the list stops at its limit); an empty result gets the seeds.
    std::function<void(const std::vector<stockSelf>&)> replaceWatchList;
    // After a log-on answer: phone number, registration time; the shell
    // updates its settings and saves them.
    std::function<void(const std::string& phoneNum, const std::string& regTime)> logonAnswered;

    std::optional<std::string> currentUserName() const { return userName ? userName() : std::nullopt; }
    std::optional<std::string> currentHardwareId() const { return hardwareId ? hardwareId() : std::nullopt; }
    std::vector<stockSelf> currentWatchList() const {
        return watchList ? watchList() : std::vector<stockSelf>{};
    }
};
