// Pages that cannot be shown: too large for the budget, or the engine runs
// out of memory on them. Either way the document says why and is empty; the
// process carries on.
#include "html/HtmlDocument.h"

#include <gtest/gtest.h>

#include <optional>

#include "gfx/Context.h"
#include "gfx/Surface.h"
#include "html/PageBudget.h"
#include "platform/html/LargePages.h"
#include "support/AllocationFaults.h"

namespace {

using htmltest::eightMegabytes;
using htmltest::repeated;

using html::HtmlDocument;
using testsupport::AllocationFaults;
using testsupport::FailingAllocations;

void expectEmpty(HtmlDocument& doc) {
    EXPECT_EQ(doc.layout(320, 480), (gfx::Size{0, 0}));
    EXPECT_EQ(doc.visibleText(), "");
    EXPECT_EQ(doc.title(), "");
    EXPECT_EQ(doc.linkAt({10, 10}), std::nullopt);
    EXPECT_TRUE(doc.wantedImages().empty());
    gfx::Surface surface(gfx::Size{64, 64}, 1);
    surface.clear(gfx::Color::whiteColor());
    gfx::Context ctx(surface);
    doc.draw(ctx, {0, 0, 64, 64});
    EXPECT_EQ(surface.pixelAt({32, 32}), gfx::Color::whiteColor());
}

TEST(HtmlDocumentFailureTest, EightMegabytePagesAreShownSmallOrRefusedAsTooLarge) {
    HtmlDocument spaces(
        eightMegabytes("<html><body><p>风险</p>", " \n\t   \r\n     ", "<p>揭示</p></body></html>"),
        "http://docs.example/");
    EXPECT_EQ(spaces.error(), "");
    EXPECT_LT(spaces.layout(320, 480).height, 200);
    EXPECT_EQ(spaces.visibleText(), "风险\n揭示");

    HtmlDocument paragraphs(eightMegabytes("<html><body>", "<p>第一段，短文。</p>\n", "</body></html>"),
                            "http://docs.example/");
    EXPECT_EQ(paragraphs.error(), html::kPageTooLarge);
    expectEmpty(paragraphs);
}

// Floats are known only once the page's styles are: what they cost is
// counted after the page is read, before layout. Floats that share the box
// holding them are placed against one another: 2,000 that do not fit beside
// each other take the engine 2 to 4 s, 500 0.05 s. A list of notices with
// their dates floated right is shown.
TEST(HtmlDocumentFailureTest, FloatsAreCountedBeforeLayout) {
    const std::string floats =
        "<style>.f{float:left;width:4px;height:4px}.w{float:left;width:200px;height:1px}"
        "</style>";
    for (const std::size_t items : {480, 520}) {
        HtmlDocument notices(htmltest::noticeList(items), "");
        EXPECT_EQ(notices.error(), "") << items;
    }
    HtmlDocument wide(floats + repeated("<div class=w></div>", 2000), "");
    EXPECT_EQ(wide.error(), html::kPageTooLarge);
    expectEmpty(wide);
    HtmlDocument fewer(floats + repeated("<div class=w></div>", 500), "");
    EXPECT_EQ(fewer.error(), "");

    // A float placed in a line makes the engine place again what the line
    // holds before it: in a line that does not wrap, that is everything
    // before it (300 floats among 90,000 words take 4 s).
    const std::string line = repeated(repeated("ab ", 300) + "<span class=f></span>", 300);
    HtmlDocument unbroken(floats + "<p style=\"white-space:nowrap\">" + line + "</p>", "");
    EXPECT_EQ(unbroken.error(), html::kPageTooLarge);
    HtmlDocument preformatted(floats + "<pre>" + line + "</pre>", "");
    EXPECT_EQ(preformatted.error(), html::kPageTooLarge);
    HtmlDocument wrapped(floats + "<p>" + line + "</p>", "");
    EXPECT_EQ(wrapped.error(), "");
    HtmlDocument broken(floats + "<p style=\"white-space:nowrap\">" +
                            repeated(repeated("ab ", 300) + "<span class=f></span><br>", 300) + "</p>",
                        "");
    EXPECT_EQ(broken.error(), "");
}

// What a table holds is laid out again for each table it is in. Tables the
// scan of the page does not see (a cell's display written with a character
// reference, which the parser reads and the scan does not) are counted once
// the engine has built the page, before it lays it out: 5,000 words in
// seven of them take the engine minutes.
TEST(HtmlDocumentFailureTest, TablesTheEngineBuildsAreCountedBeforeLayout) {
    const auto cells = [](std::size_t n) {
        return repeated("<div style=\"display:t&#97;ble-cell\">", n) + repeated("<span>x</span> ", 5000);
    };
    HtmlDocument seven(cells(7), "");
    EXPECT_EQ(seven.error(), html::kPageTooLarge);
    expectEmpty(seven);
    HtmlDocument two(cells(2), "");
    EXPECT_EQ(two.error(), "");
}

// The engine is made to run out of memory at one allocation after another
// while it reads, lays out, draws and gathers the text of a page: it never
// throws, and the page either comes out whole or says it ran out of memory
// and is empty.
TEST(HtmlDocumentFailureTest, RunningOutOfMemoryAnywhereEndsOnlyThePage) {
    const std::string page = R"(<html><head><title>风险揭示书</title>
<style>td { border: 1px solid #333; padding: 4px } .f { float: left; width: 20px }</style></head>
<body><h1 id="top">证券交易风险揭示书</h1><p>尊敬的客户：请仔细阅读。<b>重要<i>提示</i></b></p>
<table><tr><th>项目</th><th>说明</th></tr><tr><td>市场风险</td><td colspan=2>价格波动</td></tr></table>
<ul><li>第一条<li>第二条</ul><div class=f>浮</div><p><a href="more.html">查看全文</a> Some English words.</p>
</body></html>)";
    gfx::Surface surface(gfx::Size{320, 480}, 1);
    gfx::Context ctx(surface);
    const auto show = [&](std::optional<HtmlDocument>& doc) {
        doc.emplace(page, "http://d/"); // short: the test makes no allocation of its own
        doc->layout(320, 480);
        doc->draw(ctx, {0, 0, 320, 480});
        doc->layout(200, 480);
        return doc->visibleText();
    };
    std::size_t allocations = 0;
    {
        std::optional<HtmlDocument> doc;
        show(doc); // the engine's shared parts (its style sheet, fonts) are made once
        FailingAllocations none(FailingAllocations::After{std::size_t(-2)});
        show(doc);
        allocations = AllocationFaults::allocations();
    }
    ASSERT_GT(allocations, 100u);
    std::size_t shown = 0, failed = 0;
    const std::size_t step = std::max<std::size_t>(1, allocations / 200);
    for (std::size_t k = 0; k < allocations; k += step) {
        std::optional<HtmlDocument> doc;
        std::string text;
        bool gave = false;
        {
            FailingAllocations failing(FailingAllocations::After{k});
            text = show(doc);
            gave = AllocationFaults::failed();
        }
        if (doc->error().empty()) {
            ++shown;
            EXPECT_NE(text.find("证券交易风险揭示书"), std::string::npos) << "failing allocation " << k;
        } else {
            ++failed;
            EXPECT_TRUE(gave) << "failing allocation " << k;
            EXPECT_EQ(doc->error(), html::kPageOutOfMemory) << "failing allocation " << k;
            EXPECT_EQ(text, "") << "failing allocation " << k;
            expectEmpty(*doc);
        }
    }
    // Most failures land in the engine's work and end the page.
    EXPECT_GT(failed, shown);
}

} // namespace
