// The shell's buttons drawn from pictures (the disclaimer's "我接受", the
// registration's "注册", the navigation bar's "返回") show that a finger
// holds them: their picture darkens, as on the phone; they drew the same
// frame as no finger.
#include "TabBarTestSupport.h"

#include "../quote/RecordSetBuilder.h"
#include "kit/ZELTCRS.h"
#include "shell/DisclaimerViewController.h"
#include "shell/kpFlowCheckController.h"
#include "shell/kpRegisterController.h"
#include "shell/kpSettingController.h"
#include "support/MeanBrightness.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/Renderer.h"

namespace {

// Shows one screen at a time, either alone in the window or inside a navigation controller, and
// measures how bright a button's picture is drawn.
class PictureButtonsHeldTest : public tabbartest::TabBarTest {
protected:
    std::shared_ptr<ui::ViewController> shown;
    std::shared_ptr<ui::NavigationController> nav;

    void TearDown() override {
        // Has to run before the base class's TearDown, because it still uses the window.
        clear();
        TabBarTest::TearDown();
    }
    // Takes away what a case showed.
    void clear() {
        // Detaches the screens from the window before the last references held here are dropped.
        if (nav) window->setRootViewController(nullptr);
        if (shown && shown->isViewLoaded()) shown->view()->removeFromSuperview();
        nav.reset();
        shown.reset();
        window->layoutTree();
    }
    void showAlone(std::shared_ptr<ui::ViewController> screen) {
        shown = std::move(screen);
        // No container controller manages this screen, so the appearance calls are made by hand
        // around adding its view.
        shown->beginAppearanceTransition(true, false);
        window->addSubview(shown->viewShared());
        shown->endAppearanceTransition();
        window->layoutTree();
    }
    ui::Button* button(const std::string& title) const {
        return driver->find<ui::Button>([&](ui::Button& b) { return b.displayedText() == title; });
    }
    // The mean brightness of the button's picture left of its title.
    double brightness(ui::Button& b) {
        // Samples a strip 8 wide, starting 6 in from the left edge and leaving out 8 at top and
        // bottom, so neither the title nor the border shifts the mean. The area is converted to
        // window coordinates, which the renderer's picture uses.
        const gfx::Rect area = b.convertRectTo(b.bounds(), nullptr);
        return testsupport::meanBrightness(driver->renderer(),
                                           {area.minX() + 6, area.minY() + 8, 8, area.height() - 16});
    }
};

} // namespace

TEST_F(PictureButtonsHeldTest, PictureButtonsDarkenWhileHeld) {
    struct Case {
        const char* title;
        std::function<void()> show;
    };
    const Case cases[] = {
        {"我接受",
         [&] {
             auto disclaimer = std::make_shared<DisclaimerViewController>();
             showAlone(disclaimer);
             using B = RecordSetBuilder;
             // Hands the controller a one-row record set directly, in place of a server's answer.
             disclaimer->respondWithRecordSet(
                 ZELTCRS::buildMuTableTCRSWithData(
                     B::body({B().column("content", B::WText).row({std::string("投资有风险")})})),
                 "RequestDisclaimer");
             window->layoutTree();
         }},
        {"注册", [&] { showAlone(std::make_shared<kpRegisterController>()); }},
        {"返回",
         [&] {
             nav = std::make_shared<ui::NavigationController>(std::make_shared<kpSettingController>());
             window->setRootViewController(nav);
             // A back button needs a screen to return to, so a second controller is pushed over
             // the root.
             nav->pushViewController(std::make_shared<kpFlowCheckController>(), false);
             window->layoutTree();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        c.show();
        ui::Button* b = button(c.title);
        ASSERT_NE(b, nullptr) << driver->dumpTree();
        const double released = brightness(*b);
        // The driver touches at window coordinates, so the button's centre is converted first.
        driver->touchDown(b->convertPointTo(b->bounds().center(), nullptr));
        ASSERT_TRUE(b->isHighlighted());
        // The picture must lose more than 15 percent: one with a brightness of 100 has to fall
        // below 85.
        EXPECT_LT(brightness(*b), released * 0.85) << "held, the picture darkens";
        // Cancelling releases the button without a completed tap, so its action does not take the
        // screen away before the last measurement.
        driver->touchCancel();
        EXPECT_DOUBLE_EQ(brightness(*b), released);
        clear();
    }
}
