#include "html/StyleSheetText.h"

#include <gtest/gtest.h>

#include <random>

#include "html/HtmlDocument.h"
#include "html/PageBudget.h"

namespace {

using html::withoutComments;

TEST(StyleSheetTextTest, CommentsAreTakenOutAsCssReadsThem) {
    struct Case {
        const char* css;
        const char* read;
    } cases[] = {
        {"p{color:red}/* a */b{}", "p{color:red}b{}"},
        // Unclosed: to the end of the text, however soon it opens.
        {"\n/* note", "\n"},
        {"/* p{display:none}", ""},
        {"p{}/*/ q{} *", "p{}"},
        {"a{}/*/ q{} */b{}", "a{}b{}"},
        // Nothing in place of a comment, as the engine reads a closed one.
        {"a/**/.b{}", "a.b{}"},
        // Text in strings, escaped or not, quotes in a comment.
        {"p::before{content:\"/* x */\"}", "p::before{content:\"/\\2a  x */\"}"},
        {"p::before{content:'a\\'/*'}/* ' */q{}", "p::before{content:'a\\'/\\2a '}q{}"},
        {"/* \"*/p{}", "p{}"},
        // A string that a line break ends: what follows is read again.
        {"p{content:\"a\n/* b */c}", "p{content:\"a\nc}"},
        // A "/" that would meet a "*": kept apart.
        {"a//**/*b", "a/ *b"},
        {"a\\/*b", "a\\/ *b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withoutComments(c.css), c.read) << c.css;
}

// Whatever the text, nothing in what is handed on opens a comment.
TEST(StyleSheetTextTest, NothingLeftOpensAComment) {
    std::mt19937 random(71);
    const char alphabet[] = {'/', '*', '"', '\'', '\\', '\n', 'a', '{'};
    for (int i = 0; i < 20000; ++i) {
        std::string css(random() % 24, ' ');
        for (char& c : css)
            c = alphabet[random() % sizeof alphabet];
        EXPECT_EQ(withoutComments(css).find("/*"), std::string::npos) << css;
    }
}

TEST(StyleSheetTextTest, ASheetIsHandedOnRuleByRuleAsTheEngineReadsIt) {
    struct Case {
        const char* css;
        const char* read;
    } cases[] = {
        {"p{color:red}", "p{color:red}"},
        {"  a{x:1}\n b c{y:2} ", "a{x:1}b c{y:2}"},
        // A "}" before a rule's "{": what is before it is left out.
        {"}}}p{color:red}", "p{color:red}"},
        {"x}p{}", "p{}"},
        {"a{{}}b{}", "a{ }b{}"},
        {"a{b{c}d}e{}", "a{b c}e{}"},
        // At-rules keep their blocks, read the same way.
        {"@media screen{p{}}}q{}", "@media screen{p{}}q{}"},
        {"@media x{ }}p{} }", "@media x{}p{}"},
        {"@media }}{p{}}", "@media   {p{}}"},
        {"@import url(x.css);p{}", "@import url(x.css);p{}"},
        // What the engine would not read.
        {"@media x{ p{", "@media x{}"},
        {"p{a:1}q{", "p{a:1}"},
        {"p{a:1}/* x", "p{a:1}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(html::readableSheet(c.css), c.read) << c.css;
}

// Whatever the sheet, every brace handed on opens or closes a block, and
// the engine reads what it is handed as it is (read again, it is the same).
TEST(StyleSheetTextTest, EveryBraceHandedOnOpensOrClosesABlock) {
    std::mt19937 random(64);
    const char alphabet[] = {'{', '}', '@', ';', 'a', ' ', '/', '*'};
    for (int i = 0; i < 20000; ++i) {
        std::string css(random() % 24, ' ');
        for (char& c : css)
            c = alphabet[random() % sizeof alphabet];
        const std::string read = html::readableSheet(css);
        int depth = 0;
        for (const char c : read) {
            depth += c == '{' ? 1 : c == '}' ? -1 : 0;
            ASSERT_GE(depth, 0) << css << " -> " << read;
        }
        EXPECT_EQ(depth, 0) << css << " -> " << read;
        EXPECT_EQ(html::readableSheet(read), read) << css;
        EXPECT_EQ(read.find("/*"), std::string::npos) << css;
    }
}

// Pages whose comments, in a style sheet or a style attribute, are read
// to their end or to the end of the sheet: what they hide does not apply,
// and what follows a closed one does.
TEST(StyleSheetTextTest, PagesReadTheirStyleCommentsAsCssDoes) {
    struct Case {
        const char* page;
        const char* shown;
    } cases[] = {
        // The engine's own reading of comments never ended on this page.
        {"<html><head><style>\n/* note</style></head><body><p>PAGEOK</p></body></html>", "PAGEOK"},
        {"<style>/* p{display:none}</style><p>A</p>", "A"},
        {"<style>.x{display:none}/* .y{display:none} */.z{display:none}</style>"
         "<p class=x>A</p><p class=y>B</p><p class=z>C</p>",
         "B"},
        {"<style>.x{content:\"/*\"}.y{display:none}</style><p class=y>A</p><p>B</p>", "B"},
        {"<svg><style>\n/<g></g>* note</style></svg><p>A</p>", "A"},
        {"<p style=\"/* unclosed; display:none\">A</p>", "A"},
        {"<p style='display:/* a */none'>A</p><p>B</p>", "B"},
        {"<p style=display:none/**/>A</p><p>B</p>", "B"},
        {"<p style=\"&#47;* a; display:none; *&#47;\">A</p>", "A"},
    };
    for (const auto& c : cases) {
        html::HtmlDocument doc(c.page, "http://docs.example/");
        doc.layout(320, 480);
        EXPECT_EQ(doc.error(), "") << c.page;
        EXPECT_EQ(doc.visibleText(), c.shown) << c.page;
    }
    // A sheet of a million braces that close nothing: before its rule, the
    // engine would copy the rest of the sheet for each of them.
    html::HtmlDocument braces("<style>" + std::string(1 << 20, '}') + "p{display:none}</style><p>A</p>", "");
    braces.layout(320, 480);
    EXPECT_EQ(braces.error(), "");
    EXPECT_EQ(braces.visibleText(), "");

    // The scan reads a style attribute as the engine gets it.
    EXPECT_EQ(html::preparePage("<p style=\"a:b/* c */;d:e/*\">x</p>").html, "<p style=\"a:b;d:e\">x</p>");
}

} // namespace
