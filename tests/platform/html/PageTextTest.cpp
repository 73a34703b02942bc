/*
 * Checks how response bytes and a Content-Type value become page source. The character set is
 * looked for in the header value or in the markup, the bytes are then decoded to UTF-8, and the
 * media type decides whether the result is kept as markup, escaped as plain text or refused with
 * an error.
 */
#include "html/PageText.h"

#include "foundation/Text.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::uint8_t> bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

TEST(PageTextTest, FindsTheCharacterSet) {
    EXPECT_EQ(html::charsetOfContentType("text/html; charset=GBK"), "gbk");
    EXPECT_EQ(html::charsetOfContentType("text/html;charset=\"utf-8\""), "utf-8");
    EXPECT_EQ(html::charsetOfContentType("text/html"), "");
    EXPECT_EQ(html::charsetOfMarkup("<head><meta charset=gb2312></head>"), "gb2312");
    EXPECT_EQ(html::charsetOfMarkup(
                  R"(<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=GB18030"><title>x</title>)"),
              "gb18030");
    EXPECT_EQ(html::charsetOfMarkup("<meta name=viewport content=\"width=device-width\">"), "");
    EXPECT_EQ(html::charsetOfMarkup(std::string(2000, ' ') + "<meta charset=gbk>"), ""); // too far in
}

TEST(PageTextTest, ReadsPagesInTheirCharacterSet) {
    // These characters have the same two-byte codes in GBK and GB18030, so one encoded buffer
    // serves both the gbk header and the gb2312 tag below.
    const auto gbk = *foundation::text::toGb18030("<p>风险揭示书</p>");
    EXPECT_EQ(html::pageSourceFrom("text/html; charset=gbk", gbk).html, "<p>风险揭示书</p>");
    std::vector<std::uint8_t> declared = bytes("<meta charset=\"gb2312\">");
    declared.insert(declared.end(), gbk.begin(), gbk.end());
    EXPECT_EQ(html::pageSourceFrom("text/html", declared).html, "<meta charset=\"gb2312\"><p>风险揭示书</p>");
    EXPECT_EQ(html::pageSourceFrom("", bytes("\xEF\xBB\xBF<p>协议</p>")).html, "<p>协议</p>");
    // The literal is split because a hex escape takes every hex digit after it, and "b" is one.
    // The bad byte becomes one U+FFFD and the letter after it survives.
    EXPECT_EQ(html::pageSourceFrom("text/html", bytes("a\xFF"
                                                      "b"))
                  .html,
              "a\uFFFDb");
}

TEST(PageTextTest, PlainTextIsShownAsItIsAndOtherKindsAreRefused) {
    const auto plain = html::pageSourceFrom("text/plain; charset=utf-8", bytes("1 < 2 & <b>不加粗</b>"));
    ASSERT_TRUE(plain.ok());
    EXPECT_NE(plain.html.find("<pre"), std::string::npos);
    EXPECT_NE(plain.html.find("1 &lt; 2 &amp; &lt;b&gt;不加粗&lt;/b&gt;"), std::string::npos);
    // The bytes stay the same for each row, so the refusal depends on the declared type, which the
    // error must name.
    for (const char* type : {"application/pdf", "image/png", "application/octet-stream"}) {
        const auto refused = html::pageSourceFrom(type, bytes("%PDF"));
        EXPECT_FALSE(refused.ok()) << type;
        EXPECT_NE(refused.error.find(type), std::string::npos) << refused.error;
    }
}

} // namespace
