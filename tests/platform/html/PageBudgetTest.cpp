#include "html/PageBudget.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/html/LargePages.h"
#include "support/AllocationFaults.h"
#include "support/TestHome.h"

namespace {

using htmltest::eightMegabytes;
using htmltest::numberedRules;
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
        EXPECT_LT(page.measure.work, PageBudget::kMaxWork / 20) << name;
        EXPECT_LT(page.measure.depth, 30u) << name;
    }
}

// Pages of kinds that news sites, a firm's site and contract documents
// serve, each costing the engine a fraction of a second.
TEST(PageBudgetTest, OrdinaryLargePagesAreWithin) {
    for (const auto& ordinary : htmltest::kOrdinaryPages) {
        const auto page = preparePage(ordinary.make());
        EXPECT_TRUE(page.withinBudget) << ordinary.name << ": work " << page.measure.work;
        EXPECT_EQ(page.html.size(), page.measure.bytes) << ordinary.name;
    }
}

TEST(PageBudgetTest, AnEightMegabytePageOfWhiteSpaceShrinksAndOneOfParagraphsIsRefused) {
    const auto spaces = preparePage(eightMegabytes("<html><body><p>前</p>", " \n\t  \r\n   ", "<p>后</p>"));
    EXPECT_TRUE(spaces.withinBudget);
    EXPECT_EQ(spaces.html, "<html><body><p>前</p> <p>后</p>");
    const auto paragraphs = preparePage(eightMegabytes("<body>", "<p>第一段，短文。</p>\n", "</body>"));
    EXPECT_FALSE(paragraphs.withinBudget);
    // The scan stops at the paragraph that passes the limit.
    EXPECT_GT(paragraphs.measure.work, PageBudget::kMaxWork);
    EXPECT_LT(paragraphs.measure.work, PageBudget::kMaxWork + 100'000);
}

// Each limit at its boundary: what a page may have at most, and one more.
TEST(PageBudgetTest, EachLimitHoldsItsLastValueAndRefusesTheNext) {
    using html::PageMeasure;
    struct Case {
        const char* what;
        std::size_t PageMeasure::*field;
        std::size_t limit;
    } cases[] = {
        {"bytes", &PageMeasure::bytes, PageBudget::kMaxBytes},
        {"depth", &PageMeasure::depth, PageBudget::kMaxDepth},
        {"attributes on a tag", &PageMeasure::attributesOnATag, PageBudget::kMaxAttributesOnATag},
        {"table cells", &PageMeasure::tableCells, PageBudget::kMaxTableCells},
    };
    for (const auto& c : cases) {
        PageMeasure m;
        m.*c.field = c.limit;
        EXPECT_TRUE(html::withinBudget(m)) << c.what;
        m.*c.field = c.limit + 1;
        EXPECT_FALSE(html::withinBudget(m)) << c.what;
    }
    PageMeasure m;
    m.work = PageBudget::kMaxWork;
    EXPECT_TRUE(html::withinBudget(m));
    m.work = PageBudget::kMaxWork + 1;
    EXPECT_FALSE(html::withinBudget(m));

    // And as pages count them: each limit stands at or above what the
    // estimate lets the cheapest page of its kind have, so that such a page
    // at the limit is refused by its work, its count still within the limit.
    struct Kind {
        const char* what;
        std::size_t PageMeasure::*field;
        std::size_t limit;
        std::string (*make)(std::size_t);
    } kinds[] = {
        {"nested divs", &PageMeasure::depth, PageBudget::kMaxDepth,
         [](std::size_t depth) { return repeated("<div>", depth - 2) + "x"; }},
        {"attributes of a tag", &PageMeasure::attributesOnATag, PageBudget::kMaxAttributesOnATag,
         [](std::size_t n) { return "<p" + repeated(" a", n) + ">x</p>"; }},
        {"a comment", &PageMeasure::bytes, PageBudget::kMaxBytes,
         [](std::size_t bytes) { return "<!--" + std::string(bytes - 7, 'x') + "-->"; }},
        {"a cell's span", &PageMeasure::tableCells, PageBudget::kMaxTableCells,
         [](std::size_t columns) {
             return "<table><tr><td colspan=" + std::to_string(columns) + ">x</table>";
         }},
    };
    for (const auto& k : kinds) {
        const auto page = preparePage(k.make(k.limit));
        EXPECT_FALSE(page.withinBudget) << k.what;
        EXPECT_GT(page.measure.work, PageBudget::kMaxWork) << k.what;
        EXPECT_LE(page.measure.*k.field, k.limit) << k.what;
    }

    // Elements one after the other, each with the work the figures give it
    // (one deep in the body: three with the root and body), and its 13 bytes.
    constexpr std::uint64_t perElement =
        PageBudget::kElementWork + 3 * PageBudget::kElementDepthWork + 13 * PageBudget::kByteWork;
    constexpr std::size_t most = PageBudget::kMaxWork / perElement;
    const auto elements = [](std::size_t n) { return preparePage(repeated("<span></span>", n)); };
    EXPECT_EQ(elements(most).measure.work, most * perElement);
    EXPECT_TRUE(elements(most).withinBudget);
    EXPECT_FALSE(elements(most + 1).withinBudget);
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
        {"unclosed paragraphs", repeated("<p>段落", 2000), true},
        {"unclosed list items", "<ul>" + repeated("<li>一项", 2000), true},
        {"unclosed rows and cells", "<table>" + repeated("<tr><td>1<td>2", 1000), true},
        {"unclosed options", "<select>" + repeated("<option>选项", 2000), true},
        {"bold closed in each paragraph, remade in the next", repeated("<p><b>粗体</p>", 1000), true},
        {"formatting closed by a block, remade in each paragraph", manyBold + repeated("<p>x</p>", 1000),
         false},
        {"the same, its formatting closed", manyBold + repeated("</b>", 50) + repeated("<p>x</p>", 1000),
         true},
        {"an end tag for a span around a block is ignored", repeated("<span><div>x</span>", 1200), false},
        {"bold around a block is adopted, the block stays open", repeated("<b><div>x</b>", 1200), false},
        {"a huge column span", "<table><tr><td colspan=1000000 rowspan=3>x</table>", false},
        {"a wide table grid", "<table>" + repeated("<tr><td colspan=500>x", 2000) + "</table>", false},
        {"a narrower one", "<table>" + repeated("<tr><td colspan=500>x", 200) + "</table>", true},
        {"inline svg with self-closing shapes", "<svg>" + repeated("<path d=\"M0 0\"/>", 2000) + "</svg>",
         true},
        // Inside svg and math the parser nests what the tags say, table
        // parts too (each cell in a table of its own): 20 cells are 20
        // tables, one inside the other.
        {"table cells nested in math", "<math>" + repeated("<td>x", 20), false},
        {"in svg", "<svg><g>" + repeated("<tr><th>x", 14), false},
        {"table cells closed in math", "<math>" + repeated("<td>x</td>", 2000) + "</math>", true},
        {"a block ends the math", "<math><td>x<p>" + repeated("<td>x", 20), true},
    };
    for (const auto& c : cases) {
        const auto page = preparePage(c.page);
        EXPECT_EQ(page.withinBudget, c.within)
            << c.what << ": elements " << page.measure.elements << ", pieces " << page.measure.textPieces
            << ", depth " << page.measure.depth << ", cells " << page.measure.tableCells << ", work "
            << page.measure.work;
    }
}

