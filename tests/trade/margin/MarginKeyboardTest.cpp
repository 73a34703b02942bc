// Every field of every page of the margin menu (its sub-menus' pages
// included), tapped as a customer taps it, shows whole above the keyboard it
// brings up and inside the page area: the pages that raise their form for
// the keyboard raise it far enough, and no further than the page.
#include "MarginOnFirmsim.h"

#include <functional>

#include "trade/framework/SMTradeSubView.h"
#include "trade/margin/MarginTradePages.h"
#include "trade/margin/SMPwdView.h"
#include "trade/margin/SMTradeViewManagerController.h"
#include "ui/KeyboardNotifications.h"
#include "ui/KeyboardView.h"
#include "ui/TextField.h"

namespace {


class MarginKeyboardTest : public margintest::MarginMenuOnFirmsim {
protected:
    void SetUp() override {
        MarginMenuOnFirmsim::SetUp();
        RegisterMarginTradePages();
        ui::Keyboard::shared().setDrawsKeyboard(true);
    }

    // A page of the menu: an entry, the page of its sub-menu (-1 for a page
    // of its own), and what the customer does first.
    struct Page {
        int entry;
        int sub;
        std::string name;
        std::function<void(SMTradeBaseView&)> prepare;
    };

    // A fresh page, its first replies read and an opening notice closed.
    SMTradeBaseView* open(const Page& p) {
        menu->btnSelected(p.entry);
        SMTradeBaseView* page = menu->m_subPageView.get();
        if (p.sub >= 0) {
            auto* container = dynamic_cast<SMTradeSubView*>(page);
            if (!container) return nullptr;
            container->menuSelected(p.sub);
            page = container->m_curView.get();
        }
        if (!page) return nullptr;
        // Some first requests go out on the client's timers.
        EXPECT_TRUE(waitFor(testsupport::clientIdle));
        while (modals.top())
            if (!modals.press(0)) return nullptr;
        phone.window->layoutIfNeeded();
        if (p.prepare) p.prepare(*page);
        phone.window->layoutIfNeeded();
        return page;
    }

    // The fields a customer can type into, top to bottom.
    std::vector<ui::TextField*> fieldsOf(SMTradeBaseView& page) {
        std::vector<ui::TextField*> fields;
        phone.driver->walk([&](ui::View& view) {
            auto* field = dynamic_cast<ui::TextField*>(&view);
            if (field && field->isEnabled() && view.isDescendantOfView(&page)) fields.push_back(field);
        });
        std::stable_sort(fields.begin(), fields.end(), [](ui::TextField* a, ui::TextField* b) {
            return a->convertRectTo(a->bounds(), nullptr).y() < b->convertRectTo(b->bounds(), nullptr).y();
        });
        return fields;
    }

    // Every page of the menu but the logout entry, each sub-menu's pages
    // one by one; the password page also with the fund password chosen.
    std::vector<Page> everyPage() {
        std::vector<Page> pages;
        const auto titles = menu->titles();
        for (int entry = 0; entry + 1 < int(titles.size()); ++entry) {
            menu->btnSelected(entry);
            std::string name = titles[std::size_t(entry)];
            std::replace(name.begin(), name.end(), '\n', '-');
            auto* container = dynamic_cast<SMTradeSubView*>(menu->m_subPageView.get());
            if (!container) {
                pages.push_back({entry, -1, name, nullptr});
                continue;
            }
            for (std::size_t sub = 0; sub < container->m_subMenuTitles.size(); ++sub)
                pages.push_back({entry, int(sub), name + "-" + container->m_subMenuTitles[sub], nullptr});
        }
        EXPECT_TRUE(waitFor(testsupport::clientIdle));
        const int password = 17; // "修改\n密码"
        EXPECT_EQ(titles[password], "修改\n密码");
        pages.push_back({password, -1, "fund-password",
                         [](SMTradeBaseView& page) { dynamic_cast<SMPwdView&>(page).pwdTypeChange(1); }});
        return pages;
    }
};

TEST_F(MarginKeyboardTest, EveryFieldShowsAboveItsKeyboard) {
    std::size_t tried = 0;
    for (const Page& p : everyPage()) {
        SCOPED_TRACE(p.name);
        SMTradeBaseView* page = open(p);
        ASSERT_NE(page, nullptr);
        const std::size_t count = fieldsOf(*page).size();
        for (std::size_t i = 0; i < count; ++i, ++tried) {
            SCOPED_TRACE("field " + std::to_string(i));
            // Each field on a page of its own, as it opens.
            if (i > 0) page = open(p);
            ASSERT_NE(page, nullptr);
            // The page area as the menu shows it, before anything moves.
            const gfx::Rect area = page->convertRectTo(page->bounds(), nullptr);
            const auto fields = fieldsOf(*page);
            ASSERT_EQ(fields.size(), count);
            ui::TextField* field = fields[i];
            ASSERT_TRUE(phone.driver->tap(field));
            phone.advance(0.3);
            phone.window->layoutIfNeeded();
            ASSERT_TRUE(field->isFirstResponder());
            ui::KeyboardView* keyboard = ui::Keyboard::shared().view();
            ASSERT_NE(keyboard, nullptr);
            const gfx::Rect shown = field->convertRectTo(field->bounds(), nullptr);
            EXPECT_LE(shown.maxY(), keyboard->frame().minY()) << "under the keyboard";
            EXPECT_GE(shown.minY(), area.minY()) << "above the page";
            // Nothing lies over it: a finger on it lands on it.
            ui::View* hit = phone.window->hitTest(shown.center(), nullptr);
            EXPECT_TRUE(hit && hit->isDescendantOfView(field)) << (hit ? hit->className() : "nothing");
            if (::testing::Test::HasFailure()) shot("margin-keyboard-" + p.name + "-" + std::to_string(i));
        }
    }
    // The forms with fields were found: the stock, repayment, transfer,
    // bank, password, warrant and vote forms.
    EXPECT_GE(tried, 40u);
}

} // namespace
