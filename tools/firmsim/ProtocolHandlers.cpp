// Function 100 and the session request: what every client needs before it
// can ask for quotes.
#include "firmsim/DemoData.h"
#include "firmsim/Server.h"
#include "firmsim/ServerSetup.h"
#include "firmsim/charts/DemoPricePath.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#ifndef FIRMSIM_RESOURCE_DIR
// Used when the build defines no directory of its own; being relative, it resolves against the
// working directory of the process.
#define FIRMSIM_RESOURCE_DIR "resources"
#endif

namespace firmsim {

// A QV_SOURCE_DIR that is set and not empty wins over the compiled-in directory; an empty value
// counts as unset.
std::string defaultResourceDir() {
    if (const char* env = std::getenv("QV_SOURCE_DIR"); env && *env) return std::string(env) + "/resources";
    return FIRMSIM_RESOURCE_DIR;
}

// Tries pemFile first and falls back to one key shared by the whole process when the name is empty
// or the file yields no key. A wrong path is therefore not reported here: the server simply runs
// with the shared key.
std::shared_ptr<const KeyPair> serverKey(const std::string& pemFile) {
    // Null covers both a file that does not open and text that fromPem cannot turn into a key, so
    // callers need just one test.
    auto read = [](const std::string& path) -> std::shared_ptr<const KeyPair> {
        std::ifstream in(path);
        if (!in) return nullptr;
        std::stringstream ss;
        ss << in.rdbuf();
        auto key = KeyPair::fromPem(ss.str());
        return key ? std::make_shared<const KeyPair>(std::move(*key)) : nullptr;
    };
    if (!pemFile.empty())
        if (auto key = read(pemFile)) return key;
    // call_once makes the first caller load or generate the key while concurrent callers wait.
    // Every later call gets the same pointer, so servers in one process share the key even when it
    // was generated and exists in no file.
    static std::once_flag once;
    static std::shared_ptr<const KeyPair> shared;
    std::call_once(once, [&] {
        shared = read(defaultResourceDir() + "/firmsim/demo-private.pem");
        if (!shared) shared = std::make_shared<const KeyPair>(std::move(*KeyPair::generate()));
    });
    return shared;
}

namespace {

// Columns and cells are filled in the same pass, which keeps each value under its own name. All
// columns are declared before the row is added, as row() fits its cells to the columns known by
// then.
RecordSet oneRow(std::vector<std::pair<std::string, std::string>> fields, std::string info = {}) {
    RecordSet set(std::move(info));
    std::vector<Cell> row;
    for (auto& [name, value] : fields) {
        set.column(name, FieldType::Unicode);
        row.emplace_back(value);
    }
    set.row(std::move(row));
    return set;
}

// Adds eight hours and then reads the result as UTC, so the machine's own time zone plays no part:
// 20:00 UTC becomes 04:00 of the next day. The format must expand to at most 31 characters to fit
// the buffer with its terminator.
std::string nowText(const char* format) {
    // The firm's clock runs on GMT+8, as the demo clock stands.
    std::time_t t = demo::now() + 8 * 3600;
    std::tm tm{};
    // The reentrant form fills the local tm instead of a static one shared between threads.
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, format, &tm);
    return buf;
}

// Watch lists uploaded, by terminal (the last one wins).
struct WatchLists {
    std::mutex mutex;
    std::string last = "600000.1|000001.2|399001.1|";
};

} // namespace

void installProtocolHandlers(Server& server) {
    auto& table = server.handlers();
    // Both watch-list handlers capture this pointer by value, so the list lives as long as the
    // handlers do, well after this function has returned.
    auto watch = std::make_shared<WatchLists>();

    // Session renewal: a new token for the key the request carries.
    table.set("100.1", "1", [](const Call& call) {
        // Without a key there is nothing to tie a token to. The answer is still Reply::ok: the
        // failure travels as an error record set, not as a reply status.
        if (call.envelope.sessionKey.empty()) return Reply::ok({RecordSet::error("无法识别的用户密钥")});
        return Reply::ok({oneRow({{"session", call.server.issueSession(call.envelope.sessionKey)}})});
    });

    // Log-on.
    table.set("100", "1", [](const Call& call) {
        if (call.envelope.sessionKey.empty()) return Reply::ok({RecordSet::error("无法识别的用户密钥")});
        // The token is stored with the key of this request, so a later request that names the
        // token can be opened with that key through sessionKeyFor().
        const std::string token = call.server.issueSession(call.envelope.sessionKey);
        const auto& c = demo::config();
        return Reply::ok({oneRow({
            {"session", token},
            {"newsoft_version", c.softVersion},
            {"upgrade_info", c.upgradeInfo},
            {"servurl", ""},
            {"url", c.upgradeUrl},
            {"cont_id", c.configId},
            {"cont_version", c.configVersion},
            {"MSP", "10086"},
            {"PROVID", "31"},
            {"reginfo", "演示账户"},
            {"popmsg", ""},
            {"refresh", "1"},
            {"phoneNum", c.phoneNumber},
            {"servdate", nowText("%Y-%m-%d")},
            {"servtime", nowText("%H:%M:%S")},
            {"opentime", c.openTime},
            {"locktime", "30"},
            {"lockdesc", "无操作超过设定时间后自动锁定交易，最长30分钟。"},
            {"yyb_ver", "1"},
            {"servlist", call.server.serverListText()},
        })});
    });

    // Registration by SMS, and the background registration.
    table.set("100", "20", [](const Call& call) {
        // The reply holds two sets in a fixed order: the registration row first, then the table of
        // numbers with one row for each operator.
        RecordSet numbers;
        numbers.column("spname", FieldType::Unicode).column("smsnum", FieldType::Text);
        numbers.row({std::string("中国移动"), std::string("1065800000")});
        numbers.row({std::string("中国联通"), std::string("1065500000")});
        return Reply::ok({oneRow({{"utid", demo::config().terminalId},
                                  {"activeCode", "ZC" + demo::config().terminalId},
                                  {"prompt", "请发送短信完成注册"}}),
                          numbers});
    });
    table.set("100", "21", [](const Call&) {
        return Reply::ok({oneRow({{"utid", demo::config().terminalId}})});
    });

    // Refresh tag after coming back from the background.
    table.set("100", "4", [](const Call&) { return Reply::ok({oneRow({{"refresh", "1"}})}); });

    // The menu tree and parameters.
    table.set("100", "2", [](const Call&) { return Reply::ok(demo::menuSets()); });

    // Watch-list upload and download.
    table.set("100", "33", [watch](const Call& call) {
        std::lock_guard lock(watch->mutex);
        // An upload without a code pair stores an empty text, so the next download answers "zxg="
        // with nothing after it.
        watch->last = call.envelope.value("code").value_or("");
        return Reply::ok({oneRow({{"ER_String", "OK"}})});
    });
    table.set("100", "34", [watch](const Call&) {
        std::lock_guard lock(watch->mutex);
        // Before any upload this gives "zxg=600000.1|000001.2|399001.1|", the list set at start.
        return Reply::ok({oneRow({{"ER_String", "zxg=" + watch->last}})});
    });

    // Disclaimer and version.
    table.set("100", "99", [](const Call&) {
        return Reply::ok({oneRow({{"content", demo::disclaimerText()}})});
    });
    table.set("100", "35", [](const Call&) {
        // Takes these three values from the same demo configuration as the log-on reply, so the
        // two replies agree.
        const auto& c = demo::config();
        return Reply::ok({oneRow(
            {{"soft_version", c.softVersion}, {"upgrade_info", c.upgradeInfo}, {"url", c.upgradeUrl}})});
    });
}

} // namespace firmsim