// The parser reads character references in attribute values: the scan
// reads the spans, classes, ids and style attributes it counts as the
// parser hands them on, not as they are written.
TEST(PageBudgetTest, AttributesAreReadWithTheirCharacterReferences) {
    struct Case {
        const char* what;
        std::string page;
        bool within;
    } cases[] = {
        // A span of 1,000 ("&#49;&#48;&#48;&#48;") over 1,000 rows: a
        // million grid cells.
        {"a span written in references",
         "<table><tr><td colspan=\"&#49;&#48;&#48;&#48;\">x" + repeated("<tr><td>x", 1000), false},
        {"the same span in a hexadecimal reference and digits",
         "<table><tr><td colspan=\"&#x31;000\">x" + repeated("<tr><td>x", 1000), false},
        {"a span of 10 so written", "<table><tr><td colspan=\"&#49;&#48;\">x" + repeated("<tr><td>x", 1000),
         true},
        // 2,000 rules that apply to each of 3,000 paragraphs: 6 million
        // rules applied, 13 s by the figures.
        {"a class written in a reference",
         numberedRules(2000, ".a{z-index:#}") + repeated("<p class=\"&#97;\">x</p>", 3000), false},
        {"an id",
         "<style>" + repeated("#a{z-index:1}", 2000) + "</style>" + repeated("<p id=\"&#x61;\">x</p>", 3000),
         false},
        {"a class of another name",
         numberedRules(2000, ".a{z-index:#}") + repeated("<p class=\"&#98;\">x</p>", 3000), true},
        // Cells of a style attribute, 14 inside one another.
        {"a display written in a reference",
         repeated("<div style=\"display&colon;t&#97;ble-cell\">", 14) + repeated("<span>x</span> ", 100),
         false},
    };
    for (const auto& c : cases) {
        const auto page = preparePage(c.page);
        EXPECT_EQ(page.withinBudget, c.within)
            << c.what << ": work " << page.measure.work << ", cells " << page.measure.tableCells;
    }
}

