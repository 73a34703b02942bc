// The fund lists against the demo fund book when a fund has an ordinary
// long name: its name over its code keeps to half the grid, and every list
// still shows its figures beside it; the demo's short names draw as they
// always have.
#include "FundOnFirmsim.h"

#include "gfx/Text.h"
#include "trade/fund/FundBSSGView.h"
#include "trade/fund/FundCCView.h"
#include "trade/fund/FundQueryViews.h"
#include "trade/support/GridRoom.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

using fundtest::FundOnFirmsimTest;

// 19 characters: 322 points of locked column at bold 16 pt with its margins.
constexpr const char* kLongName = "汀澜中证全指证券公司指数分级证券投资基";

class FundListRoomTest : public FundOnFirmsimTest {
protected:
    struct List {
        const char* shot;
        std::shared_ptr<SMTradeBaseView> page;
        KTRichTableView* grid;
    };
    // 基金行情查询, 份额查询 and the purchase form's fund list, in turn:
    // each opened alone, answered and handed to check.
    void eachList(const std::function<void(List&)>& check) {
        const gfx::Rect frame{0, 76, 320, 340};
        const std::function<List()> lists[] = {
            [&] {
                auto page = std::make_shared<FundMarketView>(frame);
                return List{"fund-market", page, &page->grid()};
            },
            [&] {
                auto page = std::make_shared<FundCCView>(frame);
                return List{"fund-holdings", page, &page->grid()};
            },
            [&] {
                auto page = std::make_shared<FundBSSGView>(frame);
                return List{"fund-purchase-list", page, &page->marketTableView().table()};
            },
        };
        for (const auto& make : lists) {
            List list = make();
            phone.window->addSubview(list.page);
            list.page->prepareSomething();
            ASSERT_TRUE(waitFor([&] { return list.grid->rowCount() > 0; })) << list.shot;
            phone.window->layoutIfNeeded();
            SCOPED_TRACE(list.shot);
            check(list);
            list.page->removeFromSuperview();
        }
    }
    static double measured(const std::string& text) {
        return gfx::measureText(text, gfx::Font::boldSystem(16)).width;
    }
};

TEST_F(FundListRoomTest, ShortNamesKeepTheirColumnAndTheFiguresTheRest) {
    eachList([&](List& list) {
        KTRichTableView& grid = *list.grid;
        // As wide as the widest name or code (or the title) and its margins.
        double widest = measured(grid.lockTitleBar()->titles().front());
        for (int row = 0; row < grid.rowCount(); ++row)
            for (std::size_t k = 0; k < 2; ++k) widest = std::max(widest, measured(grid.getRowData(row)->at(k)));
        EXPECT_DOUBLE_EQ(grid.lockedWidth(), widest + 10 + 8);
        EXPECT_DOUBLE_EQ(grid.scrollView().frame().width(), grid.bounds().width() - grid.lockedWidth());
        EXPECT_TRUE(tradetest::figuresShown(grid, 0, *phone.window));
    });
}

TEST_F(FundListRoomTest, ALongFundNameEndsInAnEllipsisAndTheFiguresKeepHalfTheGrid) {
    books->with([](firmsim::counter::Counter& c) {
        for (auto& fund : firmsim::counter::FundBook::of(c).products)
            if (fund.ofcode == "990101") fund.ofname = kLongName;
    });
    eachList([&](List& list) {
        KTRichTableView& grid = *list.grid;
        const int row = tradetest::gridRowNamed(grid, kLongName);
        ASSERT_GE(row, 0);
        EXPECT_EQ(grid.lockedWidth(), std::floor(grid.bounds().width() / 2));
        EXPECT_TRUE(tradetest::figuresShown(grid, row, *phone.window));
        // The cell keeps the whole name and draws it cut to the column.
        auto* locked = dynamic_cast<KTRichRowCell*>(grid.lockTableView()->cellForRowAtIndexPath({0, row}));
        ASSERT_NE(locked, nullptr);
        EXPECT_EQ(locked->fieldText(0), kLongName);
        EXPECT_LE(locked->fieldLabel(0)->frame().maxX(), grid.lockedWidth());
        EXPECT_EQ(locked->fieldText(1), "990101");
        shot(std::string(list.shot) + "-long-name");
        // The purchase list still hands the tapped fund to its form, whole
        // name and all.
        if (auto* purchase = dynamic_cast<FundBSSGView*>(list.page.get())) {
            ASSERT_TRUE(tapRow(purchase->marketTableView(), row));
            ASSERT_TRUE(waitFor([&] { return purchase->ofcode().text() == "990101"; }));
            EXPECT_EQ(purchase->ofname().text(), kLongName);
        }
    });
}

} // namespace
