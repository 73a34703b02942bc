/*
 * Loads pages into a WebView on a test screen and checks what its delegate hears, what text it
 * holds and what is drawn. WebScreen supplies the answers, lists the addresses fetched in asked
 * and the delegate's calls in recorder.calls. A test registers its answers before loading, then
 * calls advance() to let the load run, since finishes and failures are heard only as time passes.
 * Taps and pixels are in screen coordinates, with the web view starting 20 points down, while
 * linkAtPoint takes the view's own.
 */
#include "ui/WebView.h"

#include "gfx/Context.h"
#include "platform/gfx/PixelProbe.h"
#include "platform/ui/web/WebViewTestSupport.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/ScrollView.h"

namespace {

using webtest::WebScreen;
using Calls = std::vector<std::string>;

// Two short pages: each starts with a blue link block 40 points high.
const char* kPageA = R"(<html><head><title>第一页</title></head><body style="margin:0">
<a href="b.html" style="display:block;height:40px;background:#00f;color:#fff">下一页</a>
<p>风险揭示书第一页</p></body></html>)";
const char* kPageB = R"(<body style="margin:0"><p>第二页正文</p></body>)";

// The picture is encoded as a real PNG, so a test that serves it goes through decoding as well as
// fetching.
std::vector<std::uint8_t> redSquarePng() {
    gfx::BitmapContext bitmap(20, 20, 1);
    bitmap.setFillColor(gfx::Color::red());
    bitmap.fillRect({0, 0, 20, 20});
    return bitmap.image()->pngData();
}

TEST(WebViewTest, ShowsAFetchedPageAndFollowsATappedLink) {
    WebScreen s;
    s.serve("http://docs.example/a.html", kPageA);
    s.serve("http://docs.example/b.html", kPageB);
    s.web->loadRequest("http://docs.example/a.html");
    // The delegate is asked and told of the start inside loadRequest itself, before any time has
    // passed.
    EXPECT_EQ(s.recorder.calls, (Calls{"ask http://docs.example/a.html", "start"}));
    EXPECT_TRUE(s.web->isLoading());
    EXPECT_TRUE(s.driver->find<ui::ActivityIndicatorView>()->isAnimating());
    s.advance();
    EXPECT_EQ(s.recorder.calls.back(), "finish");
    EXPECT_FALSE(s.web->isLoading());
    EXPECT_EQ(s.web->title(), "第一页");
    EXPECT_EQ(s.web->plainText(), "下一页\n风险揭示书第一页");
    // The link block covers y from 0 to 40 in the view, so 20 hits it and 60 misses. On the screen
    // the same block covers 20 to 60, which is why the tap and the pixel use y 40.
    EXPECT_EQ(s.web->linkAtPoint({100, 20}), "http://docs.example/b.html");
    EXPECT_EQ(s.web->linkAtPoint({100, 60}), std::nullopt);
    EXPECT_TRUE(gfxtest::near(s.pixel({300, 40}), gfx::Color::blue()));
    s.driver->renderPng(webtest::shotPath("webview-page-a.png"));

    s.recorder.calls.clear();
    s.driver->tapAt({100, 40});
    s.advance();
    // A tapped link is logged as "ask link", a load asked for by the program as plain "ask", so
    // the delegate can tell them apart.
    EXPECT_EQ(s.recorder.calls, (Calls{"ask link http://docs.example/b.html", "start", "finish"}));
    EXPECT_EQ(s.web->url(), "http://docs.example/b.html");
    EXPECT_EQ(s.web->plainText(), "第二页正文");
    // This point was blue on the first page, so white shows that the new page has been drawn over
    // it.
    EXPECT_TRUE(gfxtest::near(s.pixel({300, 40}), gfx::Color::whiteColor()));
}

