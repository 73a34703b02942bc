// The table of request functions: which the client writes once.
#include "kit/ZELRequestFunctions.h"

#include <gtest/gtest.h>

#if __has_include("firmsim/Server.h")
#include "firmsim/Server.h"
#endif

#include <string>
#include <vector>

TEST(ZELRequestFunctions, ATextIsClassedByItsFirstFunctionPairWhereverItStands) {
    struct Case {
        const char* text;
        bool writtenOnce;
    };
    const Case cases[] = {
        {"tc_mfuncno=504&tc_sfuncno=91&zixunid=7&dp=1&customerid=1", true},
        {"tc_mfuncno=504&tc_sfuncno=95&customerid=1&index=1&size=100", false},
        // A trade text: the session string first, the names in upper case.
        {"fundid=1&custid=2&TC_MFUNCNO=500&TC_SFUNCNO=6&stkcode=600000&qty=100", true},
        {"fundid=1&TC_MFUNCNO=500&TC_SFUNCNO=4&stkcode=600000&price=", false},
        {"Tc_MfuncNo=501&tC_sFuncNo=29&utid=1&devicetoken=ab", true},
        // The first pair of each name counts, as the server reads it.
        {"tc_mfuncno=504&tc_sfuncno=95&tc_sfuncno=91", false},
        // A column or page the server's menus name.
        {"tc_mfuncno=504&tc_sfuncno=27&cont_sfunc=28&size=12", false},
        {"tc_mfuncno=31000&tc_sfuncno=77&code=1", false},
        // One number, two uses, told apart by a pair of the text.
        {"tc_mfuncno=500&tc_sfuncno=213&begindate=0&enddate=0&ofcode=&status=9", false},
        {"tc_mfuncno=500&tc_sfuncno=213&market=1&secuid=A1&stkcode=600000", true},
        {"tc_mfuncno=500&tc_sfuncno=212&ofcode=1&reservedate=20261214", true},
        {"tc_mfuncno=500&tc_sfuncno=212", false},
        // Unknown to the table, or no function at all: the safe side.
        {"tc_mfuncno=500&tc_sfuncno=9999", true},
        {"tc_mfuncno=700&tc_sfuncno=1", true},
        {"tc_mfuncno=500&tc_sfuncno=", true},
        {"code=600000.1", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZELRequestIsWrittenOnce(c.text), c.writtenOnce) << c.text;
}

#if __has_include("firmsim/Server.h")
// The test server answers every function of the client (it follows the
// firm's protocol, not the client): each must be classed, a server-named
// range ("*") by a range row of its own.
TEST(ZELRequestFunctions, EveryFunctionTheServerAnswersIsClassed) {
    firmsim::Options options;
    options.demo = true;
    firmsim::Server server(options);
    const auto functions = server.handlers().functions();
    ASSERT_GT(functions.size(), 100u);
    std::vector<std::string> missing;
    for (const auto& [mfunc, sfunc] : functions)
        if (!ZELRequestFunctionIsClassed(mfunc, sfunc)) missing.push_back(mfunc + "/" + sfunc);
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}
#endif
