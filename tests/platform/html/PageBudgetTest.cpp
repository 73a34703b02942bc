#include "html/PageBudget.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/html/LargePages.h"
#include "support/TestHome.h"

namespace {

using htmltest::eightMegabytes;
using htmltest::repeated;

using html::PageBudget;
using html::preparePage;

TEST(PageBudgetTest, RunsOfWhiteSpaceBecomeOneWhereTheyShowAsOne) {
    struct Case {
        std::string page;
        std::string prepared;
    } cases[] = {
        {"<p>风险  \n\t 揭示</p>\n\n   <p>a    b</p>", "<p>风险 揭示</p>\n<p>a b</p>"},
        {"<pre>a   b\n\n c</pre> <p>x   y</p>", "<pre>a   b\n\n c</pre> <p>x y</p>"},
        {"<listing>a   b</listing>", "<listing>a   b</listing>"},
        {"<pre>a <b>  b  </b>  </pre>   x", "<pre>a <b>  b  </b>  </pre> x"},
        {"<textarea>a   b</textarea><title>t   t</title>", "<textarea>a   b</textarea><title>t   t</title>"},
        {"<p title=\"a   b\" class='c   d'>x</p>", "<p title=\"a   b\" class='c   d'>x</p>"},
        {"<!--   a   -->  <script>var  a;</script>", "<!--   a   --> <script>var  a;</script>"},
        {"<p>1 <   2   > 0</p>", "<p>1 < 2 > 0</p>"},
        {"<p>a &nbsp;   b</p>", "<p>a &nbsp; b</p>"},
        // A page whose style may make any text preformatted keeps all.
        {"<style>.c{white-space:pre}</style><p class=c>a   b</p>",
         "<style>.c{white-space:pre}</style><p class=c>a   b</p>"},
        {"<p style=\"WHITE-SPACE: pre-wrap\">a   b</p>", "<p style=\"WHITE-SPACE: pre-wrap\">a   b</p>"},
    };
    for (const auto& c : cases) {
        const auto page = preparePage(c.page);
        EXPECT_TRUE(page.withinBudget) << c.page;
        EXPECT_EQ(page.html, c.prepared) << c.page;
    }
}

TEST(PageBudgetTest, TheFirmsPagesAreWellWithin) {
    for (const char* name : {"agreement", "calculator", "contract", "help", "risk"}) {
        std::ifstream in(testsupport::sourceRoot() / "resources/firmsim/web" / (std::string(name) + ".html"));
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_FALSE(text.str().empty()) << name;
        const auto page = preparePage(text.str());
        EXPECT_TRUE(page.withinBudget) << name;
        EXPECT_LT(page.measure.elements, PageBudget::kMaxElements / 10) << name;
        EXPECT_LT(page.measure.depth, PageBudget::kMaxDepth / 3) << name;
    }
}

TEST(PageBudgetTest, AnEightMegabytePageOfWhiteSpaceShrinksAndOneOfParagraphsIsRefused) {
    const auto spaces = preparePage(eightMegabytes("<html><body><p>前</p>", " \n\t  \r\n   ", "<p>后</p>"));
    EXPECT_TRUE(spaces.withinBudget);
    EXPECT_EQ(spaces.html, "<html><body><p>前</p> <p>后</p>");
    const auto paragraphs = preparePage(eightMegabytes("<body>", "<p>第一段，短文。</p>\n", "</body>"));
    EXPECT_FALSE(paragraphs.withinBudget);
    // The scan stops at the limit: what it made is no larger than that.
    EXPECT_LT(paragraphs.html.size(), PageBudget::kMaxElements * 64);
}

// Pages the parser builds far more from than their tags say (misnested
// formatting remade over and over, ignored end tags that leave elements
// open) are counted as the parser builds them; sloppy pages that it closes
// by itself are not.
TEST(PageBudgetTest, CountsWhatTheParserBuildsNotWhatTheTagsSay) {
    const std::string manyBold = [] {
        std::string s = "<div>";
        for (int i = 0; i < 50; ++i)
            s += "<b id=" + std::to_string(i) + ">";
        return s + "</div>";
    }();
    struct Case {
        const char* what;
        std::string page;
        bool within;
    } cases[] = {
        {"nested divs within the depth", repeated("<div>", PageBudget::kMaxDepth - 10) + "x", true},
        {"nested divs past the depth", repeated("<div>", PageBudget::kMaxDepth) + "x", false},
        {"unclosed paragraphs", repeated("<p>段落", 2000), true},
        {"unclosed list items", "<ul>" + repeated("<li>一项", 2000), true},
        {"unclosed rows and cells", "<table>" + repeated("<tr><td>1<td>2", 1000), true},
        {"unclosed options", "<select>" + repeated("<option>选项", 2000), true},
        {"bold closed in each paragraph, remade in the next", repeated("<p><b>粗体</p>", 1000), true},
        {"formatting closed by a block, remade in each paragraph", manyBold + repeated("<p>x</p>", 200),
         false},
        {"the same, its formatting closed", manyBold + repeated("</b>", 50) + repeated("<p>x</p>", 200),
         true},
        {"an end tag for a span around a block is ignored", repeated("<span><div>x</span>", 40), false},
        {"bold around a block is adopted, the block stays open", repeated("<b><div>x</b>", 40), false},
        {"too many elements", repeated("<i>x</i>", PageBudget::kMaxElements + 1), false},
        {"too many words", "<p>" + repeated("ab ", PageBudget::kMaxTextPieces), false},
        {"too many ideographs", "<p>" + repeated("字", PageBudget::kMaxTextPieces + 1), false},
        {"much text a little deep", repeated("<div>", 20) + repeated("字", 60000), true},
        {"much text deep down", repeated("<div>", 60) + repeated("字", 60000), false},
        {"a huge column span", "<table><tr><td colspan=100000 rowspan=3>x</table>", false},
        {"a wide table grid", "<table>" + repeated("<tr><td colspan=500>x", 200) + "</table>", false},
        {"a tag with too many attributes",
         "<p" + repeated(" a", PageBudget::kMaxAttributesOnATag + 1) + ">x</p>", false},
        {"too many style rules", "<style>" + repeated("p{}", PageBudget::kMaxStyleRules + 1) + "</style>",
         false},
        {"style rules tried on too many elements",
         "<style>" + repeated("p,", 400) + "p{}</style>" + repeated("<p>x</p>", 6000), false},
        {"a megabyte comment", "<!--" + std::string(PageBudget::kMaxBytes, 'x') + "-->", false},
        {"inline svg with self-closing shapes", "<svg>" + repeated("<path d=\"M0 0\"/>", 2000) + "</svg>",
         true},
    };
    for (const auto& c : cases) {
        const auto page = preparePage(c.page);
        EXPECT_EQ(page.withinBudget, c.within)
            << c.what << ": elements " << page.measure.elements << ", pieces " << page.measure.textPieces
            << ", depth " << page.measure.depth << ", cells " << page.measure.tableCells;
    }
}

} // namespace
