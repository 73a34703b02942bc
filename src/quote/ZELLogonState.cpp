#include "quote/ZELLogonState.h"

ZELLogonState& ZELLogonState::shared() {
    static ZELLogonState state;
    return state;
}

void ZELLogonState::applyLogonAnswer(const std::function<std::string(const char*)>& column, Clock now) {
    session = column("session");
    soft_version = column("newsoft_version");
    upgrade_info = column("upgrade_info");
    servurl = column("servurl");
    upgrade_url = column("url");
    config_id = column("cont_id");
    config_version = column("cont_version");
    MSP = column("MSP");
    PROVID = column("PROVID");
    reginfo = column("reginfo");
    popmsg = column("popmsg");
    refresh = column("refresh");
    phoneNum = column("phoneNum");
    servdate = column("servdate");
    servtime = column("servtime");
    opentime = column("opentime");
    lockTime = column("locktime");
    lockDesc = column("lockdesc");
    logonTime =
        std::to_string(now.hour) + ":" + std::to_string(now.minute) + ":" + std::to_string(now.second);
}
