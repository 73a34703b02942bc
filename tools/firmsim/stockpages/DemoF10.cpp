// The company data of a demo security (504/20): one text per section id
// (lmdm) of the stock, fund, bond and warrant data menus.
#include "firmsim/Server.h"
#include "firmsim/charts/DemoPricePath.h"
#include "firmsim/stockpages/StockPageData.h"

#include <cstdio>
#include <map>

namespace firmsim::stockpages {

namespace {

std::string price(double value, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

// Wraps the section's fixed body in the security's own name, code and previous close, so the name
// and close are what differ between securities in one section.
std::string sectionText(const std::string& section, const demo::Security& s) {
    const std::string name = s.name + "（" + s.code + "）";
    const std::string close = price(s.prevClose, demo::decimalsOf(s));
    // Built on the first call and shared by later ones; the keys are the lmdm values the client
    // sends.
    static const std::map<std::string, std::string> bodies = {
        {"gsgk", "公司概况\n成立日期：2001年6月18日\n注册资本：12.6亿元\n主营业务：演示产品的研发、生产与销售\n"
                 "所属行业：演示行业\n员工人数：4,860人"},
        {"cwsj", "财务数据（2026年三季报）\n营业收入：86.3亿元，同比增长12.4%\n净利润：9.7亿元，同比增长8.1%\n"
                 "每股收益：0.77元\n每股净资产：6.42元\n净资产收益率：11.9%"},
        {"jjgk", "基金概况\n基金类型：契约型开放式\n成立日期：2015年3月2日\n基金经理：演示经理\n"
                 "管理费率：1.50%\n托管费率：0.25%"},
        {"zqgk", "债券概况\n发行规模：20亿元\n票面利率：3.25%\n付息方式：每年付息\n到期日：2031年9月30日"},
        {"qzgk", "权证概况\n行权比例：1:1\n行权价格：5.80元\n存续期：2026年1月5日至2027年1月4日"},
    };
    auto it = bodies.find(section);
    // An unknown or missing section id isn't an error: the reply keeps the heading and says there
    // is no material.
    const std::string body = it != bodies.end() ? it->second : "本栏目暂无资料";
    return name + " 昨收 " + close + "\n" + body + "\n（演示数据，均为虚构）";
}

} // namespace

Reply companyData(const Call& call) {
    const std::string code = call.envelope.value("stkcode").value_or("");
    const std::string wire = call.envelope.value("stockcode").value_or("");
    // The lookup goes by the wire code in "stockcode", which needs its market after a dot;
    // "stkcode" serves only for the error text.
    const demo::Security* s = byWireCode(wire);
    if (!s) return Reply::ok({RecordSet::error("没有找到证券 " + code)});
    RecordSet set;
    set.column("content", FieldType::Unicode).row({sectionText(call.envelope.value("lmdm").value_or(""), *s)});
    return Reply::ok({set});
}

} // namespace firmsim::stockpages
