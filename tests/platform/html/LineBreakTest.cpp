#include "html/HtmlContainer.h"

#include <gtest/gtest.h>

#include "html/PageBudget.h"

namespace {

// How the container cuts text into the pieces between which a line may
// break ("|" a word boundary, "_" a space).
std::string pieces(const char* text) {
    html::HtmlContainer container("");
    std::string out;
    container.split_text(
        text,
        [&](const char* word) {
            if (!out.empty() && out.back() != '_') out += '|';
            out += word;
        },
        [&](const char*) { out += '_'; });
    return out;
}

TEST(LineBreakTest, BreaksAroundIdeographsButKeepsPunctuationWithItsNeighbour) {
    struct Case {
        const char* text;
        const char* pieces;
    } cases[] = {
        {"风险提示", "风|险|提|示"},
        {"风险，请注意。", "风|险，|请|注|意。"},
        {"《证券法》规定", "《证|券|法》|规|定"},
        {"“甲方”）", "“甲|方”）"},
        {"Hello world", "Hello_world"},
        {"第3条ABC股", "第|3|条|ABC|股"},
        {"费率0.5%。", "费|率|0.5%。"},
        {"全角（括号）内", "全|角|（括|号）|内"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pieces(c.text), c.pieces) << c.text;
}

// A word longer than a line could ever hold is cut, so that no piece is
// measured or drawn at a size the page does not bound.
TEST(LineBreakTest, AVeryLongWordIsCutIntoPiecesOfWholeCharacters) {
    std::string word(300, 'a');
    for (int i = 0; i < 200; ++i)
        word += "\u00e9";
    html::HtmlContainer container("");
    std::vector<std::string> words;
    container.split_text((word + " next").c_str(), [&](const char* w) { words.push_back(w); },
                         [](const char*) {});
    ASSERT_GE(words.size(), 4u);
    EXPECT_EQ(words.back(), "next");
    words.pop_back();
    std::string joined;
    for (const auto& w : words) {
        EXPECT_LE(w.size(), html::PageBudget::kMaxWordBytes);
        EXPECT_NE(static_cast<unsigned char>(w.front()) & 0xC0, 0x80) << "cut inside a character";
        joined += w;
    }
    EXPECT_EQ(joined, word);
}

} // namespace
