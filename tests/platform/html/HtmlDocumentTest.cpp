#include "html/HtmlDocument.h"

#include <filesystem>

#include "gfx/Context.h"
#include "gfx/Surface.h"
#include "html/HtmlContainer.h"
#include "platform/gfx/PixelProbe.h"

namespace {

using html::HtmlDocument;

std::string shotPath(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / "quorvel-web-shots";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// A square picture of one colour, as the page's fetcher would hand in.
gfx::ImagePtr solid(gfx::Color color, double side) {
    gfx::BitmapContext bitmap(side, side, 1);
    bitmap.setFillColor(color);
    bitmap.fillRect({0, 0, side, side});
    return bitmap.image();
}

const char* kSmallPage = R"(<html><head><title> 风险揭示书 </title>
<style>
body { margin: 10px; font-size: 16px; color: #000; }
h1 { font-size: 20px; margin: 0 0 8px 0; }
table { border-collapse: collapse; width: 100%; }
td, th { border: 1px solid #333; padding: 4px; }
th { background: #ffd700; }
.pic { width: 40px; height: 40px; }
</style></head>
<body>
<h1 id="top">证券交易风险揭示书</h1>
<p>尊敬的客户：请仔细阅读本揭示书。</p>
<table><tr><th id="h">项目</th><th>说明</th></tr><tr><td>市场风险</td><td>价格波动</td></tr></table>
<ul><li id="li1">第一条</li><li>第二条</li></ul>
<p><a id="more" href="agreement.html">查看协议全文</a></p>
<img id="seal" class="pic" src="img/seal.png">
</body></html>)";

struct Drawn {
    gfx::Surface surface{gfx::Size{320, 400}, 2};
    explicit Drawn(HtmlDocument& doc) {
        surface.clear(gfx::Color::whiteColor());
        gfx::Context ctx(surface);
        doc.draw(ctx, {0, 0, 320, 400});
    }
    // Whether some pixel of the rect (points) is darker than grey.
    bool hasInk(const gfx::Rect& r) const {
        for (double y = r.minY(); y < r.maxY(); y += 0.5)
            for (double x = r.minX(); x < r.maxX(); x += 0.5) {
                const gfx::Color c = surface.pixelAt({x, y});
                if (c.r + c.g + c.b < 1.2) return true;
            }
        return false;
    }
};

TEST(HtmlDocumentTest, DrawsChineseTextTableListLinkAndPicture) {
    HtmlDocument doc(kSmallPage, "http://127.0.0.1:8002/web/risk.html");
    EXPECT_EQ(doc.title(), "风险揭示书");
    const std::string seal = "http://127.0.0.1:8002/web/img/seal.png";
    ASSERT_EQ(doc.wantedImages(), std::vector<std::string>{seal});
    doc.setImage(seal, solid(gfx::Color::red(), 40));
    EXPECT_TRUE(doc.wantedImages().empty());
    const gfx::Size size = doc.layout(320, 480);
    EXPECT_EQ(size.width, 320);
    EXPECT_GT(size.height, 200);
    EXPECT_LT(size.height, 400);

    Drawn drawn(doc);
    drawn.surface.writePng(shotPath("small-page.png"));
    // The heading's ideographs are inked within its box and stop before
    // its right end (it is short).
    const auto heading = doc.anchorBox("top");
    ASSERT_TRUE(heading.has_value());
    EXPECT_TRUE(drawn.hasInk(heading->insetBy(0, 2)));
    EXPECT_FALSE(drawn.hasInk({250, heading->minY(), 60, heading->height()}));
    // The table's header cells carry their gold background, its cells a
    // one-point border outside their 4-point padding (boxes are content boxes).
    const auto header = doc.anchorBox("h");
    ASSERT_TRUE(header.has_value());
    EXPECT_TRUE(gfxtest::near(drawn.surface.pixelAt({header->minX() - 2, header->minY() - 2}),
                              gfx::Color::hex(0xffd700)));
    EXPECT_TRUE(gfxtest::near(drawn.surface.pixelAt({header->minX() - 4.5, header->midY()}),
                              gfx::Color::hex(0x333333), 0.1));
    // A disc before each list item, left of the item's text.
    const auto item = doc.anchorBox("li1");
    ASSERT_TRUE(item.has_value());
    EXPECT_TRUE(drawn.hasInk({item->minX() - 20, item->minY(), 16, item->height()}));
    // The link is drawn in the link colour and answers taps over its text only.
    const auto link = doc.anchorBox("more");
    ASSERT_TRUE(link.has_value());
    EXPECT_EQ(doc.linkAt({link->minX() + 5, link->midY()}), "http://127.0.0.1:8002/web/agreement.html");
    EXPECT_EQ(doc.linkAt({link->maxX() + 30, link->midY()}), std::nullopt);
    EXPECT_EQ(doc.linkAt({link->minX() + 5, link->minY() - 12}), std::nullopt);
    bool blue = false;
    for (double x = link->minX(); x < link->maxX() && !blue; x += 0.5)
        for (double y = link->minY(); y < link->maxY() && !blue; y += 0.5) {
            const gfx::Color c = drawn.surface.pixelAt({x, y});
            blue = c.b > 0.5 && c.r < 0.3;
        }
    EXPECT_TRUE(blue);
    // The picture fills its 40-point box.
    const auto picture = doc.anchorBox("seal");
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width(), 40);
    EXPECT_TRUE(gfxtest::near(drawn.surface.pixelAt({picture->midX(), picture->midY()}), gfx::Color::red()));
    EXPECT_NE(doc.visibleText().find("证券交易风险揭示书\n尊敬的客户"), std::string::npos);
}

TEST(HtmlDocumentTest, APictureThatNeverComesLeavesItsBoxEmpty) {
    HtmlDocument doc(R"(<p>前<img id="p" src="a.png" width="30" height="20">后</p>)", "http://h/x/");
    ASSERT_EQ(doc.wantedImages(), std::vector<std::string>{"http://h/x/a.png"});
    doc.setImage("http://h/x/a.png", nullptr);
    doc.layout(320, 480);
    EXPECT_TRUE(doc.wantedImages().empty());
    Drawn drawn(doc);
    const auto box = doc.anchorBox("p");
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->width(), 30);
    EXPECT_FALSE(drawn.hasInk(box->insetBy(2, 2)));
}

TEST(HtmlDocumentTest, ALongPageGrowsDownwardAndAWideOneSideways) {
    std::string longPage;
    for (int i = 0; i < 200; ++i)
        longPage += "<p>第" + std::to_string(i) + "段：客户应当仔细阅读本协议。</p>";
    HtmlDocument tall(longPage, "");
    EXPECT_GT(tall.layout(320, 480).height, 5000);
    HtmlDocument wide(R"(<table><tr><td style="width:600px">宽表</td></tr></table>)", "");
    EXPECT_GT(wide.layout(320, 480).width, 600);
}

TEST(HtmlDocumentTest, AnchorsByIdAndByName) {
    HtmlDocument doc(
        R"(<p>一</p><h2 id="terms">条款</h2><p style="margin-top:300px"><a name="end">末</a></p>)", "");
    doc.layout(320, 480);
    const auto terms = doc.anchorBox("terms");
    const auto end = doc.anchorBox("end");
    ASSERT_TRUE(terms && end);
    EXPECT_GT(end->minY(), terms->maxY() + 250);
    EXPECT_FALSE(doc.anchorBox("missing").has_value());
    EXPECT_FALSE(doc.anchorBox("").has_value());
}

// A font size past what the machine's fonts take (65,536 pixels) is drawn
// at the largest size made: the page keeps its text, and nothing of the
// failed font is left behind (the sanitizer's leak check). Any size past
// the largest is drawn at it: the page is as wide (its line is the one
// glyph and the body's margins), and a size below it is narrower.
TEST(HtmlDocumentTest, AFontTooLargeForTheMachineIsMadeAtTheLargestSize) {
    const auto page = [](int size) {
        return "<pre style=\"font-size:" + std::to_string(size) + "px\"><b>大</b></pre><p>x</p>";
    };
    constexpr int kLargest = html::HtmlContainer::kMaxFontSize;
    const double largest = HtmlDocument(page(kLargest), "").layout(320, 480).width;
    EXPECT_LT(HtmlDocument(page(kLargest - 1), "").layout(320, 480).width, largest);
    for (const int size : {kLargest + 1, 65536, 100000, 2000000}) {
        HtmlDocument doc(page(size), "");
        const gfx::Size laid = doc.layout(320, 480);
        EXPECT_EQ(doc.error(), "") << size;
        EXPECT_GE(laid.height, 10000) << size;
        EXPECT_EQ(laid.width, largest) << size;
        EXPECT_EQ(doc.visibleText(), "大\nx") << size;
    }
}

TEST(HtmlDocumentTest, ScriptsAndHeadStayOutOfThePage) {
    HtmlDocument doc(R"(<html><head><title>T</title><style>p{color:red}</style>
<script>document.write("x")</script></head><body><p>正文</p><script>alert(1)</script></body></html>)",
                     "");
    doc.layout(320, 480);
    EXPECT_EQ(doc.visibleText(), "正文");

    // An old page's script that writes a script, inside a comment: the
    // first "</script>" does not end it, the second does.
    HtmlDocument writes(
        "<p>前</p><script><!--\ndocument.write(\"<script src='a.js'></script>\");\n//--></script>"
        "<p>后</p>",
        "");
    writes.layout(320, 480);
    EXPECT_EQ(writes.visibleText(), "前\n后");
}

} // namespace
