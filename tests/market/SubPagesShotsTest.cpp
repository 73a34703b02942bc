// Pictures of the stock page's sub-pages (search, deal ticks, company data)
// and overlays (research, diagnosis) upright and sideways, written under
// the temporary folder (quorvel-subpages-shots) to be looked at.
#include "support/ClientWait.h"
#include "detail/DetailTestSupport.h"

#include <filesystem>

#include "market/detail/kpDetailPages.h"
#include "market/detail/kpPageControl.h"
#include "market/kpDetailSubPages.h"
#include "market/kpStockDiagnosisController.h"

namespace markettest {
namespace {

// Adds the sub-pages to the stock page fixture and gives it two helpers: goTo() switches the page,
// shot() waits for it to come to rest and writes the picture.
class SubPagesShotsTest : public DetailPageTest {
protected:
    void SetUp() override {
        DetailPageTest::SetUp();
        InstallDetailSubPages();
    }
    void TearDown() override {
        DetailPageTest::TearDown();
        // shared() outlives the fixture, so it is emptied here; a later test in the same process
        // would otherwise find what this one left in it.
        kpDetailPages::shared() = {};
    }
    void shot(const std::string& name) {
        auto dir = std::filesystem::temp_directory_path() / "quorvel-subpages-shots";
        std::filesystem::create_directories(dir);
        // Idle is awaited twice: once for work already under way, and again for whatever the
        // second on the phone's clock set off. A failed ASSERT leaves only shot(), and the calling
        // test goes on to its next step.
        ASSERT_TRUE(testsupport::waitForIdle());
        phone->advance(1);
        ASSERT_TRUE(testsupport::waitForIdle());
        phone->window->layoutTree();
        std::string error;
        EXPECT_TRUE(phone->driver->renderPng((dir / (name + ".png")).string(), &error)) << error;
    }
    void goTo(std::int32_t p) {
        page->pageControl()->setCurrentPage(p);
        // changePage is not told a page number, so the control must hold the new page before the
        // call.
        page->changePage(nullptr);
        phone->advance(1);
    }
};

TEST_F(SubPagesShotsTest, UprightAndSideways) {
    AddRecentStock(stockSelf::stockSelfWithCode("002111", 1, 0, "北岳能源").get());
    open(threeRows(), 0);
    // Upright comes first because the turn is not undone: the second pass turns the phone once and
    // stays sideways.
    for (bool landscape : {false, true}) {
        if (landscape) {
            phone->driver->rotate(ui::InterfaceOrientation::LandscapeLeft);
            // The window is not turned by the toolkit: turn it for the picture.
            const gfx::Rect root = nav->view()->frame();
            phone->window->setFrame({0, 0, 480, 320});
            // The root view keeps its top offset and gives up that much height: with y at 20 it
            // would be 480 x 300.
            nav->view()->setFrame({0, root.y(), 480, 320 - root.y()});
            phone->advance(5);
        }
        const std::string side = landscape ? "-landscape" : "-portrait";
        for (std::int32_t p : {kpShowGoodsController::PageTicks, kpShowGoodsController::PageF10,
                               kpShowGoodsController::PageSearch}) {
            goTo(p);
            shot("page" + std::to_string(p) + side);
        }
        goTo(kpShowGoodsController::PageIntraday);
        page->pushGGZDViewController();
        // The overlay's data arrives later, so each poll fetches the overlay anew; the cast gives
        // null while there is none of this type.
        ASSERT_TRUE(waitFor([&] {
            auto* d = dynamic_cast<kpStockDiagnosisController*>(page->diagnosisOverlay());
            return d && !d->infoArray().empty();
        }));
        shot("diagnosis" + side);
        if (!landscape) {
            auto* d = dynamic_cast<kpStockDiagnosisController*>(page->diagnosisOverlay());
            d->showPicker(200);
            shot("diagnosis-picker" + side);
            d->datePickerDoneClick();
        }
        // The call that opened the overlay also takes it away, so the sideways pass can open it
        // again.
        page->pushGGZDViewController();
    }
}

} // namespace
} // namespace markettest
