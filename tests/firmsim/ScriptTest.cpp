/*
 * Loads JSON scripts of canned answers and faults, and checks them through a real server over a
 * socket. loadScript fills a handler table and a fault plan, either ones the test owns or the
 * server's own once it has started; a script file named in the options is loaded by start()
 * instead. Replies are compared byte for byte with record sets built in code.
 */
#include "firmsim/Handlers.h"
#include "firmsim/Server.h"

#include "firmsim/RawClient.h"

#include <gtest/gtest.h>

#include <fstream>
#include "support/TestHome.h"

using namespace firmsim;
using namespace firmsim::test;

TEST(Script, HandlersAndFaultsFromJson) {
    const std::string script = R"({
      "handlers": [
        { "mfunc": "31000", "sfunc": "40",
          "sets": [ { "info": "hq.zx",
                      "columns": [ { "name": "code", "type": 9, "desc": "代码" },
                                   { "name": "zjcj", "type": 102 },
                                   { "name": "pic", "type": 14 } ],
                      "rows": [ [ "600000", "10.05", "hex:0102" ] ] } ] },
        { "mfunc": "500", "sfunc": "*", "status": 120, "message": "暂停交易" }
      ],
      "faults": [ { "mode": "session-expired", "mfunc": "504", "times": 1 } ]
    })";
    // The first load goes into separate tables and only checks the counts; the server gets its own
    // load below, so its one-time fault is still unused.
    HandlerTable table;
    FaultPlan plan;
    auto result = loadScript(script, table, plan);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.handlers, 2);
    EXPECT_EQ(result.faults, 1);

    Server server;
    ASSERT_TRUE(server.start());
    auto setup = loadScript(script, server.handlers(), server.faults());
    ASSERT_TRUE(setup.ok);
    RawClient client(server.port());
    // All three requests go out in one write, and the replies are read back in the same order.
    client.send(httpPost(envelope("tc_mfuncno=31000&tc_sfuncno=40", 1)) +
                httpPost(envelope("TC_MFUNCNO=500&TC_SFUNCNO=301", 2)) +
                httpPost(envelope("tc_mfuncno=504&tc_sfuncno=1", 3)));
    RecordSet expected("hq.zx");
    expected.column("code", FieldType::Text, "代码")
        .column("zjcj", FieldType::Packed)
        .column("pic", FieldType::Bytes);
    // The script's texts are converted by column type: "10.05" under type 102 becomes 1005 * 4 + 2
    // = 4022, and "hex:0102" under type 14 becomes the bytes 1 and 2.
    expected.row({std::string("600000"), std::int64_t{1005 * 4 + 2}, Bytes{1, 2}});
    auto quote = client.read();
    ASSERT_TRUE(quote);
    EXPECT_EQ(quote->body, expected.bytes());
    auto trade = client.read();
    ASSERT_TRUE(trade);
    // The ETag starts with the status and then the package id, here 120 for request 2. The
    // handler's * matched function 301.
    EXPECT_EQ(trade->etag(), "120,2,0,0");
    EXPECT_EQ(trade->body, utf16le("暂停交易"));
    auto news = client.read();
    ASSERT_TRUE(news);
    // No handler covers 504: the fault alone gives this answer, with status 100.
    EXPECT_EQ(news->etag(), "100,3,0,0");
}

TEST(Script, BadScriptsChangeNothing) {
    // In the last case the handler is valid and only the fault is bad, so a loader that stored
    // handlers as it read them would leave 1/2 behind in the table.
    const std::string cases[] = {
        "not json",
        "[]",
        R"({"handlers": [ {"mfunc": "1"} ]})",
        R"({"handlers": [ {"mfunc": "1", "sfunc": "2", "sets": [ {"columns": [ {"name": "a", "type": 8} ]} ]} ]})",
        R"({"handlers": [ {"mfunc": "1", "sfunc": "2", "sets": [ {"columns": [ {"name": "a", "type": 102} ],
                                                                  "rows": [ ["1.2345"] ]} ]} ]})",
        R"({"handlers": [ {"mfunc": "1", "sfunc": "2", "sets": [ {"columns": [], "rows": [ [1] ]} ]} ]})",
        R"({"handlers": [ {"mfunc": "1", "sfunc": "2", "status": "x"} ]})",
        R"({"handlers": [ {"mfunc": "1", "sfunc": "2"} ], "faults": [ {"mode": "explode"} ]})",
    };
    for (const auto& c : cases) {
        HandlerTable table;
        FaultPlan plan;
        auto result = loadScript(c, table, plan);
        EXPECT_FALSE(result.ok) << c;
        EXPECT_FALSE(result.error.empty());
        EXPECT_FALSE(table.find("1", "2")) << c;
        EXPECT_FALSE(plan.take("1", "2", 1)) << c;
    }
}

TEST(Script, ServerLoadsItsScriptFileAtStart) {
    testsupport::TemporaryFolder folder;
    const std::string path = (folder.path() / "firmsim-script.json").string();
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // server reads it.
    std::ofstream(path) << R"({"handlers": [ {"mfunc": "9", "sfunc": "9", "status": 5} ]})";
    Options options;
    options.scriptFile = path;
    Server server(options);
    ASSERT_TRUE(server.start());
    RawClient client(server.port());
    client.send(httpPost(envelope("tc_mfuncno=9&tc_sfuncno=9", 1)));
    EXPECT_EQ(client.read()->etag(), "5,1,0,0");

    Options missing;
    missing.scriptFile = path + ".missing";
    Server broken(missing);
    std::string error;
    // A script that can't be read keeps the server from starting, instead of letting it run
    // without its handlers.
    EXPECT_FALSE(broken.start(&error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}
