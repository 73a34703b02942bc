// Pictures of the stock detail page: each pager page upright and sideways,
// an overlay and the landscape sub-menu, written under the temporary folder
// (quorvel-detail-shots) to be looked at.
#include "DetailTestSupport.h"

#include "market/charts/kpPicHisView.h"
#include "market/detail/kpPageControl.h"
#include "market/detail/kpPicHisController.h"
#include "market/detail/kpVerticalBarView.h"
#include "ui/ScrollView.h"

#include <filesystem>

namespace markettest {
namespace {

class DetailShotsTest : public DetailPageTest {
protected:
    std::filesystem::path folder() {
        auto dir = std::filesystem::temp_directory_path() / "quorvel-detail-shots";
        std::filesystem::create_directories(dir);
        return dir;
    }
    void shot(const std::string& name) {
        foundation::RunLoop::main().poll();
        phone->window->layoutTree();
        std::string error;
        EXPECT_TRUE(phone->driver->renderPng((folder() / (name + ".png")).string(), &error)) << error;
    }
    void goTo(std::int32_t p) {
        page->pageControl()->setCurrentPage(p);
        page->changePage(nullptr);
        phone->advance(1);
        if (p == 2)
            waitFor([&] { return page->hisController()->hisView()->days() > 0; });
        phone->advance(1);
    }
};

TEST_F(DetailShotsTest, EveryPageUprightAndSideways) {
    open(threeRows(), 0);
    waitFor([&] { return cur()->curView()->minsResult().has_value(); });
    // The markers show once their texts came.
    waitFor([&] {
        const kpMarkerList& markers = cur()->curView()->xxldArray();
        for (std::size_t i = 0; i < markers.size(); ++i)
            if (!markers.hasContent(i)) return false;
        return !markers.empty();
    });
    phone->advance(3);
    for (bool landscape : {false, true}) {
        if (landscape) {
            phone->driver->rotate(ui::InterfaceOrientation::LandscapeLeft);
            // The window is not turned by the toolkit: turn it for the picture.
            const gfx::Rect root = nav->view()->frame();
            phone->window->setFrame({0, 0, 480, 320});
            nav->view()->setFrame({0, root.y(), 480, 320 - root.y()});
            phone->advance(5);
        }
        const std::string side = landscape ? "-landscape" : "-portrait";
        for (std::int32_t p : {1, 2, 3, 4, 0}) {
            goTo(p);
            shot("page" + std::to_string(p) + side);
        }
        goTo(1);
        page->showResearchInfo();
        shot("research" + side);
        page->showResearchInfo();
    }
    goTo(2);
    page->verticalBar()->showPopMenu(0);
    phone->advance(1);
    shot("period-menu-landscape");
    // The indicators do not fit: the sub-menu scrolled to its end.
    page->verticalBar()->showPopMenu(1);
    phone->advance(1);
    ui::ScrollView* menu = page->verticalBar()->popMenu();
    ASSERT_NE(menu, nullptr);
    menu->setContentOffset({0, std::max(0.0, menu->contentSize().height - menu->bounds().height())});
    shot("indicator-menu-landscape-end");
}

TEST_F(DetailShotsTest, AnIndexUpright) {
    auto rows = std::vector<std::shared_ptr<ZELStock>>{row("000001.2", "上证指数")};
    rows[0]->fields->push_back(ZELField{"classid", std::string("2")});
    open(rows, 0);
    waitFor([&] { return cur()->curView()->minsResult().has_value(); });
    phone->advance(3);
    shot("index-portrait");
}

} // namespace
} // namespace markettest
