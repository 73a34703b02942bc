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
    // `now` gives the local hour, minute and second for logonTime.
    struct Clock {
        int hour = 0, minute = 0, second = 0;
    };
    void applyLogonAnswer(const std::function<std::string(const char* column)>& column, Clock now);

    // The server's clock as the last log-on answer of the run that told it
    // set it: the server's moment then and the run's clock then, one that
    // runs on while the machine sleeps (RunLoop::nowCountingSleep), so that
    // the phone's clock set while the app runs changes nothing and a night
    // the machine slept through is counted. An answer whose date or time
    // does not read tells none and leaves an earlier one as it was.
    struct ServerClock {
        foundation::Date at;
        double steady = 0;
    };
    std::optional<ServerClock> serverClock;
    // The server's time now; nothing while no log-on answer of the run has
    // told it.
    std::optional<foundation::Date> serverNow() const;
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
