// Pages too large to show, or that run the layout engine out of memory: the
// web view says so on the page and carries on.
#include "ui/WebView.h"
#include "ui/WebViewPageView.h"

#include "gfx/Context.h"
#include "html/HtmlDocument.h"
#include "html/PageBudget.h"
#include "html/PageLoader.h"
#include "platform/gfx/PixelProbe.h"
#include "platform/html/LargePages.h"
#include "platform/ui/web/WebViewTestSupport.h"
#include "support/AllocationFaults.h"

namespace {

using htmltest::eightMegabytes;
using htmltest::repeated;

using webtest::WebScreen;
using Calls = std::vector<std::string>;

std::string pngOf(gfx::Color color, double side) {
    gfx::BitmapContext bitmap(side, side, 1);
    bitmap.setFillColor(color);
    bitmap.fillRect({0, 0, side, side});
    const auto bytes = bitmap.image()->pngData();
    return {bytes.begin(), bytes.end()};
}

TEST(WebViewLargePageTest, EightMegabytePagesAreShownOrRefusedAsTooLargeOnThePage) {
    WebScreen s;
    s.serve("http://docs.example/spaces.html", eightMegabytes("<body style=\"margin:0\"><p>风险</p>",
                                                              " \n\t   \r\n     ", "<p>揭示</p></body>"));
    s.serve("http://docs.example/paragraphs.html",
            eightMegabytes("<body>", "<p>第一段，短文。</p>\n", "</body>"));
    s.web->loadRequest("http://docs.example/spaces.html");
    s.advance();
    EXPECT_EQ(s.recorder.calls.back(), "finish");
    EXPECT_EQ(s.web->plainText(), "风险\n揭示");

    s.recorder.calls.clear();
    s.web->loadRequest("http://docs.example/paragraphs.html");
    s.advance();
    EXPECT_EQ(s.recorder.calls, (Calls{"ask http://docs.example/paragraphs.html", "start",
                                       "fail: " + std::string(html::kPageTooLarge)}));
    EXPECT_EQ(s.web->plainText(), "无法打开网页\n网页内容过大");
    EXPECT_EQ(s.web->lastError(), html::kPageTooLarge);
    s.driver->renderPng(webtest::shotPath("webview-too-large.png"));

    // Given HTML is refused the same way, heard on the next turn.
    s.recorder.calls.clear();
    s.web->loadHTMLString(htmltest::overTheBudget());
    EXPECT_EQ(s.recorder.calls, (Calls{"start"}));
    s.advance();
    EXPECT_EQ(s.recorder.calls, (Calls{"start", "fail: " + std::string(html::kPageTooLarge)}));
    EXPECT_EQ(s.web->plainText(), "无法打开网页\n网页内容过大");

    // And the view carries on.
    s.recorder.calls.clear();
    s.web->loadRequest("http://docs.example/spaces.html");
    s.advance();
    EXPECT_EQ(s.recorder.calls.back(), "finish");
    EXPECT_EQ(s.web->plainText(), "风险\n揭示");
}

// Pages of kinds that news sites, a firm's site and contract documents
// serve, much larger than the firm's own, are shown whole.
TEST(WebViewLargePageTest, OrdinaryLargePagesAreShown) {
    WebScreen s;
    for (const auto& ordinary : htmltest::kOrdinaryPages) {
        const std::string address = "http://docs.example/" + std::string(ordinary.name) + ".html";
        const std::string page = ordinary.make();
        s.serve(address, page);
        s.recorder.calls.clear();
        s.web->loadRequest(address);
        s.advance();
        EXPECT_EQ(s.recorder.calls, (Calls{"ask " + address, "start", "finish"})) << address;
        EXPECT_EQ(s.web->lastError(), "") << address;
        EXPECT_GT(s.web->scrollView().contentSize().height, 10000) << address;
        // Its text to the end.
        const std::string& text = s.web->plainText();
        const std::string whole = ui::WebView::plainTextFromHtml(page);
        ASSERT_GT(text.size(), whole.size() / 2) << address;
        EXPECT_EQ(text.substr(text.size() - 12), whole.substr(whole.size() - 12)) << address;
        s.driver->renderPng(webtest::shotPath("webview-" + std::string(ordinary.name) + ".png"));
    }
}

// One long unbroken line: laying it out holds every word of it at once
// (reading it does not: its words are in spans of a hundred).
std::string longLine() {
    return "<p style=\"white-space:nowrap\">" + repeated("<span>" + repeated("股 ", 100) + "</span>", 300) +
           "</p>";
}

// The screen shows longLine(); what its delegate heard so far is cleared.
void showLongLine(WebScreen& s) {
    s.web->loadHTMLString(longLine(), "http://docs.example/line.html");
    s.advance();
    EXPECT_EQ(s.recorder.calls.back(), "finish");
    s.recorder.calls.clear();
}

// The page is laid out again at a new width and the engine runs out of
// memory doing it: the view shows why instead of the page.
TEST(WebViewLargePageTest, RunningOutOfMemoryLayingOutAPageShowsWhyOnThePage) {
    WebScreen s;
    showLongLine(s);
    {
        testsupport::FailingAllocations failing(testsupport::FailingAllocations::From{256u << 10});
        s.web->setFrame({0, 20, 300, 460});
        s.web->layoutIfNeeded();
        EXPECT_TRUE(testsupport::AllocationFaults::failed());
    }
    s.advance();
    EXPECT_EQ(s.recorder.calls, (Calls{"fail: " + std::string(html::kPageOutOfMemory)}));
    EXPECT_EQ(s.web->plainText(), "无法打开网页\n" + std::string(html::kPageOutOfMemory));
    EXPECT_EQ(s.web->lastError(), html::kPageOutOfMemory);
    s.driver->renderPng(webtest::shotPath("webview-out-of-memory.png"));
}

// A page whose first layout runs out of memory: the failure that layout
// notes for the next turn and the load's own failure are told once.
TEST(WebViewLargePageTest, ALayoutFailureAndTheLoadsFailureAreToldOnce) {
    const std::string failed = "fail: " + std::string(html::kPageOutOfMemory);
    WebScreen s;
    s.serve("http://docs.example/line.html", longLine());
    {
        testsupport::FailingAllocations failing(testsupport::FailingAllocations::From{256u << 10});
        s.web->loadRequest("http://docs.example/line.html");
        s.advance(); // fetched, read, laid out
        s.web->loadHTMLString(longLine(), "http://docs.example/line.html");
        s.advance();
    }
    s.advance();
    EXPECT_EQ(s.recorder.calls,
              (Calls{"ask http://docs.example/line.html", "start", failed, "start", failed}));
    EXPECT_EQ(s.web->plainText(), "无法打开网页\n" + std::string(html::kPageOutOfMemory));
}

// Memory runs short for the page and then for the short page that says
// why: the failure is told once, the view is left blank, and later turns of
// the run loop, layouts and draws do nothing more.
TEST(WebViewLargePageTest, WhenNotEvenTheErrorPageCanBeShownTheFailureIsToldOnce) {
    WebScreen s;
    showLongLine(s);
    {
        // Every allocation the size of an element or more fails: the error
        // page cannot be built either.
        testsupport::FailingAllocations failing(testsupport::FailingAllocations::From{1024});
        s.web->setFrame({0, 20, 300, 460});
        s.web->layoutIfNeeded();
        for (int turn = 0; turn < 5; ++turn) {
            s.advance(0.1);
            s.web->layoutIfNeeded();
        }
        EXPECT_TRUE(testsupport::AllocationFaults::failed());
    }
    s.driver->renderer().render();
    s.web->setFrame({0, 20, 320, 460});
    for (int turn = 0; turn < 5; ++turn) {
        s.advance(0.1);
        s.driver->renderer().render();
    }
    EXPECT_EQ(s.recorder.calls, (Calls{"fail: " + std::string(html::kPageOutOfMemory)}));
    EXPECT_EQ(s.web->lastError(), html::kPageOutOfMemory);
    EXPECT_EQ(s.web->plainText(), "");
    EXPECT_TRUE(gfxtest::near(s.pixel({160, 200}), gfx::Color::whiteColor()));

    // And the view carries on.
    s.web->loadHTMLString("<p>风险揭示</p>");
    s.advance();
    EXPECT_EQ(s.recorder.calls.back(), "finish");
    EXPECT_EQ(s.web->plainText(), "风险揭示");
}

// The page view may outlive its web view (it is shared): drawing the failed
// page it still holds then tells no one.
TEST(WebViewLargePageTest, APageViewOutlivingItsWebViewDrawsAFailedPageQuietly) {
    auto web = ui::View::create<ui::WebView>(gfx::Rect{0, 0, 320, 460});
    web->loadHTMLString(htmltest::overTheBudget());
    std::shared_ptr<ui::WebViewPageView> pageView;
    for (const auto& view : web->scrollView().subviews())
        if (auto page = std::dynamic_pointer_cast<ui::WebViewPageView>(view)) pageView = page;
    ASSERT_TRUE(pageView);
    web.reset();
    gfx::BitmapContext bitmap(320, 460, 1);
    pageView->drawRect(bitmap, {0, 0, 320, 460});
}

TEST(WebViewLargePageTest, APagesPicturesStopAtTheirBudget) {
    WebScreen s;
    // More pictures than are fetched for a page: the rest are not asked for.
    std::string many = "<body>";
    for (std::size_t i = 0; i <= html::PageLoader::kMaxImages; ++i)
        many += "<img src=\"p" + std::to_string(i) + ".png\" width=\"4\" height=\"4\">";
    s.serve("http://docs.example/many.html", many);
    s.web->loadRequest("http://docs.example/many.html");
    s.advance(30); // four at a time, a quarter second each
    EXPECT_EQ(s.recorder.calls.back(), "finish");
    EXPECT_EQ(s.asked.size(), 1 + html::PageLoader::kMaxImages);

    // A picture that would take more pixels than a page's pictures may hold
    // is not decoded; the one after it, small, is shown.
    s.asked.clear();
    s.serve("http://docs.example/two.html", R"(<body style="margin:0">
        <img src="big.png" width="40" height="40"><img src="red.png" width="40" height="40"></body>)");
    s.answers["http://docs.example/big.png"] =
        WebScreen::page(200, pngOf(gfx::Color::blue(), 2900), "image/png");
    s.answers["http://docs.example/red.png"] =
        WebScreen::page(200, pngOf(gfx::Color::red(), 20), "image/png");
    s.web->loadRequest("http://docs.example/two.html");
    s.advance(2);
    EXPECT_EQ(s.recorder.calls.back(), "finish");
    EXPECT_EQ(s.asked.size(), 3u);
    EXPECT_FALSE(gfxtest::near(s.pixel({20, 40}), gfx::Color::blue()));
    EXPECT_TRUE(gfxtest::near(s.pixel({60, 40}), gfx::Color::red()));
}

} // namespace
