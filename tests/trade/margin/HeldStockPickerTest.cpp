// The held-stock picker of the sell forms ("持"), as the customer sees it:
// its title bar and, right under it, its wheel fill the action sheet that
// hosts them, and the sheet's own title and buttons ("OK", "确认") neither
// show nor take a tap.
#include "MarginOnFirmsim.h"

#include "gfx/Surface.h"
#include "trade/framework/SMTradeBaseView.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/margin/MarginTradePages.h"
#include "ui/ActionSheet.h"
#include "ui/Button.h"
#include "ui/PickerView.h"
#include "ui/Renderer.h"

namespace {

class HeldStockPickerTest : public margintest::MarginMenuOnFirmsim {
protected:
    void SetUp() override {
        MarginMenuOnFirmsim::SetUp();
        RegisterMarginTradePages();
    }
};

TEST_F(HeldStockPickerTest, ThePickerCoversItsSheet) {
    const auto titles = menu->titles();
    for (const char* entry : {"普通\n卖出", "融券\n卖出", "现券\n还券", "卖券\n还款"}) {
        SCOPED_TRACE(entry);
        const auto at = std::find(titles.begin(), titles.end(), entry);
        ASSERT_NE(at, titles.end());
        menu->btnSelected(int(at - titles.begin()));
        ASSERT_TRUE(waitFor(testsupport::clientIdle));
        phone.window->layoutIfNeeded();
        ASSERT_TRUE(phone.driver->tap(phone.driver->findByText("持")));
        ASSERT_TRUE(waitForSheet());
        ui::ActionSheet& sheet = *SMTradeBaseView::sharedActionSheet();
        const gfx::Rect area = sheet.convertRectTo(sheet.bounds(), nullptr);
        EXPECT_EQ(phone.driver->findByText("OK"), nullptr) << "the sheet's own button shows";
        EXPECT_EQ(phone.driver->findByText(TradeAlerts::kSheetTitle), nullptr) << "the sheet's own title shows";
        // No pixel of the sheet's red button, nor of the page beneath, shows
        // through between the picker's bar and its wheel.
        ui::Renderer renderer(*phone.window);
        renderer.renderAll();
        int red = 0;
        for (double y = area.minY(); y < area.maxY(); y += 2)
            for (double x = area.minX(); x < area.maxX(); x += 2) {
                const gfx::Color c = renderer.surface().pixelAt({x, y});
                if (c.r > 0.7 && c.g < 0.3 && c.b < 0.3) ++red;
            }
        EXPECT_EQ(red, 0);
        // The wheel follows the bar at once and shows whole on the screen.
        auto* wheel = phone.driver->find<ui::PickerView>();
        ui::View* title = phone.driver->findByText("选择卖出股票");
        ASSERT_TRUE(wheel && title);
        const gfx::Rect wheelArea = wheel->convertRectTo(wheel->bounds(), nullptr);
        EXPECT_EQ(wheelArea.minY(), title->convertRectTo(title->bounds(), nullptr).maxY());
        EXPECT_LE(wheelArea.maxY(), phone.window->bounds().maxY());
        for (double y : {wheelArea.minY() + 10, wheelArea.maxY() - 10}) {
            ui::View* hit = phone.window->hitTest({wheelArea.midX(), y}, nullptr);
            EXPECT_TRUE(hit && hit->isDescendantOfView(wheel)) << "the wheel takes no finger at y " << y;
        }
        // A finger just below the bar touches none of the sheet's buttons.
        const gfx::Point belowBar{area.midX(), area.minY() + 44 + 10};
        ui::View* hit = phone.window->hitTest(belowBar, nullptr);
        for (int i = 0; i < sheet.numberOfButtons(); ++i)
            EXPECT_FALSE(hit && hit->isDescendantOfView(sheet.buttonAtIndex(i))) << sheet.buttonTitleAtIndex(i).value_or("");
        if (::testing::Test::HasFailure()) {
            shot("held-stock-picker");
            return;
        }
        SMTradeBaseView::sharedActionSheet()->dismissWithClickedButtonIndex(1, false);
    }
}

} // namespace