// A style attribute is read, and handed on, without its comments, however
// they are written: a page costs what it costs without them. (Read with
// them, most rows below would make their divs table cells 14 deep.)
TEST(PageBudgetTest, AStyleAttributeCostsWhatItCostsWithoutItsComments) {
    const auto divs = [](const std::string& style) {
        return repeated("<div style=\"" + style + "\">", 14) + repeated("<span>x</span> ", 100);
    };
    struct Case {
        const char* what;
        std::string page;
        std::string without;
    } cases[] = {
        {"a comment", divs("/* display:table; width:50% */ color:red"), divs(" color:red")},
        {"declarations in a comment", divs("/* a; display:table-cell; font-size:31px */ color:red"),
         divs(" color:red")},
        {"a comment left open", divs("color:red; /* a; display:table-cell; font-size:31px"),
         divs("color:red; ")},
        {"a comment written in references", divs("&#47;* a; display:table-cell; *&#x2F; color:red"),
         divs(" color:red")},
        {"in named references", divs("&sol;&midast; a; display:table-cell; &ast;&sol; color:red"),
         divs(" color:red")},
        {"unquoted", "<p style=&#47;*a;display:table-cell*&#47;color:red>x</p>", "<p style=color:red>x</p>"},
        {"unquoted, nothing left", "<p style=/**/ class=c>x</p>", "<p style=\"\" class=c>x</p>"},
    };
    for (const auto& c : cases) {
        const auto page = preparePage(c.page), without = preparePage(c.without);
        EXPECT_EQ(page.measure.work, without.measure.work) << c.what;
        EXPECT_EQ(page.html, without.html) << c.what;
        EXPECT_TRUE(page.withinBudget) << c.what;
    }
}

// A table lays out what its cells hold several times over (for their
// narrowest and widest widths, then at their width): a table inside a table
// multiplies it. Tables made by styles count as the tags' do.
TEST(PageBudgetTest, TablesInsideTablesAreCountedAsTheyAreLaidOut) {
    const auto nested = [](std::size_t n, const std::string& open, const std::string& close,
                           const std::string& inside) {
        return repeated(open, n) + inside + repeated(close, n);
    };
    const std::string words = repeated("<span>x</span> ", 5000);
    struct Case {
        const char* what;
        std::string page;
        bool within;
    } cases[] = {
        // 14 s in the engine.
        {"14 tables round 20 words", nested(14, "<table><tr><td>", "</td></tr></table>", repeated("x ", 20)),
         false},
        // 2.3 s.
        {"6 tables round 5,000 words", nested(6, "<table><tr><td>", "</td></tr></table>", words), false},
        {"3 tables round them", nested(3, "<table><tr><td>", "</td></tr></table>", words), true},
        // 2.4 s and 2.1 s.
        {"6 tables of style attributes",
         nested(6, "<div style=\"display:table\"><div style=\"display: Table-Cell\">", "</div></div>", words),
         false},
        {"6 cells of a rule", "<style>div{display:table-cell}</style>" + nested(6, "<div>", "</div>", words),
         false},
        {"rows and cells of rules in a table of a rule, 3 deep",
         "<style>.t{display:table}.r{display:table-row}.c{display:table-cell}</style>" +
             nested(3, "<div class=t><div class=r><div class=c>", "</div></div></div>", words),
         true},
        {"a generated table box",
         "<style>div::after{display:table}</style>" + nested(6, "<div>", "</div>", words), true},
    };
    for (const auto& c : cases) {
        const auto page = preparePage(c.page);
        EXPECT_EQ(page.withinBudget, c.within) << c.what << ": work " << page.measure.work;
    }
}

