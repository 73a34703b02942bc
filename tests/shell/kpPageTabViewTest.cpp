#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/kpPageTabView.h"
#include "shell/kpViewTabItem.h"

namespace {

std::vector<std::shared_ptr<kpbaseTabItem>> items(int n) {
    std::vector<std::shared_ptr<kpbaseTabItem>> out;
    for (int i = 0; i < n; ++i)
        out.push_back(std::make_shared<kpViewTabItem>("pop_cssz"));
    return out;
}

// Each page keeps its title, in order, next to its items and its page button.
TEST(kpPageTabViewTitles, EachAddedPageKeepsItsTitleInOrder) {
    auto menu = ui::View::create<kpPageTabView>();
    EXPECT_TRUE(menu->title_array().empty());
    menu->addPage("其他功能", items(4));
    menu->addPage("设置帮助", items(5));
    menu->addPage("", items(0));
    EXPECT_EQ(menu->title_array(), (std::vector<std::string>{"其他功能", "设置帮助", ""}));
    ASSERT_EQ(menu->tabGroup_arry().size(), menu->title_array().size());
    ASSERT_EQ(menu->button_array().size(), menu->title_array().size());
    for (std::size_t k = 0; k < menu->title_array().size(); ++k)
        EXPECT_EQ(menu->button_array()[k]->titleForState(ui::ControlState::Normal).value_or("?"),
                  menu->title_array()[k])
            << k;
}

// The current page's button is light with a dark title; the others dark
// with a white one.
TEST(kpPageTabViewTitles, TheCurrentPagesButtonHasADarkTitle) {
    auto menu = ui::View::create<kpPageTabView>();
    menu->addPage("其他功能", items(4));
    menu->addPage("设置帮助", items(5));
    const auto& buttons = menu->button_array();
    auto titleIsDark = [&](std::size_t k) { return buttons[k]->currentTitleColor().r < 0.5; };
    EXPECT_TRUE(titleIsDark(0));
    EXPECT_FALSE(titleIsDark(1));
    menu->pageTouchDown(buttons[1].get());
    EXPECT_FALSE(titleIsDark(0));
    EXPECT_TRUE(titleIsDark(1));
}

} // namespace
