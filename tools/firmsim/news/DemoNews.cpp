// The demo news service: three columns whose headlines are dated around
// today on the GMT+8 clock, their articles with readers' ratings, and each
// customer's favourites.
#include "firmsim/news/DemoNews.h"

#include "firmsim/Server.h"
#include "firmsim/charts/DemoPricePath.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace firmsim {
namespace news {

namespace {

// The list function answers the column's headlines, and the next number up is the column's article
// function, as installNewsHandlers registers them.
struct Column {
    int listFunction;
    const char* name;
    int count;      // headlines in the column
    int hoursApart; // between two headlines
};

// An entry's place here is part of its article ids, so reordering or inserting columns gives
// existing favourites and votes other articles. The functions go up in twos because each column
// also takes listFunction + 1. A count must stay within 1000, or ids would run into the next
// column's.
constexpr Column kColumns[] = {{1, "要闻", 30, 3}, {3, "公司动态", 15, 5}, {5, "市场评论", 8, 11}};

const Column* columnOf(int listFunction) {
    for (const auto& c : kColumns)
        if (c.listFunction == listFunction) return &c;
    return nullptr;
}

// Which column an article id belongs to (ids are 1000 × the column's
// position + the headline's number).
const Column* columnOfArticle(std::int32_t id) {
    // Id 2014 gives position 1, the second column, and its number 14 is below that column's count
    // of 15; 2015 is refused. Ids under 1000, and the -1 used for a missing id, give a negative
    // position and so no column.
    const int position = id / 1000 - 1;
    if (position < 0 || position >= int(std::size(kColumns))) return nullptr;
    const Column& c = kColumns[position];
    return id % 1000 < c.count ? &c : nullptr;
}

const char* const kSubjects[] = {"银行板块", "券商板块", "医药板块", "新能源板块",
                                 "消费板块", "半导体板块", "地产板块", "演示指数"};
const char* const kEvents[] = {"成交温和放大", "震荡整理", "资金净流入", "午后走强", "获机构关注"};

// Subject and event pairs differ for the first forty headlines of a column.
std::string topicFor(int n, int position) {
    // The subject moves on with every headline and the event with every eighth. For n = 9 at
    // position 1 the subject index is 10 % 8 = 2 and the event index (1 + 1) % 5 = 2. Adding the
    // position makes the columns start on different topics.
    return std::string(kSubjects[(n + position) % 8]) + kEvents[(n / 8 + position) % 5];
}

std::string digestFor(const Column& c, int n, int position) {
    std::string text = std::string("【") + c.name + "】" + topicFor(n, position) +
                       "。本文为演示资讯，内容由模拟服务器生成，所涉公司、数据与观点均为虚构，仅供演示之用。";
    // Every fourth headline (n = 3, 7, 11 and so on) gets a longer digest, so the texts differ in
    // length.
    if (n % 4 == 3) text += "后续进展请关注本栏目的更新，市场有风险，投资需谨慎。";
    return text;
}

// Trailing text is ignored, so "12abc" gives 12, and only text without a leading number gives the
// fallback. strtoll stops at the long long limits and the clamp then brings the value into the int
// range, so the cast can't wrap.
int toInt(const std::string& s, int fallback = 0) {
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (end == s.c_str()) return fallback;
    return int(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The client escapes the favourite's title and time as UTF-8.
std::string percentDecoded(const std::string& s) {
    // Works byte by byte, so a character of several bytes comes together from consecutive escapes:
    // "%E8%A6%81" becomes the three UTF-8 bytes of 要. A '%' without two hex digits after it is
    // copied as it stands, and so is a '+'.
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // i + 2 must still be inside the string, so a cut-off "%4" at the end is kept as text.
        if (s[i] == '%' && i + 2 < s.size()) {
            const int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += char(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// Title, time and summary are copies taken when the article is kept. The headlines are dated
// afresh from the current time on each request, while a kept entry holds its stored time.
struct Favourite {
    std::int32_t id = 0;
    std::string title, time, summary;
};

// The counts start above zero, so an article shows ratings before anyone has voted. The voters set
// holds customer ids and limits each to one vote per article.
struct Votes {
    std::int64_t counts[4] = {12, 30, 8, 2}; // 非常满意, 满意, 一般, 不满意
    std::set<std::string> voters;
};

// What customers did: per server, guarded for the server's thread.
struct NewsState {
    // Handlers lock this before touching either map. favouritesOf doesn't lock it itself, so its
    // caller must already hold it and keep holding it while using the returned reference.
    std::mutex mutex;
    std::map<std::string, std::vector<Favourite>> favourites; // by customer id
    std::map<std::int32_t, Votes> votes;                      // by article id

    // A customer's favourites; a customer new to the server starts with one
    // kept article, so that the list has something to show.
    std::vector<Favourite>& favouritesOf(const std::string& customer) {
        // The entry is added only on the customer's first call, so someone who removes every
        // favourite keeps an empty list and doesn't get the starting article again.
        auto [it, added] = favourites.try_emplace(customer);
        if (added) {
            const auto column = columnHeadlines(1, demo::now());
            // The second headline of the first column, id 1001; at() throws if that column ever
            // has fewer than two headlines.
            const Headline& h = column.at(1);
            it->second.push_back({h.id, h.title, h.date, h.digest});
        }
        return it->second;
    }
};

// A field the request lacks reads as "", which toInt then turns into its fallback.
std::string value(const Call& call, const char* name) {
    return call.envelope.value(name).value_or("");
}

// The one-number answer of the favourite and rating functions: 1 for done, 0 for refused or
// nothing changed, -1 for an article the customer has already rated.
RecordSet erInt(std::int64_t n) {
    RecordSet set;
    set.column("ER_Int", FieldType::Int32).row({n});
    return set;
}

RecordSet headlineSet(const std::vector<Headline>& list, int size) {
    RecordSet set("get news");
    set.column("title", FieldType::Unicode).column("pid", FieldType::Int32).column("pdate", FieldType::Text);
    set.column("digest", FieldType::Unicode);
    // A negative size gives the columns without rows, and a size above the list's length gives the
    // whole list.
    const auto n = std::size_t(std::clamp(size, 0, int(list.size())));
    for (std::size_t i = 0; i < n; ++i)
        set.row({list[i].title, std::int64_t{list[i].id}, list[i].date, list[i].digest});
    return set;
}

// Builds the article's column again rather than storing it. Title and digest depend only on the
// id, but the date moves with `now`.
std::optional<Headline> findArticle(std::int32_t id, std::time_t now) {
    const Column* c = columnOfArticle(id);
    if (!c) return std::nullopt;
    for (const auto& h : columnHeadlines(c->listFunction, now))
        if (h.id == id) return h;
    return std::nullopt;
}

// An article's text by its id. The client asks under the article function
// of the column list it asked for last (the "cont_sfunc" of that column's
// menu link), also for a favourite of another column: every column's
// article function answers every article.
Reply article(const Call& call, NewsState& state) {
    const std::int32_t id = toInt(value(call, "newsid"), -1);
    // Looked up before the lock because it uses no shared state, and before votes[id], which would
    // otherwise create an entry for an id that has no article.
    const auto headline = findArticle(id, demo::now());
    if (!headline) return Reply::ok({RecordSet::error("资讯不存在")});
    const std::string customer = value(call, "phonenum");
    std::lock_guard lock(state.mutex);
    const Votes& v = state.votes[id];
    // The customer id arrives as "phonenum" here and as "customerid" in the other functions; both
    // are keys into the same favourites map.
    const auto& favs = state.favouritesOf(customer);
    const bool kept = std::any_of(favs.begin(), favs.end(), [&](const Favourite& f) { return f.id == id; });
    RecordSet set("get news content");
    set.column("ptitle", FieldType::Unicode).column("psummurize", FieldType::Unicode);
    for (const char* c : {"vgood", "good", "yiban", "nogood", "isSc"})
        set.column(c, FieldType::Int32);
    set.row({headline->title,
             headline->digest + "\n\n" +
                 "演示正文：今日两市整体运行平稳，成交量较上一交易日略有变化。"
                 "以上内容由模拟服务器生成，不构成任何投资建议。",
             v.counts[0], v.counts[1], v.counts[2], v.counts[3], std::int64_t{kept ? 1 : 0}});
    return Reply::ok({set});
}

} // namespace

std::string gmt8Text(std::time_t moment) {
    // Adding eight hours and then splitting the result as UTC gives the GMT+8 clock whatever time
    // zone the host is set to.
    const std::time_t shifted = moment + 8 * 3600;
    std::tm tm{};
    gmtime_r(&shifted, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

std::vector<Headline> columnHeadlines(int listFunction, std::time_t now) {
    std::vector<Headline> out;
    const Column* c = columnOf(listFunction);
    if (!c) return out;
    // Counted from one, so the columns' ids start at 1000, 2000 and 3000, which is what
    // columnOfArticle takes apart.
    const int position = int(c - kColumns) + 1;
    for (int n = 0; n < c->count; ++n) {
        // The newest a quarter of an hour ago, then one every few hours.
        const std::time_t at = now - 15 * 60 - std::time_t(n) * c->hoursApart * 3600;
        // For list function 3 and n = 2 the id is 2002 and the date lies 10 hours 15 minutes
        // before `now`.
        out.push_back({position * 1000 + n, std::string(c->name) + "：" + topicFor(n, position),
                       gmt8Text(at) + ".0", digestFor(*c, n, position)});
    }
    return out;
}

} // namespace news

void installNewsHandlers(Server& server) {
    using namespace news;
    // Each handler that needs the state holds a share of it, so it lives as long as they do. A new
    // one is made per call, which keeps servers apart.
    auto state = std::make_shared<NewsState>();
    auto& t = server.handlers();
    for (const auto& c : kColumns) {
        const int list = c.listFunction;
        t.set("504", std::to_string(list), [list](const Call& call) {
            return Reply::ok({headlineSet(columnHeadlines(list, demo::now()), toInt(value(call, "size"), 12))});
        });
        t.set("504", std::to_string(list + 1), [state](const Call& call) { return article(call, *state); });
    }
    t.set("504", "95", [state](const Call& call) {
        RecordSet set("get favourites");
        set.column("title", FieldType::Unicode).column("zixunid", FieldType::Int32);
        set.column("zixuntime", FieldType::Text).column("psummurize", FieldType::Unicode);
        // Pages count from one. With 130 favourites, index 2 and size 100 give rows 100 to 129; a
        // page past the end has first equal to last and so no rows.
        const int index = std::max(1, toInt(value(call, "index"), 1));
        const int size = std::clamp(toInt(value(call, "size"), 100), 0, 1000);
        std::lock_guard lock(state->mutex);
        const auto& favs = state->favouritesOf(value(call, "customerid"));
        const std::size_t first = std::min(favs.size(), std::size_t(index - 1) * std::size_t(size));
        const std::size_t last = std::min(favs.size(), first + std::size_t(size));
        for (std::size_t i = first; i < last; ++i)
            set.row({favs[i].title, std::int64_t{favs[i].id}, favs[i].time, favs[i].summary});
        return Reply::ok({set});
    });
    t.set("504", "92", [state](const Call& call) {
        const std::int32_t id = toInt(value(call, "zixunid"), -1);
        const auto headline = findArticle(id, demo::now());
        if (!headline) return Reply::ok({erInt(0)});
        std::lock_guard lock(state->mutex);
        auto& favs = state->favouritesOf(value(call, "customerid"));
        // Adding an article that is already kept changes nothing and still answers 1.
        if (std::none_of(favs.begin(), favs.end(), [&](const Favourite& f) { return f.id == id; })) {
            std::string title = percentDecoded(value(call, "title"));
            std::string time = percentDecoded(value(call, "time"));
            // New favourites go to the front, so the list runs from the latest kept. The client's
            // title and time win over the headline's own unless they are empty; the summary comes
            // from the headline.
            favs.insert(favs.begin(), {id, title.empty() ? headline->title : title,
                                       time.empty() ? headline->date : time, headline->digest});
        }
        return Reply::ok({erInt(1)});
    });
    t.set("504", "93", [state](const Call& call) {
        const std::int32_t id = toInt(value(call, "zixunid"), -1);
        std::lock_guard lock(state->mutex);
        auto& favs = state->favouritesOf(value(call, "customerid"));
        // The size before and after tells whether anything was removed; an id that isn't in the
        // list answers 0.
        const auto before = favs.size();
        favs.erase(std::remove_if(favs.begin(), favs.end(), [&](const Favourite& f) { return f.id == id; }),
                   favs.end());
        return Reply::ok({erInt(favs.size() < before ? 1 : 0)});
    });
    t.set("504", "91", [state](const Call& call) {
        const std::int32_t id = toInt(value(call, "zixunid"), -1);
        const int dp = toInt(value(call, "dp"), 0);
        // dp picks the rating from 1 to 4 and is stored at counts[dp - 1]; a missing dp reads as 0
        // and is refused.
        if (dp < 1 || dp > 4 || !findArticle(id, demo::now())) return Reply::ok({erInt(0)});
        std::lock_guard lock(state->mutex);
        Votes& v = state->votes[id];
        // insert reports false for a customer who has already rated this article, so this must run
        // before the count goes up.
        if (!v.voters.insert(value(call, "customerid")).second) return Reply::ok({erInt(-1)});
        ++v.counts[dp - 1];
        return Reply::ok({erInt(1)});
    });
}

} // namespace firmsim
