#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/Date.h"

// What the registration and log-on answers tell the quote service: terminal
// identity, session, versions, server clock, trading hours, lock limits.
// Absent texts are std::nullopt (they print as "(null)" in request texts).
struct ZELLogonState {
    static ZELLogonState& shared();

    std::optional<std::string> utid;
    std::optional<std::string> session;
    std::optional<std::string> soft_version;
    std::optional<std::string> upgrade_info;
    std::optional<std::string> upgrade_url;
    std::optional<std::string> config_id;
    std::optional<std::string> config_version;
    std::optional<std::string> MSP;
    std::optional<std::string> PROVID;
    std::optional<std::string> servurl;
    std::optional<std::string> reginfo;
    std::optional<std::string> popmsg;
    std::optional<std::string> refresh;
    std::optional<std::string> phoneNum;
    std::optional<std::string> servdate;
    std::optional<std::string> servtime;
    std::optional<std::string> opentime;
    std::optional<std::string> logonTime;
    std::optional<std::string> lockTime;
    std::optional<std::string> lockDesc;
    std::optional<std::string> inviteText;

    // Fills the fields from a log-on answer row (a missing column reads "");
    // `now` gives the local hour, minute and second for logonTime. askedAt:
    // when the answer's request was asked, on the clock that counts the
    // machine's sleep (RunLoop::nowCountingSleep).
    struct Clock {
        int hour = 0, minute = 0, second = 0;
    };
    void applyLogonAnswer(const std::function<std::string(const char* column)>& column, Clock now,
                          double askedAt);

    // The server's clock as the last log-on answer of the run that told it
    // set it. The server wrote the answer's time after its request was
    // asked and before the answer was read, so the server's time now lies
    // between that time plus the time since the answer was read (earliest)
    // and plus the time since the request was asked (latest), both on a
    // clock that runs on while the machine sleeps (RunLoop::
    // nowCountingSleep): the phone's clock set while the app runs changes
    // nothing, and a sleep is counted wherever it falls, also while the
    // answer was on its way. An answer whose date or time does not read
    // tells none and leaves an earlier one as it was.
    struct ServerClock {
        foundation::Date at;
        double read = 0;
        double asked = 0;
    };
    std::optional<ServerClock> serverClock;
    // The latest server time at the moment the run first heard it: every
    // request the run sent before then went by it.
    std::optional<foundation::Date> latestWhenFirstHeard;
    // A log-on answer read now tells the server's time at; its request was
    // asked at askedAt (nowCountingSleep; a later reading counts as now).
    void serverTimeTold(foundation::Date at, double askedAt);
    // The server's time now at the earliest, and at the latest; nothing
    // while no log-on answer of the run has told it.
    std::optional<foundation::Date> serverNow() const;
    std::optional<foundation::Date> serverLatestNow() const;
    // The moment a log-on answer's servdate ("yyyyMMdd" or "yyyy-MM-dd") and
    // servtime ("HH:mm:ss", "H:m", "HHmmss" or "HHmm") name on the server's
    // clock, GMT+8; nothing when either does not read.
    static std::optional<foundation::Date> serverMoment(std::string_view servdate, std::string_view servtime);

    void reset() { *this = ZELLogonState{}; }
};

// "(null)" for an absent text, as the request formats print it.
inline std::string ZELNullText(const std::optional<std::string>& text) {
    return text ? *text : "(null)";
}
