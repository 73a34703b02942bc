/*
 * Records envelopes in a RequestLog and checks the JSON line made for each, the byte budget for
 * lines kept in memory, and the count of arrivals per package id. The counts outlive the lines
 * dropped for the budget, but clear() resets them.
 */
#include "firmsim/RequestLog.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace firmsim;

TEST(RequestLog, LineIsJsonWithRepeatedNamesKeptOnceInTheirFirstPlace) {
    RequestLog log;
    Envelope env;
    env.mfunc = "9";
    env.sfunc = "1";
    env.packageId = 4;
    env.clear = {{"a", "1"}, {"b", "\"quoted\"\n"}, {"a", "2"}, {"pwd", "secret"}};
    log.record(3, "POST", env, "");
    const auto line = log.entries().at(0).line;
    // The ordered parser keeps the names as written, so the dump also proves their place: a stays
    // first but holds its last value, 2, and pwd is masked.
    const auto j = nlohmann::ordered_json::parse(line);
    EXPECT_EQ(j["connection"], 3);
    EXPECT_EQ(j["packageid"], 4);
    EXPECT_EQ(j["clear"].dump(), R"({"a":"2","b":"\"quoted\"\n","pwd":"******"})");
    EXPECT_FALSE(j.contains("error"));
}

TEST(RequestLog, MemoryKeepsTheLatestEntriesWithinItsBudget) {
    RequestLog log(256 * 1024);
    Envelope env;
    env.clear = {{"v", std::string(4096, 'x')}};
    for (int i = 0; i < 2000; ++i) {
        env.packageId = i;
        log.record(1, "POST", env, "");
    }
    // 2000 lines of 4 KB exceed the byte budget: the oldest went first.
    EXPECT_LT(log.size(), 64u);
    EXPECT_EQ(log.entries().back().envelope.packageId, 1999);
    std::size_t bytes = 0;
    for (const auto& e : log.entries())
        bytes += e.line.size();
    EXPECT_LE(bytes, 256u * 1024);
    // What arrived stays countable after its line left memory.
    EXPECT_EQ(log.receivedWithPackageId(3), 1u);
    EXPECT_EQ(log.receivedWithPackageId(2000), 0u);
}

TEST(RequestLog, CountsEveryArrivalOfAPackageIdAcrossConnections) {
    RequestLog log;
    Envelope env;
    env.packageId = 7;
    log.record(1, "POST", env, "");
    log.record(2, "POST", env, ""); // the same bytes again, on a new connection
    env.packageId = 8;
    log.record(2, "POST", env, "");
    EXPECT_EQ(log.receivedWithPackageId(7), 2u);
    EXPECT_EQ(log.receivedWithPackageId(8), 1u);
    log.clear();
    EXPECT_EQ(log.receivedWithPackageId(7), 0u);
}