// End tags that close nothing open are left out of what the engine gets:
// its parser would note an error for each, with a copy of its stack of open
// elements. Those it may act on stay.
TEST(PageBudgetTest, EndTagsThatCloseNothingAreLeftOut) {
    struct Case {
        std::string page;
        std::string prepared;
    } cases[] = {
        {"<p>a</q>b</span></p>", "<p>ab</p>"},
        {"<div><span>a</div></span>b", "<div><span>a</div>b"},
        {"<h1>a</h2>", "<h1>a</h2>"},
        {"<p>a</b></p>", "<p>a</p>"},
        {"<p><b>a<div>b</b>c</div>", "<p><b>a<div>b</b>c</div>"},
        {"a</p></br></form></body></html>", "a</p></br></form></body></html>"},
        {"<table><tr><td><span>a</td></tr></table>", "<table><tr><td><span>a</td></tr></table>"},
        // A script ends where the parser ends it: not at a "</script>" in a
        // script it writes inside a comment.
        {"<script><!--<script></script>--></script>a</b>", "<script><!--<script></script>--></script>a"},
        {"<script><!--<Script/></SCRIPT>-</script></q>", "<script><!--<Script/></SCRIPT>-</script>"},
        {"<script><!--></script></q>", "<script><!--></script>"},
        // Inside svg and math table parts are elements like any other.
        {"<math><tr><th>a</th><td>b</td></tr></math>c</td>", "<math><tr><th>a</th><td>b</td></tr></math>c"},
        {"<svg><g><td>a</td></g></svg>", "<svg><g><td>a</td></g></svg>"},
        // Where math holds HTML, they are the parser's as in HTML.
        {"<math><mi><td>a</td></mi></math>", "<math><mi><td>a</mi></math>"},
    };
    for (const auto& c : cases) {
        const auto page = preparePage(c.page);
        EXPECT_TRUE(page.withinBudget) << c.page;
        EXPECT_EQ(page.html, c.prepared) << c.page;
    }
    const auto junk = preparePage(repeated("<span>", 60) + repeated("</q>", 200000));
    EXPECT_TRUE(junk.withinBudget);
    EXPECT_EQ(junk.html, repeated("<span>", 60));
    // Kept but ignored (spans closed across a table) is counted: 130,000
    // of them 64 deep cost the engine a second.
    const auto acrossTable =
        preparePage(repeated("<span>", 58) + "<table><tr><td>" + repeated("</span>", 130000));
    EXPECT_EQ(acrossTable.measure.depth, 64u);
    EXPECT_FALSE(acrossTable.withinBudget);
}

