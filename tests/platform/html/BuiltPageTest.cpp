#include "html/BuiltPage.h"

#include <gtest/gtest.h>

#include "html/HtmlContainer.h"
#include "html/PageBudget.h"
#include "html/UserAgentStyle.h"
#include "platform/html/LargePages.h"

namespace {

using htmltest::repeated;

// The page as the engine builds it (after the scan), counted.
html::BuiltMeasure built(const std::string& page) {
    static litehtml::context* context = [] {
        auto* c = new litehtml::context();
        c->load_master_stylesheet(html::userAgentStyleSheet());
        return c;
    }();
    html::HtmlContainer container("http://docs.example/");
    auto doc = litehtml::document::createFromUTF8(html::preparePage(page).html.c_str(), &container, context);
    const html::BuiltMeasure measure = html::measureBuilt(doc->root());
    doc.reset();
    return measure;
}

const std::string kStyle = "<style>.f{float:left;width:200px;height:1px}</style>";

// What floats cost, by the figures: the k-th float of the box that holds
// it looks through up to k * k edges (2 ns each); each other box it holds
// looks through all of its floats (2 ns each); a float placed in a line
// that does not wrap places again what the line holds before it (200 ns
// each).
TEST(BuiltPageTest, FloatsCostTheirFigures) {
    // 100 floats alone: 2 * (1 + 4 + ... + 10,000).
    EXPECT_EQ(built(kStyle + repeated("<div class=f></div>", 100)).floatWork, 2 * 338350u);
    // 10 floats, then paragraphs (a paragraph and its word: two boxes).
    const auto paragraphs = [](std::size_t n) {
        return built(kStyle + repeated("<div class=f></div>", 10) + repeated("<p>x</p>", n)).floatWork;
    };
    EXPECT_EQ(paragraphs(200) - paragraphs(100), 100 * 2 * 10 * 2u);
    // One float after a line of words that does not wrap (a word and a
    // space: two boxes, each placed again and each looked through).
    const auto line = [](std::size_t n) {
        return built(kStyle + "<p style=\"white-space:nowrap\">" + repeated("ab ", n) +
                     "<span class=f></span>")
            .floatWork;
    };
    EXPECT_EQ(line(200) - line(100), 100 * 2 * (200 + 2u));
    // Floats each held apart cost nothing of the kind.
    EXPECT_EQ(
        built(repeated("<p style=\"overflow:hidden\"><b style=\"float:right\"></b></p>", 100)).floatWork,
        100 * 2u);
}

// Each limit of a built page at its boundary: what it may have at most, and
// one more. (No page reaches the depth: its work stops the count first.)
TEST(BuiltPageTest, EachLimitHoldsItsLastValueAndRefusesTheNext) {
    using html::BuiltMeasure;
    struct Case {
        const char* what;
        void (*set)(BuiltMeasure&, std::uint64_t);
        std::uint64_t limit;
    } cases[] = {
        {"depth", [](BuiltMeasure& m, std::uint64_t n) { m.depth = n; }, BuiltMeasure::kMaxDepth},
        {"work", [](BuiltMeasure& m, std::uint64_t n) { m.work = n; }, BuiltMeasure::kMaxWork},
        {"floats", [](BuiltMeasure& m, std::uint64_t n) { m.floats = n; }, html::PageBudget::kMaxFloats},
    };
    for (const auto& c : cases) {
        BuiltMeasure m;
        c.set(m, c.limit);
        EXPECT_TRUE(html::withinBudget(m, 0)) << c.what;
        c.set(m, c.limit + 1);
        EXPECT_FALSE(html::withinBudget(m, 0)) << c.what;
    }
    // Float work, with what the scan counted.
    BuiltMeasure m;
    m.floatWork = html::PageBudget::kMaxWork - 1000;
    EXPECT_TRUE(html::withinBudget(m, 1000));
    EXPECT_FALSE(html::withinBudget(m, 1001));
}

// The net under the scan: the tables the engine builds lay out what they
// hold again, whatever made them.
TEST(BuiltPageTest, TablesTheEngineBuildsAreCounted) {
    const auto cells = [](std::size_t n) {
        return built(repeated("<div style=\"display:t&#97;ble-cell\">", n) + "x").work;
    };
    EXPECT_LT(cells(3), html::PageBudget::kMaxWork / 100);
    EXPECT_GT(cells(16), 2 * html::PageBudget::kMaxWork);
    EXPECT_TRUE(html::measureBuilt(nullptr).floats == 0);
}

} // namespace
