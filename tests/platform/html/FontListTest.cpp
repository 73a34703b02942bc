#include "html/HtmlContainer.h"

#include <gtest/gtest.h>

#include "html/PageBudget.h"

namespace {

// A page's list of font families is looked through up to its
// PageBudget::kMaxFontFamilies-th name: a font is made for every size and
// weight a page uses, and a list of thousands would be looked through each
// time.
TEST(FontListTest, FamiliesPastTheLimitOfAListAreNotLookedFor) {
    html::HtmlContainer container("");
    // Whether the font of this list draws "i" as wide as "m".
    const auto monospaced = [&](const std::string& families) {
        const auto font =
            container.create_font(families.c_str(), 16, 400, litehtml::fontStyleNormal, 0, nullptr);
        return container.text_width("iiiiiiii", font) == container.text_width("mmmmmmmm", font);
    };
    const auto unknown = [](std::size_t n) {
        std::string list;
        for (std::size_t i = 0; i < n; ++i)
            list += "\"No Such Family " + std::to_string(i) + "\", ";
        return list;
    };
    EXPECT_FALSE(monospaced("serif"));
    EXPECT_TRUE(monospaced("DejaVu Sans Mono"));
    EXPECT_TRUE(monospaced(unknown(html::PageBudget::kMaxFontFamilies - 1) + "DejaVu Sans Mono"));
    EXPECT_FALSE(monospaced(unknown(html::PageBudget::kMaxFontFamilies) + "DejaVu Sans Mono"));
}

} // namespace
