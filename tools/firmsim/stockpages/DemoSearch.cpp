// The stock search over the demo market (31000/10): a pattern ending in a
// digit (type 1) matches codes that contain it, any other (type 2) the
// pinyin initials of names that begin with it, or codes that contain it.
// Sectors answer with "BK" before their code, as the firm's server does.
#include "firmsim/stockpages/StockPageData.h"

#include <algorithm>
#include <map>

namespace firmsim::stockpages {

namespace {

// The keys must match the demo securities' names exactly. A name left out here can still be found
// by its code, but not by initials.
const std::map<std::string, std::string>& initials() {
    static const std::map<std::string, std::string> table = {
        {"上证指数", "SZZS"},     {"深圳成指", "SZCZ"},     {"沪深300", "HS300"},  {"创业板指", "CYBZ"},
        {"华辰科技", "HCKJ"},     {"北岳能源", "BYNY"},     {"江临银行", "JLYH"},  {"青禾医药", "QHYY"},
        {"远川电气", "YCDQ"},     {"明泰食品", "MTSP"},     {"海岚港务", "HLGW"},  {"云栖软件", "YQRJ"},
        {"金穗农业", "JSNY"},     {"恒峰钢铁", "HFGT"},     {"启元证券", "QYZQ"},  {"星汇传媒", "XHCM"},
        {"瑞和地产", "RHDC"},     {"东澜汽车", "DLQC"},     {"丰茂化工", "FMHG"},  {"安澄保险", "ACBX"},
        {"嘉宁电子", "JNDZ"},     {"鼎盛建工", "DSJG"},     {"天衡物流", "THWL"},  {"南屿旅游", "NYLY"},
        {"广信通信", "GXTX"},     {"曜石新材", "YSXC"},     {"松岩水泥", "SYSN"},  {"德禾家电", "DHJD"},
        {"玄武航空", "XWHK"},     {"润川环保", "RCHB"},     {"博朗教育", "BLJY"},  {"合悦零售", "HYLS"},
        {"长湖水务", "CHSW"},     {"凌霄半导体", "LXBDT"},  {"半导体板块", "BDTBK"}, {"新能源板块", "XNYBK"},
        {"银行板块", "YHBK"},     {"演示成长基金", "YSCZJJ"}, {"演示价值基金", "YSJZJJ"},
    };
    return table;
}

// Changes only ASCII letters, so the bytes of Chinese text in a pattern stay as they are, whatever
// the locale.
std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return text;
}

} // namespace

std::string pinyinInitials(const std::string& name) {
    const auto& table = initials();
    auto it = table.find(name);
    return it == table.end() ? std::string() : it->second;
}

std::vector<const demo::Security*> searchSecurities(const std::string& pattern, int type, std::size_t count) {
    std::vector<const demo::Security*> found;
    const std::string p = upper(pattern);
    // An empty pattern would otherwise be found in every code.
    if (p.empty()) return found;
    for (const auto& s : demo::securities()) {
        // Tested before a match is added, so a count of 0 finds nothing. Matches keep the order of
        // the demo securities.
        if (found.size() >= count) break;
        // The prefix is part of the text searched, so "bk" finds the sectors by code even with
        // type 1.
        const std::string code = (s.market == 99 ? "BK" : "") + s.code;
        const bool byCode = code.find(p) != std::string::npos;
        // rfind from position 0 accepts a match only at the start: "BD" finds "BDTBK" but "DT"
        // does not. A name without initials gives "", which can't begin with a pattern that isn't
        // empty.
        const bool byName = type != 1 && pinyinInitials(s.name).rfind(p, 0) == 0;
        if (byCode || byName) found.push_back(&s);
    }
    return found;
}

Reply search(const Call& call) {
    const std::string pattern = call.envelope.value("pattern").value_or("");
    const int type = toInt(call.envelope.value("type").value_or("1"), 1);
    // Held to 0 to 100, so the cast to size_t below never sees a negative number. A count of 0
    // ends in the "not found" reply.
    const int count = std::clamp(toInt(call.envelope.value("count").value_or("100"), 100), 0, 100);
    const auto found = searchSecurities(pattern, type, std::size_t(count));
    if (found.empty()) return Reply::ok({RecordSet::error("没有找到相关证券")});
    RecordSet set("hq.search");
    set.column("code", FieldType::Text, "代码").column("name", FieldType::Unicode, "名称");
    set.column("exchid", FieldType::Int32).column("classid", FieldType::Int32);
    for (const auto* s : found)
        set.row({(s->market == 99 ? "BK" : "") + s->code, s->name, std::int64_t{s->market},
                 std::int64_t{s->classId}});
    return Reply::ok({set});
}

} // namespace firmsim::stockpages