// What the page's style sheets cost: every selector on every element, and
// for those whose right end fits, the walk through ancestors and siblings
// and the declarations copied. Pages that stall the engine for seconds are
// refused; alike ones that cost it little are shown.
TEST(PageBudgetTest, StyleWorkIsCountedAsTheEngineDoesIt) {
    const std::string paragraphs = repeated("<p class=x>x</p>", 5000);
    const std::string deep = repeated("<div>", 40) + paragraphs;
    // n paragraphs of k classes each.
    const auto classy = [](std::size_t n, std::size_t k) {
        return repeated("<p class=\"" + repeated("x ", k) + "\">x</p>", n);
    };
    struct Case {
        const char* what;
        std::string page;
        bool within;
    } cases[] = {
        // 16 s in the engine: each selector walks 40 ancestors.
        {"2,000 descendant selectors over 5,000 paragraphs 40 deep",
         numberedRules(2000, ".c# p{color:red}") + deep, false},
        {"20 of them", numberedRules(20, ".c# p{color:red}") + deep, true},
        {"2,000 class selectors that fit none", numberedRules(2000, ".c#{color:red}") + paragraphs, true},
        // 3.9 s: each rule applies to each paragraph.
        {"100 rules of 8 declarations on every paragraph",
         numberedRules(100, "p.x{color:#123;font-size:14px;line-height:22px;margin:0 0 #px 0;padding:1px;"
                            "border:1px solid red;background:#eee;text-align:left}") +
             paragraphs,
         false},
        {"5 of them",
         numberedRules(5, "p.x{color:#123;font-size:14px;line-height:22px;margin:0 0 #px 0;padding:1px;"
                          "border:1px solid red;background:#eee;text-align:left}") +
             paragraphs,
         true},
        {"the same rules in @media, after the paragraphs",
         paragraphs + numberedRules(100,
                                    "p.x{border:1px solid red;background:#eee;font:12px serif;margin:#px}",
                                    "@media screen{%}"),
         false},
        // The engine reads an at-rule's block again for each block it is
        // in: 4,000 nested blocks take 1.3 s and 370 MB.
        {"the descendant selectors nine blocks deep",
         numberedRules(2000, ".c# p{color:red}",
                       "@media screen{@media all{@media screen{@media all{@media screen{"
                       "@media all{@media screen{@media all{@media screen{%}}}}}}}}}") +
             deep,
         false},
        {"4,000 nested blocks",
         numberedRules(1, "p{color:red}", (repeated("@media screen{", 4000) + "%" + repeated("}", 4000))) +
             "<p>x</p>",
         false},
        {"400 of them",
         numberedRules(1, "p{color:red}", (repeated("@media screen{", 400) + "%" + repeated("}", 400))) +
             "<p>x</p>",
         true},
        // 3.2 s and 220 MB: each paragraph takes a copy of the block.
        {"a rule of a 100 KB declaration over 2,000 paragraphs",
         "<style>p{x-note:" + std::string(100000, 'a') + "}</style>" + repeated("<p>x</p>", 2000), false},
        {"of a 1 KB declaration over 5,000",
         "<style>p{x-note:" + std::string(1000, 'a') + "}</style>" + repeated("<p>x</p>", 5000), true},
        // 2.6 s: every paragraph reads the line height it inherits.
        {"a 50 KB line height inherited by 20,000 paragraphs",
         "<body style=\"line-height:1" + std::string(50000, '0') + "px\">" + repeated("<p>x</p>", 20000),
         false},
        {"by a rule",
         "<style>div{line-height:1" + std::string(50000, '0') + "px}</style><div>" +
             repeated("<p>x</p>", 20000),
         false},
        {"by a rule for the body",
         "<style>body.b{line-height:1" + std::string(50000, '0') + "px}</style><body class=b>" +
             repeated("<p>x</p>", 20000),
         false},
        {"a 50 KB margin, not inherited",
         "<body style=\"margin:1" + std::string(50000, '0') + "px\">" + repeated("<p>x</p>", 20000), true},
        // 2.3 s and 33 s: a class selector looks through all of an
        // element's classes.
        {"2,000 class selectors over 500 paragraphs of 1,000 classes",
         numberedRules(2000, ".c#{color:red}") + classy(500, 1000), false},
        {"over 500 paragraphs of 10 classes", numberedRules(2000, ".c#{color:red}") + classy(500, 10), true},
        {"100 selectors of 300 classes over 400 paragraphs of 1,000",
         numberedRules(100, repeated(".x", 300) + "{z-index:#}") + classy(400, 1000), false},
        // 2.6 s and 54 s: every condition is looked up; the argument of :not
        // is read again for every element it is tried on.
        {"100 selectors of 300 attribute conditions over 3,500 paragraphs",
         numberedRules(100, repeated("[a]", 300) + "{z-index:#}") + repeated("<p a>x</p>", 3500), false},
        {"100 selectors of :not with 1,000 classes over 3,500 paragraphs",
         numberedRules(100, "p:not(" + repeated(".y", 1000) + "){z-index:#}") + repeated("<p>x</p>", 3500),
         false},
        {"of :not with one over 2,000",
         numberedRules(100, "p:not(.y){z-index:#}") + repeated("<p>x</p>", 2000), true},
        // 34 s: each :not reads the one inside it again.
        {"20 selectors of :not 330 deep over 2,000 paragraphs",
         numberedRules(20, "p" + repeated(":not(", 330) + "y" + repeated(")", 330) + "{z-index:#}") +
             repeated("<p>x</p>", 2000),
         false},
        // 3.2 s: the engine makes a font for each size.
        {"2,000 paragraphs of as many font sizes",
         [] {
             std::string page;
             for (int i = 1; i <= 2000; ++i)
                 page += "<p style=\"font-size:" + std::to_string(i) + "px\">x</p>";
             return page;
         }(),
         false},
        {"of them by rules",
         [] {
             std::string css, page;
             for (int i = 1; i <= 2000; ++i) {
                 css += ".s" + std::to_string(i) + "{font-size:" + std::to_string(i) + "px}";
                 page += "<p class=s" + std::to_string(i) + ">x</p>";
             }
             return "<style>" + css + "</style>" + page;
         }(),
         false},
        {"5,000 paragraphs of 20 font sizes, bold and plain",
         [] {
             std::string page;
             for (int i = 0; i < 5000; ++i)
                 page += "<p style=\"font-size:" + std::to_string(10 + i % 20) + "px\"><b>x</b>x</p>";
             return page;
         }(),
         true},
        {"the same as style attributes",
         repeated("<p style=\"border:1px solid red;background:#eee\">x</p>", 5000), true},
        // 1.8 s for one paragraph 60 deep: the engine tries every way of
        // fitting the parts to ancestors.
        {"a selector of six descendant parts over 60 nested divs",
         "<style>span div div div div div p{color:red}</style>" + repeated("<div>", 60) + "<p>x</p>", false},
        {"of four parts", "<style>span div div p{color:red}</style>" + repeated("<div>", 60) + "<p>x</p>",
         true},
        // 1.6 s: each paragraph walks the siblings before it.
        {"sibling selectors over 5,000 siblings",
         numberedRules(3, ".q# ~ p{color:red}") + "<div>" + paragraphs + "</div>", false},
        {"over 500",
         numberedRules(3, ".q# ~ p{color:red}") + "<div>" + repeated("<p class=x>x</p>", 500) + "</div>",
         true},
        // 8 s for 10: each walks all the siblings.
        {":first-of-type over 5,000 siblings",
         numberedRules(6, "p:first-of-type{z-index:#}") + "<div>" + paragraphs + "</div>", false},
        {":hover over 5,000", numberedRules(6, "p:hover{z-index:#}") + "<div>" + paragraphs + "</div>", true},
    };
    for (const auto& c : cases) {
        const auto page = preparePage(c.page);
        EXPECT_EQ(page.withinBudget, c.within)
            << c.what << ": work " << page.measure.work << ", selectors " << page.measure.selectors
            << ", rules applied " << page.measure.ruleMatches;
    }
}

