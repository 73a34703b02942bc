/*
 * Supplies the fixed data behind the demo: the securities, the quote field table, the session
 * clock and the menu tree. The tables are built on first use and never change afterwards, so
 * references and pointers into them stay valid for the whole run. Lookups by code hand out such
 * pointers, and prices come from a security's own curve at a session minute. The menu links carry
 * the class, sort and field numbers that the quote list handler later reads back, so links and
 * field table must agree.
 */
#include "firmsim/DemoData.h"
#include "firmsim/charts/DemoPricePath.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

namespace firmsim::demo {

const Config& config() {
    static const Config c;
    return c;
}

std::string disclaimerText() {
    return "免责声明：本软件所示行情、资讯均为演示数据，不构成任何投资建议。"
           "投资者据此操作，风险自担。";
}

// The order matters: indices, then companies, then sectors and funds. An unsorted list shows this
// order, and the news handler takes entry 4, the first company, as its stand-by stock.
const std::vector<Security>& securities() {
    static const std::vector<Security> list = [] {
        // Class 2 marks an index, as the client reads class ids.
        std::vector<Security> v = {
            {"000001", 2, 2, "上证指数", 3215.40, 0.3, 180000000},
            {"399001", 1, 2, "深圳成指", 10872.16, 1.1, 220000000},
            {"000300", 2, 2, "沪深300", 3871.55, 2.0, 90000000},
            {"399006", 1, 2, "创业板指", 2188.03, 2.7, 60000000},
        };
        // Made-up companies.
        const char* names[] = {"华辰科技", "北岳能源", "江临银行", "青禾医药", "远川电气", "明泰食品",
                               "海岚港务", "云栖软件", "金穗农业", "恒峰钢铁", "启元证券", "星汇传媒",
                               "瑞和地产", "东澜汽车", "丰茂化工", "安澄保险", "嘉宁电子", "鼎盛建工",
                               "天衡物流", "南屿旅游", "广信通信", "曜石新材", "松岩水泥", "德禾家电",
                               "玄武航空", "润川环保", "博朗教育", "合悦零售", "长湖水务", "凌霄半导体"};
        // The bound must match the number of names. Even entries go to Shanghai and odd ones to
        // Shenzhen, so 0 becomes 600100 and 1 becomes 002111. The different steps keep the codes
        // unique within the table.
        for (int i = 0; i < 30; ++i) {
            Security s;
            const bool shanghai = i % 2 == 0;
            char code[8];
            // Six digits and the closing zero fit into the eight bytes. The zero padding matters
            // because codes are compared as text.
            std::snprintf(code, sizeof code, "%06d", shanghai ? 600100 + i * 7 : 2100 + i * 11);
            s.code = code;
            s.market = shanghai ? 2 : 1;
            s.classId = 0;
            s.name = names[i];
            // Spreads the prices from 4.5 to below 49.5 without random numbers, so every run shows
            // the same ones. Entry 7 gives 51.59, wrapped to 6.59, so 11.09.
            s.prevClose = 4.5 + std::fmod(i * 7.37, 45.0);
            s.phase = i * 0.61;
            s.baseVolume = 200000 + (i * 37117) % 900000;
            v.push_back(s);
        }
        v.push_back({"0001", 99, 99, "半导体板块", 1520.30, 0.9, 30000000});
        v.push_back({"0002", 99, 99, "新能源板块", 2310.75, 1.7, 45000000});
        v.push_back({"0003", 99, 99, "银行板块", 980.12, 2.3, 25000000});
        v.push_back({"510010", 2, kFundClassId, "演示成长基金", 1.235, 0.4, 5000000});
        v.push_back({"159901", 1, kFundClassId, "演示价值基金", 2.018, 1.4, 3000000});
        return v;
    }();
    return list;
}

// Code and market must both match. The result points into the static table, so the caller must not
// free it; nullptr means there is no such security.
const Security* find(const std::string& code, int market) {
    for (const auto& s : securities())
        if (s.code == code && s.market == market) return &s;
    return nullptr;
}

// Splits at the last dot. "BK0001.99" becomes code "0001" in market 99, because the table stores
// sectors without the prefix. Text without a dot gives nullptr, and a market that is not a number
// reads as 0, which no entry has.
const Security* findByWireCode(const std::string& text) {
    const auto dot = text.rfind('.');
    if (dot == std::string::npos) return nullptr;
    std::string code = text.substr(0, dot);
    const int market = std::atoi(text.c_str() + dot + 1);
    if (market == 99 && code.rfind("BK", 0) == 0) code = code.substr(2);
    return find(code, market);
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t pos = 0;
    // The test is <= so that the part after the last separator is kept even when empty: "a||"
    // gives "a", "" and "". Reaching the end sets pos past the size, which ends the loop.
    while (pos <= text.size()) {
        auto at = text.find(separator, pos);
        if (at == std::string::npos) at = text.size();
        parts.push_back(text.substr(pos, at - pos));
        pos = at + 1;
    }
    return parts;
}

double priceAt(const Security& s, int minute) {
    return todayPrice(s, minute);
}

int sessionMinute() {
    // Shifting the time by eight hours lets plain remainders give the GMT+8 time of day, whatever
    // the time zone of the host. The weekday plays no part.
    std::time_t t = now() + 8 * 3600;
    const int secondOfDay = static_cast<int>(t % 86400);
    // Hours and minutes are joined into one number, so 09:45 is 945 and can be compared directly
    // with the session limits.
    const int hhmm = secondOfDay / 3600 * 100 + secondOfDay / 60 % 60;
    if (hhmm < 930) return 240; // before the open the demo shows a whole day
    if (hhmm <= 1130) return (secondOfDay - (9 * 3600 + 30 * 60)) / 60;
    // During the lunch break the clock stands at 120, the last morning minute.
    if (hhmm < 1300) return 120;
    // The afternoon goes on from 120, so 13:30 is minute 150 and 15:00 is 240.
    if (hhmm <= 1500) return 120 + (secondOfDay - 13 * 3600) / 60;
    return 240;
}

int minuteTime(int minute) {
    // Minute 120 still belongs to the morning and gives 1130, while 121 gives 1301. Minute 240
    // gives 1500.
    int m = minute <= 120 ? 9 * 60 + 30 + minute : 13 * 60 + (minute - 120);
    return m / 60 * 100 + m % 60;
}

// Ids must run from 1 without gaps, in table order, because the fund list finds a field at index
// id - 1. The ids are also what the links list under "field" and name as the sort type.
const std::vector<FieldDef>& fieldDefs() {
    static const std::vector<FieldDef> defs = {
        {1, "code", FieldType::Text, "代码"},      {2, "name", FieldType::Unicode, "名称"},
        {3, "zjcj", FieldType::Packed, "最新"},    {4, "zhd", FieldType::Packed, "涨跌"},
        {5, "zdf", FieldType::Packed, "涨幅%"},    {6, "cjsl", FieldType::Int64, "成交量"},
        {7, "cjje", FieldType::Int64, "成交额"},   {8, "zrsp", FieldType::Packed, "昨收"},
        {9, "jrkp", FieldType::Packed, "今开"},    {10, "zgcj", FieldType::Packed, "最高"},
        {11, "zdcj", FieldType::Packed, "最低"},   {12, "hsl", FieldType::Packed, "换手%"},
        {13, "syl", FieldType::Packed, "市盈率"},  {14, "zhf", FieldType::Packed, "振幅%"},
        {15, "lb", FieldType::Packed, "量比"},     {16, "exchid", FieldType::Int32, "市场"},
        {17, "classid", FieldType::Int32, "类别"},  {18, "m5zdf", FieldType::Packed, "5分钟涨幅%", true},
        {19, "wb", FieldType::Packed, "委比%", true},    {20, "bj1", FieldType::Packed, "买一", true},
        {21, "sj1", FieldType::Packed, "卖一", true},
    };
    return defs;
}

namespace {

// The order of the field ids is the order of the columns in the answer, since the quote list adds
// its columns as it reads the ids. The default leaves out the fields marked listOnly.
std::string listLink(const std::string& head, const std::string& query,
                     const std::string& fields = "1|2|3|4|5|6|7|8|9|10|11|12|16|17") {
    return head + "?tc_mfuncno=31000&tc_sfuncno=2&" + query + "&field=" + fields + "&unlist=x|exchid|classid";
}

// The watch list's columns after code and name, in the order the client's
// local sort numbers them: 最新, 涨幅, 涨跌, 成交量, 成交额, 换手, 量比, 振幅,
// 5分钟涨幅, 最高, 最低, 今开, 昨收, 市盈率, 委比, 买一, 卖一, then the market
// (and the class) set aside.
constexpr const char* kWatchListFields = "1|2|3|5|4|6|7|12|15|14|18|10|11|9|8|13|19|20|21|16|17";

} // namespace

std::vector<RecordSet> menuSets() {
    RecordSet menu;
    // The rows added below give their cells in exactly this column order, so a new column needs a
    // new cell in the add helper too.
    menu.column("cm_menu_name", FieldType::Unicode, "名称")
        .column("cm_menu_link", FieldType::Text, "链接")
        .column("cm_menu_image", FieldType::Text, "图标")
        .column("cm_menu_id", FieldType::Int32, "编号")
        .column("cm_menu_ishide", FieldType::Int32, "隐藏")
        .column("cm_menu_pid", FieldType::Int32, "上级");
    // A pid of -1 puts an entry at the top level; otherwise it names the id of the parent. The
    // image cell stays empty for all entries.
    auto add = [&](std::int64_t id, std::int64_t pid, const std::string& name, const std::string& link,
                   std::int64_t hide = 0) {
        menu.row({name, link, std::string(), id, hide, pid});
    };
    add(1, -1, "自选股", listLink("zxhq", "type=5&direct=0", kWatchListFields));
    add(2, -1, "排行榜", "phlist");
    // Type is the id of the field to sort by and direct=0 means falling, so this list starts with
    // the largest 涨幅%, field 5. The next one sorts by field 7, the turnover.
    add(21, 2, "沪深A股涨幅", listLink("list", "market=1|2&class=00000&type=5&direct=0&count=15&offset=0"));
    add(22, 2, "沪深A股成交额", listLink("list", "market=1|2&class=00000&type=7&direct=0&count=15&offset=0"));
    // No field has the id 0, so type=0 leaves the indices in table order.
    add(3, -1, "指数", listLink("zgzs", "class=00001&type=0&direct=1&count=15&offset=0"));
    // The "more" menu: its children become the hidden quote tabs (sectors,
    // funds, global markets) and the branch map, in this order.
    add(12, -1, "更多", "morelist");
    add(4, 12, "板块分析", "blocklist");
    add(41, 4, "行业板块", listLink("list", "market=99&class=00099&type=5&direct=0&count=15&offset=0"));
    add(5, 12, "基金超市", "morelist");
    add(51, 5, "开放式基金", listLink("list", "class=00005&type=5&direct=0&count=15&offset=0"));
    add(52, 5, "基金公司", "openfundcolist?tc_mfuncno=504&tc_sfuncno=36");
    add(13, 12, "全球市场", "morelist");
    add(131, 13, "主要指数", listLink("list", "class=00001&type=0&direct=1&count=15&offset=0"));
    add(14, 12, "身边澄屿", "nearby");
    add(6, -1, "资讯", "infolist");
    add(61, 6, "要闻", "newslist?tc_mfuncno=504&tc_sfuncno=1&cont_sfunc=2&lmdm=yw");
    add(62, 6, "公司动态", "newslist?tc_mfuncno=504&tc_sfuncno=3&cont_sfunc=4&lmdm=gsdt");
    add(63, 6, "市场评论", "newslist?tc_mfuncno=504&tc_sfuncno=5&cont_sfunc=6&lmdm=scpl");
    // The last argument hides the entry. The F10 groups and the diagnosis are sent this way, with
    // their children still hanging below them.
    add(7, -1, "F10", "f10", 1);
    add(71, 7, "公司概况", "newscontent?tc_mfuncno=504&tc_sfuncno=20&lmdm=gsgk");
    add(72, 7, "财务数据", "newscontent?tc_mfuncno=504&tc_sfuncno=20&lmdm=cwsj");
    add(73, 7, "信息地雷", "newslist?tc_mfuncno=504&tc_sfuncno=10&lmdm=xxld");
    add(8, -1, "基金F10", "jjf10", 1);
    add(81, 8, "基金概况", "newscontent?tc_mfuncno=504&tc_sfuncno=20&lmdm=jjgk");
    add(10, -1, "债券F10", "zqf10", 1);
    add(101, 10, "债券概况", "newscontent?tc_mfuncno=504&tc_sfuncno=20&lmdm=zqgk");
    add(11, -1, "权证F10", "qzf10", 1);
    add(111, 11, "权证概况", "newscontent?tc_mfuncno=504&tc_sfuncno=20&lmdm=qzgk");
    // Stock diagnosis: the score list, its three sections and their details.
    add(9, -1, "个股诊断", "diaglist?tc_mfuncno=504&tc_sfuncno=82", 1);
    add(91, 9, "基本面", "jbmzdlist");
    add(92, 9, "技术面", "jsmzdlist");
    add(93, 9, "机构认同", "jgrtdlist");
    add(911, 91, "盈利能力", "link:collist?tc_mfuncno=504&tc_sfuncno=83&lmdm=ylnl");
    add(912, 91, "成长能力", "link:collist?tc_mfuncno=504&tc_sfuncno=83&lmdm=cznl");
    add(913, 91, "估值水平", "link:collist?tc_mfuncno=504&tc_sfuncno=83&lmdm=gzsp");
    add(921, 92, "趋势研判", "link:collist?tc_mfuncno=504&tc_sfuncno=83&lmdm=qsyp");
    add(922, 92, "资金流向", "link:collist?tc_mfuncno=504&tc_sfuncno=83&lmdm=zjlx");
    add(931, 93, "机构评级", "link:collist?tc_mfuncno=504&tc_sfuncno=83&lmdm=jgpj");

    // These hold the second and third place in the answer, so that the parameter set stays fourth.
    RecordSet unused1("reserved"), unused2("reserved");

    RecordSet params;
    params.column("sys_conf_key", FieldType::Text).column("sys_conf_value", FieldType::Unicode);
    params.row({std::string("sort"), std::string("3^4^5^6^7^8^9^10^11^12^")});
    // Entries are separated by '#', and each reads key, parameters split by '|', then ';' and the
    // label.
    params.row(
        {std::string("tech"), std::string("USEMACD|12|26|9;MACD指标#USEKDJ|9|3|3;KDJ指标#USERSI|6|12|24;"
                                          "RSI指标#USEWR|10|6;WR指标#USEBOLL|20;BOLL叠加#USEDMA|10|50|10;"
                                          "DMA指标#USEAROON|25;AROON指标#USECCI|14;CCI指标#USESAR|10|2|20;"
                                          "SAR叠加")});
    return {menu, unused1, unused2, params};
}

} // namespace firmsim::demo
