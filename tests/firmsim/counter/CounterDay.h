#pragma once

// A day on the demo counter replayed as the trade pages read it, for the
// day tables of the two demo customers: the pages' queries, one order of
// the forms, and the checks that every page must pass after any step.
#include <gtest/gtest.h>

#include "firmsim/Server.h"
#include "firmsim/charts/DemoPricePath.h"
#include "firmsim/counter/Counter.h"
#include "firmsim/counter/StockOrders.h"
#include "firmsim/counter/TradeCounter.h"

#include <map>
#include <memory>
#include <string>

namespace firmsim::counter::daytest {

class CounterDay : public ::testing::Test {
protected:
    static constexpr std::time_t kDayClock = 1796884200; // a weekday, 14:30 in Beijing: session minute 210

    explicit CounterDay(bool margin) : margin_(margin) {}

    void SetUp() override {
        demo::setFixedTime(kDayClock);
        reset();
    }
    void TearDown() override { demo::setFixedTime(std::nullopt); }

    // A fresh counter, logged in as the customer of the table.
    void reset() {
        server = std::make_unique<Server>();
        books = installTradeCounter(*server);
        books->with([&](Counter& c) {
            for (auto& customer : c.customers())
                if (customer.margin == margin_) session = c.erString(customer, margin_ ? 1 : 0);
        });
    }

    // The first set of a reply; a refusal fails the test.
    RecordSet answer(const std::string& mfunc, const std::string& sfunc, const std::string& pairs) {
        Envelope envelope;
        envelope.opened =
            parsePairs("TC_MFUNCNO=" + mfunc + "&TC_SFUNCNO=" + sfunc + "&" + session + "&" + pairs);
        auto handler = server->handlers().find(mfunc, sfunc);
        if (!handler) {
            ADD_FAILURE() << "no handler " << mfunc << "/" << sfunc;
            return {};
        }
        const Reply reply = (*handler)(Call{envelope, 1, *server});
        if (reply.sets.empty()) {
            ADD_FAILURE() << mfunc << "/" << sfunc << " answered nothing";
            return {};
        }
        if (reply.sets[0].info() == "error")
            ADD_FAILURE() << mfunc << "/" << sfunc << ": " << text(reply.sets[0], 0, 0);
        return reply.sets[0];
    }
    static std::string text(const RecordSet& set, std::size_t row, std::size_t column) {
        const Cell& cell = set.rows().at(row).at(column);
        return std::holds_alternative<std::string>(cell) ? std::get<std::string>(cell)
                                                         : std::to_string(std::get<std::int64_t>(cell));
    }
    static std::string text(const RecordSet& set, std::size_t row, const std::string& field) {
        for (std::size_t i = 0; i < set.columns().size(); ++i)
            if (set.columns()[i].name == field) return text(set, row, i);
        return "<no " + field + ">";
    }
    static Money money(const RecordSet& set, std::size_t row, const std::string& field) {
        return parseMoney(text(set, row, field)).value_or(-1);
    }

    // An order as a form sends it (500/6); its number.
    std::string submit(const std::string& pairs) {
        const RecordSet set = answer("500", "6", pairs + "&ordertime=" + std::to_string(kDayClock));
        return set.rows().empty() ? std::string() : text(set, 0, "ordersno");
    }
    // A price of the book now: its latest deal moved by whole ticks.
    static std::string price(const std::string& stkcode, int ticks) {
        return formatMoney(marketPrice(*findSecurity(stkcode)) + ticks * 10);
    }

    // The day's lists.
    RecordSet positions() {
        return answer("500", "3", "market=&secuid=&stkcode=&qryflag=1&count=9999&poststr=");
    }
    RecordSet orders() { return answer("500", "8", "position=poststr&count=9999&qryflag=1&poststr="); }
    RecordSet deals() { return answer("500", "9", "position=poststr&count=9999&qryflag=1&poststr="); }
    RecordSet statement() {
        return answer("500", "54", "strdate=20000101&enddate=20991231&count=1000&poststr=");
    }

    // What the positions are worth at this minute, summed.
    Money heldValue() {
        const RecordSet held = positions();
        Money value = 0;
        for (std::size_t i = 0; i < held.rows().size(); ++i)
            value += money(held, i, "mktval");
        return value;
    }

    // The statement's last line leaves the balance where the funds are.
    void statementEndsAt(Money fundbal) {
        const RecordSet lines = statement();
        const std::size_t count = lines.rows().size();
        if (count > 0) {
            EXPECT_EQ(money(lines, count - 1, "fundbal"), fundbal) << "对帐单";
        }
    }

    RecordSet deliveryNotes() {
        return answer("500", "126",
                      std::string(margin_ ? "rzrq=1&" : "") +
                          "strdate=20000101&enddate=20991231&count=1000&qryFlag=1&poststr=");
    }