// Style sheets as they come, broken ones too: each is read to its end,
// and what they hold is counted.
TEST(PageBudgetTest, OddStyleSheetsAreReadToTheirEnd) {
    const char* sheets[] = {
        "p\\",
        "p.\\{}",
        "a{",
        "}}}p{}",
        "[",
        ":(",
        ",,,{}",
        "/* open",
        "p:nth-child(",
        "@media{",
        "@media screen{@media print{p{}}}",
        "@import x;p",
        "p{content:}",
        "a > > b{}",
        "\\\\{}{}{}",
        "@{;}@",
    };
    for (const char* sheet : sheets) {
        const auto page = preparePage(std::string("<style>") + sheet + "</style><p class=x>x</p>");
        EXPECT_TRUE(page.withinBudget) << sheet;
    }
    // A rule in a block after a broken one is still read.
    EXPECT_EQ(preparePage("<style>@media screen{p{}}a{color:red}b,c{}</style>").measure.selectors, 4u);
}

// A selector of millions of parts (an 8 MiB page of one) is read only as
// far as the budget allows parts: the scan keeps no more of it, and takes
// no seconds over it, before the page is refused.
TEST(PageBudgetTest, ASelectorOfMillionsOfPartsIsReadOnlyAsFarAsTheBudgetAllows) {
    for (const char* part : {"a ", "a>", ".a b"}) {
        const std::string page = eightMegabytes("<style>", part, "{color:red}</style><p>x</p>");
        testsupport::FailingAllocations failing(testsupport::FailingAllocations::From{16u << 20});
        html::PreparedPage prepared;
        EXPECT_NO_THROW(prepared = preparePage(page)) << part;
        EXPECT_FALSE(testsupport::AllocationFaults::failed()) << part;
        EXPECT_FALSE(prepared.withinBudget) << part;
    }
}

} // namespace