TEST(WebViewTest, RefusedAddressesFailWithoutStartingOrFetchingAndSayWhy) {
    struct Case {
        const char* address;
        const char* reason;
    } cases[] = {
        {"javascript:alert(1)", "javascript"},
        {"file:///etc/passwd", "只能打开 http 和 https 网址"},
        {"ftp://docs.example/x", "ftp"},
        {"http://evil.example/a.html", "evil.example"},
        {"http://docs.example.evil.example/", "不在信任的网站之列"},
        {"docs.example/a.html", "无法识别的网址"},
    };
    for (const auto& c : cases) {
        // A fresh screen for each case keeps the calls and fetched addresses of one from counting
        // in the next.
        WebScreen s;
        s.web->loadRequest(c.address);
        EXPECT_FALSE(s.web->isLoading()) << c.address;
        s.advance();
        ASSERT_EQ(s.recorder.calls.size(), 2u) << c.address;
        EXPECT_EQ(s.recorder.calls[1].rfind("fail: ", 0), 0u) << c.address;
        EXPECT_NE(s.recorder.calls[1].find(c.reason), std::string::npos) << s.recorder.calls[1];
        EXPECT_TRUE(s.asked.empty()) << c.address;
        // The refused address becomes the view's address and an error page takes the place of the
        // content, unlike a refused link, which leaves both alone.
        EXPECT_EQ(s.web->url(), c.address);
        EXPECT_EQ(s.web->plainText().rfind("无法打开网页\n", 0), 0u) << s.web->plainText();
        // Skips the six characters of "fail: " to compare the bare reason.
        EXPECT_EQ(s.web->lastError(), s.recorder.calls[1].substr(6));
    }
    WebScreen s;
    s.web->loadRequest("http://evil.example/");
    s.advance();
    s.driver->renderPng(webtest::shotPath("webview-refused.png"));
}

TEST(WebViewTest, ARefusedLinkLeavesThePageAsItWas) {
    WebScreen s;
    s.web->loadHTMLString(R"(<body style="margin:0"><a href="http://evil.example/x"
        style="display:block;height:40px">外站</a><p>本页</p></body>)",
                          "http://docs.example/");
    s.advance();
    s.recorder.calls.clear();
    s.driver->tapAt({100, 40});
    s.advance();
    // The question and the failure are all that is heard: with no "start", the page and its
    // address stay as they were.
    ASSERT_EQ(s.recorder.calls.size(), 2u);
    EXPECT_EQ(s.recorder.calls[0], "ask link http://evil.example/x");
    EXPECT_NE(s.recorder.calls[1].find("evil.example"), std::string::npos);
    EXPECT_EQ(s.web->plainText(), "外站\n本页");
    EXPECT_EQ(s.web->url(), "http://docs.example/");
    EXPECT_TRUE(s.asked.empty());

    // A delegate that says no stops a link before anything happens.
    s.recorder.calls.clear();
    // The refusal applies to the link alone. The HTML given next still starts and finishes,
    // because loadHTMLString does not ask the delegate.
    s.recorder.allow = false;
    s.web->loadHTMLString(R"(<a href="http://docs.example/b.html" style="display:block;height:40px">下</a>)");
    s.advance();
    s.driver->tapAt({100, 30});
    s.advance();
    EXPECT_EQ(s.recorder.calls, (Calls{"start", "finish", "ask link http://docs.example/b.html"}));
    EXPECT_TRUE(s.asked.empty());
}

TEST(WebViewTest, AStoppedOrReplacedLoadIsHeardNoMore) {
    WebScreen s;
    s.serve("http://docs.example/a.html", kPageA);
    s.serve("http://docs.example/b.html", kPageB);
    s.web->loadRequest("http://docs.example/a.html");
    // The question and the start have already been told. Stopping adds neither a finish nor a
    // failure, so the log stays at two entries.
    s.web->stopLoading();
    EXPECT_FALSE(s.web->isLoading());
    EXPECT_FALSE(s.driver->find<ui::ActivityIndicatorView>(nullptr, true)->isAnimating());
    s.advance();
    EXPECT_EQ(s.recorder.calls, (Calls{"ask http://docs.example/a.html", "start"}));
    EXPECT_EQ(s.web->plainText(), "");

    s.recorder.calls.clear();
    s.web->loadRequest("http://docs.example/a.html");
    // The second load takes over while the first is still under way. Both are asked and started,
    // but the single "finish" belongs to the second, as the text shows.
    s.web->loadRequest("http://docs.example/b.html");
    s.advance();
    EXPECT_EQ(s.recorder.calls, (Calls{"ask http://docs.example/a.html", "start",
                                       "ask http://docs.example/b.html", "start", "finish"}));
    EXPECT_EQ(s.web->plainText(), "第二页正文");

    // A given page's pending finish is dropped as well.
    s.recorder.calls.clear();
    // Given HTML tells "start" within the call and "finish" on a later turn, which leaves room for
    // stopLoading to drop the finish.
    s.web->loadHTMLString("<p>给定的</p>");
    s.web->stopLoading();
    s.advance();
    EXPECT_EQ(s.recorder.calls, (Calls{"start"}));
    EXPECT_EQ(s.web->plainText(), "给定的"); // what was given stays shown
}

