#pragma once

// Large pages for the tests and the benchmarks (bench/platform/html).

#include <string>
#include <vector>

#include "html/PageBudget.h"
#include "html/WebFetcher.h"

namespace htmltest {

inline std::string repeated(const std::string& piece, std::size_t n) {
    std::string out;
    out.reserve(piece.size() * n);
    for (std::size_t i = 0; i < n; ++i)
        out += piece;
    return out;
}

// Copies of a piece between head and tail, to just under the web fetcher's
// cap. Where the piece holds "#", each copy has its number there instead.
inline std::string eightMegabytes(const std::string& head, const std::string& piece,
                                  const std::string& tail) {
    const std::size_t size = html::WebFetcher::kMaxBodyBytes - 1024;
    const auto hash = piece.find('#');
    if (hash == std::string::npos)
        return head + repeated(piece, (size - head.size() - tail.size()) / piece.size()) + tail;
    std::string text = head;
    text.reserve(size);
    for (std::size_t i = 0;; ++i) {
        const std::string copy = piece.substr(0, hash) + std::to_string(i) + piece.substr(hash + 1);
        if (text.size() + copy.size() + tail.size() > size) break;
        text += copy;
    }
    return text + tail;
}

// A style element of n rules, each with its number in place of the first
// "#" of rule, all of them in place of the "%" of around.
inline std::string numberedRules(std::size_t n, const std::string& rule, const std::string& around = "%") {
    std::string css;
    for (std::size_t i = 0; i < n; ++i) {
        std::string r = rule;
        if (const auto hash = r.find('#'); hash != std::string::npos) r.replace(hash, 1, std::to_string(i));
        css += r;
    }
    std::string sheet = around;
    sheet.replace(sheet.find('%'), 1, css);
    return "<style>" + sheet + "</style>";
}

// A short page over the budget: more paragraphs than its work allows.
inline std::string overTheBudget() {
    return repeated("<p>段落</p>", html::PageBudget::kMaxWork / html::PageBudget::kElementWork + 1);
}

// Chinese prose of a report or an article: sentences taken in turn from a
// few, with figures that change from one to the next, cut at `characters`
// characters (code points). `from` picks where in the
// sentences it starts, so that pieces of a page differ.
inline std::string chineseProse(std::size_t characters, std::size_t from = 0) {
    static const std::vector<std::string> sentences = {
        "报告期内，公司实现营业收入#亿元，同比增长百分之十二点五，主要得益于财富管理业务的稳步发展。",
        "本基金在严格控制风险和保持资产流动性的基础上，力争为基金份额持有人获取超过业绩比较基准的稳定收益。",
        "截至#年末，客户托管资产规模较上年末增加，机构客户数量与交易活跃度均有所提升。",
        "证券市场价格受宏观经济、政策调整、投资者心理等多种因素影响，投资者应当充分认识投资风险。",
        "公司持续完善全面风险管理体系，将流动性风险、信用风险和操作风险纳入统一的监测与报告框架。",
        "“稳中求进”仍是本年度经营工作的总基调；各分支机构围绕客户需求，优化服务流程（详见附表#）。",
        "基金管理人承诺以诚实信用、勤勉尽责的原则管理和运用基金资产，但不保证基金一定盈利。",
        "受市场波动影响，自营投资收益有所回落，固定收益类投资规模维持在合理区间，杠杆率保持稳定。",
    };
    std::string text;
    text.reserve(characters * 3 + 64);
    std::size_t count = 0;
    for (std::size_t i = from; count < characters; ++i) {
        std::string s = sentences[i % sentences.size()];
        if (const auto hash = s.find('#'); hash != std::string::npos)
            s = s.substr(0, hash) + std::to_string(2000 + i % 100) + s.substr(hash + 1);
        for (std::size_t at = 0; at < s.size() && count < characters; ++count) {
            std::size_t end = at + 1;
            while (end < s.size() && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80)
                ++end;
            text.append(s, at, end - at);
            at = end;
        }
    }
    return text;
}

// Pages of kinds that news sites, a firm's site and contract documents
// serve, each much larger than the firm's own pages.

// The body of a news article from a content system: 600 paragraphs whose
// 1,800 elements each carry their own style attribute (about 200 KiB).
inline std::string styledNewsBody() {
    std::string page = "<html><head><meta charset=\"utf-8\"><title>年度经营情况综述</title></head>"
                       "<body style=\"margin:0;padding:12px;background:#fff\">\n";
    for (std::size_t i = 0; i < 600; ++i) {
        page += "<p style=\"margin:0 0 12px 0;text-indent:2em;line-height:1.75;font-size:16px;color:#333\">"
                "<span style=\"font-family:SimSun,serif;letter-spacing:0.5px;color:#222\">" +
                chineseProse(24, i) +
                "</span><span style=\"color:#c00;font-weight:bold;background:#fffbe6\">" +
                chineseProse(12, i + 3) + "</span></p>\n";
    }
    return page + "</body></html>";
}

// A site page with a style sheet of 700 rules of four declarations each
// (class, id, descendant and child selectors, some with :hover) over 2,200
// elements (about 140 KiB).
inline std::string siteWithLargeStyleSheet() {
    std::string page = "<html><head><meta charset=\"utf-8\"><title>澄屿证券 - 首页</title><style>\n";
    for (std::size_t i = 0; i < 700; ++i) {
        const std::string n = std::to_string(i % 100);
        switch (i % 7) {
        case 0:
            page += ".mod-" + n + " .title a";
            break;
        case 1:
            page += "#nav li.item-" + n + ">a:hover";
            break;
        case 2:
            page += ".list-" + n + " li";
            break;
        case 3:
            page += "div.box-" + n + " p span";
            break;
        case 4:
            page += ".mod-" + n + " .list-" + n + " li .date";
            break;
        case 5:
            page += "ul.links-" + n + " a";
            break;
        default:
            page += ".foot-" + n + " p";
            break;
        }
        page +=
            "{color:#1a4f8b;font-size:14px;line-height:22px;margin:0 0 " + std::to_string(i % 9) + "px 0}\n";
    }
    page += "</style></head><body>\n<ul id=\"nav\">";
    std::size_t elements = 4; // html, head, title, style; body below
    for (std::size_t i = 0; i < 40; ++i, elements += 2)
        page += "<li class=\"item-" + std::to_string(i) + "\"><a href=\"/c/" + std::to_string(i) +
                ".html\">栏目" + std::to_string(i) + "</a></li>";
    page += "</ul>\n";
    elements += 2;
    for (std::size_t m = 0; elements < 2200; ++m) {
        const std::string n = std::to_string(m % 100);
        page += "<div class=\"mod-" + n + " box-" + n + "\"><h3 class=\"title\"><a href=\"/m/" + n +
                ".html\">" + chineseProse(6, m) + "</a></h3><ul class=\"list-" + n + "\">";
        elements += 4;
        for (std::size_t k = 0; k < 8; ++k, elements += 3)
            page += "<li><a href=\"/news/2024/05/" + std::to_string(m * 8 + k) + ".html\">" +
                    chineseProse(12, m + k) + "</a><span class=\"date\">05-" + std::to_string(10 + k) +
                    "</span></li>";
        page += "</ul></div>\n";
    }
    return page + "</body></html>";
}

// A statement of 1,000 rows of 8 columns, with its header row (about
// 125 KiB).
inline std::string longTable(std::size_t rows = 1000) {
    std::string page = "<html><head><meta charset=\"utf-8\"><title>交割单</title><style>"
                       "table{border-collapse:collapse;font-size:12px}"
                       "th,td{border:1px solid #ccc;padding:2px 4px}th{background:#eee}</style></head>"
                       "<body><table><tr><th>日期</th><th>代码</th><th>名称</th><th>业务</th>"
                       "<th>价格</th><th>数量</th><th>金额</th><th>状态</th></tr>\n";
    for (std::size_t i = 0; i < rows; ++i) {
        const std::string day = std::to_string(10 + i % 20);
        page += "<tr><td>05-" + day + "</td><td>" + std::to_string(600100 + i % 50) +
                "</td><td>华辰科技</td><td>" + (i % 2 ? "卖出" : "买入") + "</td><td>" +
                std::to_string(4 + i % 7) + ".60</td><td>" + std::to_string(100 * (1 + i % 9)) + "</td><td>" +
                std::to_string(460 * (1 + i % 9)) + "</td><td>成交</td></tr>";
    }
    return page + "</table></body></html>";
}

// A report in Chinese of 130,000 characters in paragraphs of 200, under a
// heading every 20 paragraphs (about 390 KiB).
inline std::string chineseReport(std::size_t characters = 130000) {
    std::string page = "<html><head><meta charset=\"utf-8\"><title>年度报告</title>"
                       "<style>body{font-size:15px;line-height:1.6}h2{font-size:17px}</style></head><body>\n";
    std::size_t count = 0;
    for (std::size_t i = 0; count < characters; ++i) {
        if (i % 20 == 0) page += "<h2>第" + std::to_string(i / 20 + 1) + "节 经营情况讨论与分析</h2>\n";
        const std::size_t n = std::min<std::size_t>(200, characters - count);
        page += "<p>" + chineseProse(n, i) + "</p>\n";
        count += n;
    }
    return page + "</body></html>";
}

// A firm's list of notices, each a link with its date floated right before
// it, n items (520 are about 70 KiB).
inline std::string noticeList(std::size_t n) {
    std::string page = "<html><head><meta charset=\"utf-8\"><title>公告</title></head><body><ul>\n";
    for (std::size_t i = 0; i < n; ++i) {
        const std::string k = std::to_string(i + 1), day = std::to_string(10 + i % 20);
        page += "<li><span style=\"float:right\">2024-05-" + day + "</span><a href=\"/notice/2024/" + k +
                ".html\">关于召开第" + k + "次临时股东大会的通知</a></li>\n";
    }
    return page + "</ul></body></html>";
}

// The pages above, by name (the notice list of 520 items).
struct NamedPage {
    const char* name;
    std::string (*make)();
};
inline constexpr NamedPage kOrdinaryPages[] = {
    {"StyledNewsBody", [] { return styledNewsBody(); }},
    {"SiteWithLargeStyleSheet", [] { return siteWithLargeStyleSheet(); }},
    {"LongTable", [] { return longTable(); }},
    {"ChineseReport", [] { return chineseReport(); }},
    {"NoticeList", [] { return noticeList(520); }},
};

} // namespace htmltest