    // What the pages show of the deals of a code or a kind: the delivery
    // notes (price, quantity, amount and the cash it moved), then the order
    // and deal summaries (count, quantity, amount and average price).
    std::string figuresOf(const std::string& codeOrKind) {
        const auto wanted = [&](const RecordSet& set, std::size_t i, const char* kind) {
            return text(set, i, "stkcode") == codeOrKind || text(set, i, kind) == codeOrKind;
        };
        std::string out;
        const RecordSet notes = deliveryNotes();
        for (std::size_t i = 0; i < notes.rows().size(); ++i)
            if (wanted(notes, i, "digestname"))
                out += "交割单 " + text(notes, i, "stkcode") + " " + text(notes, i, "digestname") + " " +
                       text(notes, i, "matchprice") + " " + text(notes, i, "matchqty") + " " +
                       text(notes, i, "matchamt") + " " + text(notes, i, "fundeffect") + "\n";
        const std::pair<const char*, std::string> summaries[] = {
            {"当日委托汇总", "228"}, {"当日成交汇总", "227"}, {"历史成交汇总", "229"}};
        for (const auto& [page, sfunc] : summaries) {
            const RecordSet sums = answer("500", sfunc, "strdate=20000101&enddate=20991231");
            for (std::size_t i = 0; i < sums.rows().size(); ++i)
                if (wanted(sums, i, "~bsflag"))
                    out += std::string(page) + " " + text(sums, i, "stkcode") + " " + text(sums, i, "~bsflag") +
                           " " + text(sums, i, "count") + " " + text(sums, i, "qty") + " " +
                           text(sums, i, "amount") + " " + text(sums, i, "avgprice") + "\n";
        }
        return out;
    }

    // The positions, one line each: code, balance/available, cost price and
    // floating profit.
    std::string positionLines() {
        const RecordSet held = positions();
        std::string out;
        for (std::size_t i = 0; i < held.rows().size(); ++i)
            out += text(held, i, "stkcode") + " " + text(held, i, "stkbal") + "/" + text(held, i, "stkavl") +
                   " " + text(held, i, "profitprice") + " " + text(held, i, "proincome") + "\n";
        return out;
    }

    // Every page names an order and its deals by the same kind, and shows
    // for an order the price it was given:
    // - 委托查询 names each deal's order as 成交查询 names the deal;
    // - the statement and the delivery notes name each deal by its kind too
    //   (a plain buy or sell as 证券买入 or 证券卖出), with the same amount;
    //   and the delivery notes show each deal's price and amount as 成交查询
    //   does;
    // - the summaries sum the orders and the deals by those kinds, the deals'
    //   amounts as well as their quantities;
    // - a buy's or a sell's price is its limit, which its deals keep to, or
    //   0 for a market-price order (a conversion or an exercise has none).
    void namesAgree() {
        const RecordSet placed = orders();
        const RecordSet filled = deals();
        const RecordSet lines = statement();
        const RecordSet notes = deliveryNotes();
        std::map<std::string, std::size_t> orderRow;
        for (std::size_t i = 0; i < placed.rows().size(); ++i)
            orderRow[text(placed, i, "ordersno")] = i;
        std::size_t line = 0;
        for (std::size_t i = 0; i < filled.rows().size(); ++i) {
            const std::string kind = text(filled, i, "~bsflag");
            SCOPED_TRACE("deal " + text(filled, i, "matchcode") + " " + kind);
            const auto order = orderRow.find(text(filled, i, "ordersno"));
            ASSERT_NE(order, orderRow.end());
            EXPECT_EQ(text(placed, order->second, "~bsflag"), kind) << "委托查询";
            const Money limit = money(placed, order->second, "orderprice");
            const Money at = money(filled, i, "matchprice");
            const bool buy = kind.find("买") != std::string::npos;
            if (buy || kind.find("卖") != std::string::npos) {
                EXPECT_TRUE(limit == 0 || (buy ? at <= limit : at >= limit))
                    << "委托价格 " << limit << " and a fill at " << at;
            }
            const std::string digest = kind == "买入" ? "证券买入" : kind == "卖出" ? "证券卖出" : kind;
            while (line < lines.rows().size() && text(lines, line, "stkcode").empty())
                ++line;
            ASSERT_LT(line, lines.rows().size()) << "对帐单";
            EXPECT_EQ(text(lines, line, "digestname"), digest) << "对帐单";
            ASSERT_LT(i, notes.rows().size()) << "交割单";
            EXPECT_EQ(text(notes, i, "digestname"), digest) << "交割单";
            EXPECT_EQ(text(notes, i, "fundeffect"), text(lines, line, "fundeffect")) << "交割单";
            EXPECT_EQ(text(notes, i, "matchprice"), text(filled, i, "matchprice")) << "交割单";
            EXPECT_EQ(text(notes, i, "matchamt"), text(filled, i, "matchamt")) << "交割单";
            ++line;
        }
        EXPECT_EQ(notes.rows().size(), filled.rows().size()) << "交割单";
        // The summaries: per code and kind, the quantities of the lists (and
        // of the deals their amounts).
        using Sums = std::map<std::string, std::pair<std::int64_t, Money>>;
        auto sums = [&](const RecordSet& list, const char* qty, const char* amount) {
            Sums out;
            for (std::size_t i = 0; i < list.rows().size(); ++i) {
                auto& sum = out[text(list, i, "stkcode") + " " + text(list, i, "~bsflag")];
                sum.first += std::stoll(text(list, i, qty));
                if (amount) sum.second += money(list, i, amount);
            }
            return out;
        };
        auto summed = [&](const std::string& sfunc, bool amounts) {
            return sums(answer("500", sfunc, ""), "qty", amounts ? "amount" : nullptr);
        };
        EXPECT_EQ(summed("228", false), sums(placed, "orderqty", nullptr)) << "当日委托汇总";
        EXPECT_EQ(summed("227", true), sums(filled, "matchqty", "matchamt")) << "当日成交汇总";
    }

    std::unique_ptr<Server> server;
    std::shared_ptr<Counter> books;
    std::string session;

private:
    bool margin_;
};

} // namespace firmsim::counter::daytest