TEST(WebViewTest, ALongPageScrollsAndInPageLinksScrollToTheirPlace) {
    WebScreen s;
    std::string page =
        R"(<body style="margin:0"><a href="#end" style="display:block;height:40px">到末尾</a>)";
    // Enough paragraphs to put the last heading more than 3000 points down, so a jump to it cannot
    // be mistaken for a small scroll.
    for (int i = 1; i <= 80; ++i)
        page += "<p>第" + std::to_string(i) + "条　客户应当仔细阅读本协议的全部内容。</p>";
    page += R"(<h2 id="end" style="background:#0a0">末尾</h2><p>完</p></body>)";
    s.web->loadHTMLString(page, "http://docs.example/long.html");
    s.advance();
    ui::ScrollView& scroll = s.web->scrollView();
    EXPECT_GT(scroll.contentSize().height, 4000);
    EXPECT_EQ(scroll.contentSize().width, 320);
    // Kept to compare with the same point after scrolling away and back.
    const gfx::Color top = s.pixel({160, 300});
    s.driver->scroll(&scroll, 0, -300);
    s.advance();
    EXPECT_GE(scroll.contentOffset().y, 290); // and further, when the flick carries on
    s.driver->renderPng(webtest::shotPath("webview-scrolled.png"));

    s.driver->scroll(&scroll, 0, 400); // back to the top
    s.advance();
    EXPECT_EQ(scroll.contentOffset().y, 0);
    EXPECT_TRUE(gfxtest::near(s.pixel({160, 300}), top));
    s.recorder.calls.clear();
    s.driver->tapAt({100, 40});
    // There is no advance() after the tap: a link within the page scrolls at once, and no "start"
    // or "finish" follows because nothing is loaded.
    EXPECT_EQ(s.recorder.calls, (Calls{"ask link http://docs.example/long.html#end"}));
    EXPECT_GT(scroll.contentOffset().y, 3000);
    EXPECT_EQ(s.web->url(), "http://docs.example/long.html#end");
    bool green = false;
    // The heading cannot reach the top when too little page follows it, so its place on the screen
    // is not fixed. The loop looks down the view in steps of 2 points, at an x to the right of the
    // heading's short text, and stops at the first green.
    for (double y = 25; y < 475 && !green; y += 2)
        green = gfxtest::near(s.pixel({300, y}), gfx::Color::hex(0x00aa00));
    EXPECT_TRUE(green);

    // A fetched address with a fragment opens at its place.
    s.serve("http://docs.example/long.html", page);
    // The page must be back at the top first. Otherwise the offset left by the tapped link would
    // satisfy the last check without the fragment being followed.
    s.driver->scroll(&scroll, 0, 5000);
    s.advance();
    ASSERT_EQ(scroll.contentOffset().y, 0);
    s.web->loadRequest("http://docs.example/long.html#end");
    s.advance();
    EXPECT_GT(scroll.contentOffset().y, 3000);
}

TEST(WebViewTest, WidePagesShrinkToFitOnlyWhenAsked) {
    WebScreen s;
    const char* wide =
        R"(<body style="margin:0"><div style="width:640px;height:100px;background:#f00"></div></body>)";
    s.web->loadHTMLString(wide);
    s.advance();
    EXPECT_EQ(s.web->pageScale(), 1);
    EXPECT_EQ(s.web->scrollView().contentSize().width, 640);
    s.web->setScalesPageToFit(true);
    // The new setting takes effect with a layout, without loading the page again: 320 / 640 gives
    // the scale 0.5, and the height of 100 becomes 50.
    s.web->layoutIfNeeded();
    EXPECT_EQ(s.web->pageScale(), 0.5);
    EXPECT_EQ(s.web->scrollView().contentSize().width, 320);
    EXPECT_EQ(s.web->scrollView().contentSize().height, 50);
    // The scaled block covers 20 to 70 on the screen, so y 60 is red and y 80 is already below it.
    EXPECT_TRUE(gfxtest::near(s.pixel({310, 60}), gfx::Color::red()));
    EXPECT_TRUE(gfxtest::near(s.pixel({310, 80}), gfx::Color::whiteColor()));
    // A page that fits is left at its size.
    s.web->loadHTMLString("<p>窄</p>");
    s.advance();
    // Fitting is still switched on here, but it only shrinks: a narrow page is not enlarged.
    EXPECT_EQ(s.web->pageScale(), 1);
}