namespace {

// A page of n items of one kind; its work grows by the item's cost with
// each item.
struct Item {
    const char* what;
    std::uint64_t cost; // nanoseconds of the engine, by the figures
    std::string (*page)(std::size_t n);
};

std::string paragraphs(std::size_t n) {
    return repeated("<p></p>", n);
}

} // namespace

// Each cost of the estimate, as a page of one kind counts it: one more item
// costs the item's figure, no more and no less (a cost halved, doubled or
// counted twice shows). Some items carry their bytes (60 ns each) and the
// element or word they are (an element three deep: 26,200 ns).
TEST(PageBudgetTest, EachItemCostsItsFigure) {
    const Item items[] = {
        // 25,000 + 3 * 400 for its ancestors + 13 bytes.
        {"an element three deep", 26980, [](std::size_t n) { return repeated("<span></span>", n); }},
        // 25,000 + 13 * 400 + 13 bytes.
        {"an element thirteen deep", 30980,
         [](std::size_t n) { return repeated("<div>", 10) + repeated("<span></span>", n); }},
        // 3,500 + 3 * 40 + 3 bytes.
        {"an ideograph in a paragraph", 3800, [](std::size_t n) { return "<p>" + repeated("中", n); }},
        // 3,500 + 13 * 40 + 3 bytes.
        {"an ideograph thirteen deep", 4200,
         [](std::size_t n) { return repeated("<div>", 10) + "<p>" + repeated("中", n); }},
        // An element six deep (27,400), in a table (2 * 320), a cell
        // (20,000), its grid cell (2,000) and 9 bytes.
        {"a table cell", 50580, [](std::size_t n) { return "<table><tr>" + repeated("<td></td>", n); }},
        // An element eleven deep (29,400), laid out nine times (8 * 320), 13
        // bytes.
        {"an element in a table in a table", 32740,
         [](std::size_t n) { return "<table><tr><td><table><tr><td>" + repeated("<span></span>", n); }},
        // Read (5,500), tried on 100 paragraphs and the style element
        // (101 * 40), 5 bytes, and the text of the sheet: a word and a space
        // (2 * 3,620).
        {"a selector", 17080,
         [](std::size_t n) { return "<style>" + repeated(".c{} ", n) + "</style>" + paragraphs(100); }},
        // Two parts (11,000), tried on 101 elements (101 * 40) and on the
        // way through the two ancestors of each paragraph (100 * 2 * 50), 6
        // bytes, a word and a space.
        {"a descendant selector", 32640,
         [](std::size_t n) { return "<style>" + repeated(".c p{}", n) + "</style>" + paragraphs(100); }},
        // On each of 100 paragraphs: tried (40), two conditions past the
        // first (2 * 25), applied (2,000); tried on the style element (40),
        // read (5,500), 13 bytes, a word and a space.
        {"a selector of three conditions that applies", 222560,
         [](std::size_t n) {
             return "<style>" + repeated("p[a][a][a]{} ", n) + "</style>" + paragraphs(100);
         }},
        // 10 class selectors look through it (10 * 2), and it is a byte.
        {"a byte of a class attribute", 80,
         [](std::size_t n) {
             return "<style>" + repeated(".x{}", 10) + "</style><p class=\"x" + std::string(n, ' ') +
                    "\"></p>";
         }},
        // Over a div of 10 paragraphs: read (2 * 5,500), tried on 12
        // elements (12 * 40); each paragraph walks the siblings before it,
        // 45 in all (45 * 30), trying the rest on each (45 * 50); taken to
        // apply where there is a sibling to fit (9 * 2,000); 9 bytes and six
        // words of the sheet (6 * 3,620).
        {"a sibling selector", 55340,
         [](std::size_t n) {
             return "<style>" + repeated(".q ~ p{} ", n) + "</style><div>" + paragraphs(10) + "</div>";
         }},
        // Over a div of 10 paragraphs: read (5,500), tried on 12 elements
        // (12 * 40); each paragraph walks the div's 10 children (10 * 10 *
        // 4); applies to each (10 * 2,000); 16 bytes and two words.
        {"a :first-child selector", 34580,
         [](std::size_t n) {
             return "<style>" + repeated("p:first-child{} ", n) + "</style><div>" + paragraphs(10) + "</div>";
         }},
        // Read again for each of 100 paragraphs (100 * 60), and a byte.
        {"a byte of the argument of :not", 6060,
         [](std::size_t n) {
             return "<style>p:not(" + std::string(n, 'y') + "){}</style>" + paragraphs(100);
         }},
        // On each of 100 paragraphs: applied (2,000), its declaration (200)
        // and its 9 bytes copied (9 * 16), tried (40); tried on the style
        // element (40), read (5,500), 13 bytes, a word and a space.
        {"a rule of one declaration that applies", 251960,
         [](std::size_t n) {
             return "<style>" + repeated("p{z-index:1} ", n) + "</style>" + paragraphs(100);
         }},
        // Copied by each of 100 paragraphs (100 * 16), and a byte.
        {"a byte of a rule's block", 1660,
         [](std::size_t n) { return "<style>p{x-a:" + std::string(n, 'a') + "}</style>" + paragraphs(100); }},
        // Read again by each of 100 paragraphs that inherit it (100 * 2),
        // and a byte.
        {"a byte of an inherited declaration", 260,
         [](std::size_t n) {
             return "<body style=\"line-height:1" + std::string(n, '0') + "\">" + paragraphs(100);
         }},
        // A font (2,000,000), and the paragraph of it: an element three deep
        // (26,200), its style attribute (6,000 + 2,000), its declaration
        // (200), its 16 bytes inherited (16 * 2), the page's 32 bytes.
        {"a paragraph of a font size of its own", 2036352,
         [](std::size_t n) {
             std::string page;
             for (std::size_t i = 0; i < n; ++i)
                 page += "<p style=\"font-size:" + std::to_string(1000 + i) + "px\"></p>";
             return page;
         }},
        // Read again inside the block around it (35), a byte, and a space in
        // the sheet's text (a word of the engine's: 3,620).
        {"a byte of a sheet inside @media", 3715,
         [](std::size_t n) { return "<style>@media screen{" + std::string(n, ' ') + "}</style>"; }},
        // A copy of the stack of open elements 64 deep (2,500 + 64 * 90)
        // for each ignored end tag, and its 7 bytes.
        {"an end tag ignored 64 deep", 8680,
         [](std::size_t n) { return repeated("<span>", 58) + "<table><tr><td>" + repeated("</span>", n); }},
        {"a byte of a comment", 60, [](std::size_t n) { return "<!--" + std::string(n, 'x') + "-->"; }},
        // A row of one cell under a first row 100 wide: 100 grid cells
        // (100 * 2,000), the row and cell (elements five and six deep,
        // 27,000 and 27,400, in a table 2 * 2 * 320), the cell (20,000),
        // 8 bytes.
        {"a row under a row 100 wide", 276160,
         [](std::size_t n) { return "<table><tr><td colspan=100>" + repeated("<tr><td>", n); }},
    };
    for (const auto& item : items) {
        const std::uint64_t one = preparePage(item.page(100)).measure.work;
        const std::uint64_t two = preparePage(item.page(200)).measure.work;
        EXPECT_EQ(two - one, 100 * item.cost) << item.what << ": " << (two - one) / 100.0 << " each";
    }
    // Pairs of attributes grow with the square of their number: 200
    // attributes on a tag make 19,900 pairs, 100 make 4,950 (8 ns each),
    // and each attribute is two bytes.
    const auto attributes = [](std::size_t n) {
        return preparePage("<p" + repeated(" a", n) + ">").measure.work;
    };
    EXPECT_EQ(attributes(200) - attributes(100), (19900 - 4950) * 8 + 100 * 2 * 60);
}
