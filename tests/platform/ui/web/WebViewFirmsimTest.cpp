#include "firmsim/Server.h"
#include "firmsim/web/WebDocuments.h"
#include "platform/ui/web/WebViewTestSupport.h"
#include "ui/ScrollView.h"

#include <gtest/gtest.h>

namespace {

using webtest::WebScreen;

// The demo server's documents, fetched for real over loopback by the
// platform HTTP client on its worker threads.
TEST(WebViewFirmsimTest, LoadsTheDemoDocumentsOverLoopback) {
    firmsim::Options options;
    options.demo = true;
    firmsim::Server server(options);
    ASSERT_TRUE(server.start());
    WebScreen s(false);
    html::WebPolicy::setHostSource([] { return std::vector<std::string>{"127.0.0.1"}; });
    auto load = [&](const std::string& name) {
        s.recorder.calls.clear();
        s.web->loadRequest(firmsim::webDocumentAddress(server, name));
        return foundation::RunLoop::main().runUntil([&] { return !s.web->isLoading(); }, 20);
    };
    struct Case {
        const char* name;
        const char* title;
        const char* text;
    } cases[] = {
        {firmsim::kAgreementDocument, "电子签名约定书", "第一条　为明确甲乙双方"},
        {firmsim::kRiskDisclosureDocument, "基金投资风险揭示书", "市场风险"},
        {firmsim::kContractDocument, "澄屿稳健增利债券型证券投资基金基金合同（摘要）", "519001"},
        {firmsim::kCalculatorDocument, "澄利通收益计算器", "23500.00"},
        {firmsim::kHelpDocument, "使用帮助", "400-880-8888"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(load(c.name)) << c.name;
        EXPECT_EQ(s.recorder.calls.back(), "finish") << c.name;
        EXPECT_EQ(s.web->title(), c.title);
        EXPECT_NE(s.web->plainText().find(c.text), std::string::npos) << c.name;
        s.driver->renderPng(webtest::shotPath(std::string("firmsim-") + c.name + ".png"));
    }
    // The help page's logo came from the server's pictures.
    const gfx::Color logo = s.pixel({36, 56});
    EXPECT_FALSE(logo.r > 0.95 && logo.g > 0.95 && logo.b > 0.95);

    ASSERT_TRUE(load(firmsim::kAgreementDocument));
    EXPECT_GT(s.web->scrollView().contentSize().height, 5000);
    // A document the server does not have: its "not found" page.
    ASSERT_TRUE(load("missing.html"));
    EXPECT_EQ(s.recorder.calls.back(), "finish");
    EXPECT_EQ(s.web->plainText(), "not found");
}

} // namespace