TEST(WebViewTest, PicturesArriveBeforeTheLoadFinishes) {
    WebScreen s;
    s.serve("http://docs.example/p.html",
            R"(<body style="margin:0"><img src="seal.png" width="40" height="40">
        <img src="http://evil.example/track.png" width="10" height="10"></body>)");
    const auto png = redSquarePng();
    s.answers["http://docs.example/seal.png"] =
        WebScreen::page(200, std::string(png.begin(), png.end()), "image/png");
    s.web->loadRequest("http://docs.example/p.html");
    // An answer takes a quarter of a second and the picture is asked for once the page is read, so
    // at 0.3 the page has arrived and the picture has not.
    s.advance(0.3); // the page is in, its picture not yet
    EXPECT_EQ(s.recorder.calls.back(), "start");
    EXPECT_TRUE(s.web->isLoading());
    s.advance();
    EXPECT_EQ(s.recorder.calls.back(), "finish");
    // The picture from the other host is missing from the list: it is never fetched, and it does
    // not keep the load from finishing.
    EXPECT_EQ(s.asked,
              (std::vector<std::string>{"http://docs.example/p.html", "http://docs.example/seal.png"}));
    EXPECT_TRUE(gfxtest::near(s.pixel({20, 40}), gfx::Color::red()));
}

// The status alone does not decide the outcome. A 404 with an empty body fails, while a 500 that
// brings a page is shown and finishes like any other. A type the view cannot show fails even with
// status 200.
TEST(WebViewTest, ServerErrorsAndContentItCannotShow) {
    struct Case {
        net::HttpResult answer;
        const char* outcome; // "finish" or a piece of the failure
        const char* shown;
    } cases[] = {
        {WebScreen::page(404, ""), "HTTP 404", "无法打开网页"},
        {WebScreen::page(200, "%PDF-1.4", "application/pdf"), "无法显示这种内容", "无法打开网页"},
        {WebScreen::page(500, "<p>服务器忙</p>"), "finish", "服务器忙"},
        {WebScreen::page(200, "1 < 2", "text/plain"), "finish", "1 < 2"},
    };
    for (auto& c : cases) {
        WebScreen s;
        s.answers["http://docs.example/x"] = c.answer;
        s.web->loadRequest("http://docs.example/x");
        s.advance();
        EXPECT_NE(s.recorder.calls.back().find(c.outcome), std::string::npos) << s.recorder.calls.back();
        EXPECT_NE(s.web->plainText().find(c.shown), std::string::npos) << s.web->plainText();
    }
}

// Covers the conversion without a view. Script content and comments are dropped, and paragraphs
// are separated by line breaks. Decimal 20013 and hexadecimal 6587 both become characters, while
// 99999999 lies beyond the last Unicode code point, 0x10FFFF, and becomes U+FFFD. A tag cut off at
// the end is left out along with the space before it.
TEST(WebViewTest, PlainTextOfHtml) {
    struct Case {
        const char* html;
        const char* text;
    } cases[] = {
        {"<p>风险揭示书</p><p>第一条&nbsp;&amp;</p>", "风险揭示书\n第一条 &"},
        {"<script>alert(1)</script>Hi <b>there</b>", "Hi there"},
        {"A&#20013;&#x6587;", "A中文"},
        {"cut <b", "cut"},
        {"bad &#99999999; end", "bad \uFFFD end"},
        {"<!-- hidden -->shown", "shown"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::WebView::plainTextFromHtml(c.html), c.text) << c.html;
}

} // namespace
