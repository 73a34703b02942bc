// The detail page's small views on their own: the quote header, the side
// panel and its five-level table, the landscape menu bar, the pager dots
// and the two chart pages.
#include <gtest/gtest.h>

#include "../DrawnInk.h"
#include "../MarketTestSupport.h"
#include "foundation/DelayedCall.h"
#include "gfx/Context.h"
#include "gfx/Surface.h"
#include "market/charts/kpPicHisView.h"
#include "market/detail/kpPageControl.h"
#include "market/detail/kpPicCurController.h"
#include "market/detail/kpPicHisController.h"
#include "market/detail/kpQuotePankouView.h"
#include "market/detail/kpQuoteView.h"
#include "market/detail/kpQuoteWDCellView.h"
#include "market/detail/kpQuoteWudangView.h"
#include "market/detail/kpTitleQuoteView.h"
#include "market/detail/kpVerticalBarView.h"
#include "quote/ZELManager.h"
#include "shell/DrawingFunctions.h"
#include "shell/MyColor.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Renderer.h"
#include "ui/ScrollView.h"

#include <algorithm>
#include <functional>

namespace markettest {
namespace {

std::shared_ptr<stockSelf> plainStock() {
    return stockSelf::stockSelfWithCode("600100", 2, 0, std::string("华辰科技"));
}
std::shared_ptr<stockSelf> indexStock() {
    return stockSelf::stockSelfWithCode("000001", 2, 2, std::string("上证指数"));
}
std::shared_ptr<ZELStock> rowOf(std::vector<ZELField> fields) {
    auto row = std::make_shared<ZELStock>();
    row->fields = std::move(fields);
    return row;
}

TEST(kpTitleQuoteViewTest, ChangeSignCountsInUnitsOfTheLastDecimal) {
    struct Case {
        std::optional<std::string> zhd;
        int sign;
        const char* plate;
    };
    const Case cases[] = {
        {std::string("0.00"), 0, "quoteequalbg.png"}, {std::string("-0.01"), -1, "quotefallbg.png"},
        {std::string(""), 0, "quoteequalbg.png"},     {std::string("0.01"), 1, "quoterisebg.png"},
        {std::string("3"), 1, "quoterisebg.png"},     {std::nullopt, 0, "quoteequalbg.png"},
    };
    kpTitleQuoteView header({0, 0, 320, 54});
    header.setStock(plainStock());
    for (const auto& c : cases) {
        EXPECT_EQ(kpTitleQuoteView::changeSign(c.zhd), c.sign) << c.zhd.value_or("(none)");
        header.setQuoteResult(rowOf({{"zjcj", std::string("4.53")}, {"zhd", c.zhd}}));
        EXPECT_EQ(header.plateImageName(), c.plate) << c.zhd.value_or("(none)");
    }
}

TEST(kpTitleQuoteViewTest, APriceAbove10000MovesTheValues10PointsRight) {
    kpTitleQuoteView header({0, 0, 320, 54});
    header.setStock(plainStock());
    header.setQuoteResult(rowOf({{"zjcj", std::string("9999.00")}}));
    const int low = header.valueCentreX();
    header.setQuoteResult(rowOf({{"zjcj", std::string("10872.16")}}));
    EXPECT_EQ(header.valueCentreX(), low + 10);
}

TEST(kpTitleQuoteViewTest, CrossHairValuesReplaceTheQuoteUntilReset) {
    kpTitleQuoteView header({0, 0, 320, 54});
    header.setStock(plainStock());
    header.setQuoteResult(rowOf({{"zjcj", std::string("4.53")}}));
    header.setTime(std::string("10:00:00"));
    header.checkValueUpdated2("4.50", "4.59", "4.60", "4.40", "0.09", "时间 10:31");
    ASSERT_TRUE(header.isDrawCheck());
    EXPECT_EQ(header.checkResult()->fieldNamed("zdf")->value, "2.00%");
    EXPECT_EQ(header.checkResult()->fieldNamed("zjcj")->value, "4.59");
    EXPECT_EQ(header.checkTime(), "时间 10:31");
    header.checkValueReset();
    EXPECT_FALSE(header.isDrawCheck());
    EXPECT_EQ(header.plateImageName(), "quoteequalbg.png"); // the live row has no change
}

// Where a header value's ink lies when it is drawn alone: its bounding box
// in points of the header, empty without ink.
gfx::Rect inkOfHeaderValue(PhoneWindow& phone, const char* field, const std::string& value) {
    auto header = ui::View::create<kpTitleQuoteView>(gfx::Rect{0, 44, 320, 54});
    header->setBackgroundColor(gfx::Color::black());
    header->setStock(plainStock());
    header->setQuoteResult(rowOf({{field, value}}));
    phone.window->addSubview(header);
    ui::Renderer renderer(*phone.window);
    renderer.renderAll();
    double x0 = 1e9, y0 = 1e9, x1 = -1, y1 = -1;
    const gfx::Surface& surface = renderer.surface();
    const double scale = surface.scale();
    // Right of the buttons and the name block, over the plate (the values
    // are white, the plate and the arrow are not).
    for (int py = 0; py < int(54 * scale); ++py)
        for (int px = int(110 * scale); px < int(278 * scale); ++px) {
            const gfx::Color c = surface.pixel(px, int(44 * scale) + py);
            if (c.r < 0.75 || c.g < 0.75 || c.b < 0.75) continue;
            x0 = std::min(x0, px / scale), x1 = std::max(x1, (px + 1) / scale);
            y0 = std::min(y0, py / scale), y1 = std::max(y1, (py + 1) / scale);
        }
    header->removeFromSuperview();
    return x1 < 0 ? gfx::Rect{} : gfx::Rect{x0, y0, x1 - x0, y1 - y0};
}

// The small low price ran into the bottom of the large last price ("4.48"
// under "4.49"), and the high and the change crossed the line they end at:
// the texts stood lower than their places. Each value stands where the
// header's layout puts it, on the plate and clear of its neighbours.
TEST(kpTitleQuoteViewTest, ValuesStandWhereTheLayoutPutsThemAndApart) {
    PhoneWindow phone;
    const int xc = 320 - 250 + 125 + 20, yc = 25; // the plate is 250 x 50
    const gfx::Rect high = inkOfHeaderValue(phone, "zgcj", "4.56");
    const gfx::Rect last = inkOfHeaderValue(phone, "zjcj", "4.49");
    const gfx::Rect low = inkOfHeaderValue(phone, "zdcj", "4.48");
    const gfx::Rect change = inkOfHeaderValue(phone, "zhd", "0.03");
    const gfx::Rect percent = inkOfHeaderValue(phone, "zdf", "0.67%");
    for (const auto& [name, ink] : {std::pair{"high", high}, {"last", last}, {"low", low}, {"change", change},
                                    {"percent", percent}}) {
        ASSERT_GT(ink.height(), 5) << name;
        EXPECT_GE(ink.y(), 1) << name;
        EXPECT_LE(ink.maxY(), 49) << name;
    }
    // High and low centred on xc - 32; high ending above yc - 10, low
    // starting below yc + 10.
    EXPECT_NEAR(high.midX(), xc - 32, 1.5);
    EXPECT_NEAR(low.midX(), xc - 32, 1.5);
    EXPECT_LE(high.maxY(), yc - 10);
    EXPECT_GE(low.y(), yc + 10);
    // The last price ends at xc - 12, centred on yc.
    EXPECT_NEAR(last.maxX(), xc - 12, 2);
    EXPECT_NEAR(last.midY(), yc, 2.5);
    // Change and percentage start at xc + 2, above and below yc.
    EXPECT_NEAR(change.x(), xc + 2, 2);
    EXPECT_NEAR(percent.x(), xc + 2, 2);
    EXPECT_LE(change.maxY(), yc);
    EXPECT_GE(percent.y(), yc);
    // Clear of each other by two points at least.
    EXPECT_GE(last.y() - high.maxY(), 2);
    EXPECT_GE(low.y() - last.maxY(), 2);
    EXPECT_GE(percent.y() - change.maxY(), 2);
}

TEST(kpTitleQuoteViewTest, ButtonsAreInertForAnIndex) {
    kpTitleQuoteView header({0, 0, 320, 54});
    header.setStock(indexStock());
    EXPECT_FALSE(header.viewWithTag(kpTitleQuoteView::kResearchButtonTag)->isUserInteractionEnabled());
    EXPECT_FALSE(header.viewWithTag(kpTitleQuoteView::kDiagnosisButtonTag)->isUserInteractionEnabled());
    header.setStock(plainStock());
    EXPECT_TRUE(header.viewWithTag(kpTitleQuoteView::kResearchButtonTag)->isUserInteractionEnabled());
}

TEST(kpQuoteViewTest, TabsFollowTheStockAndKeepTheUsersChoice) {
    kpQuoteView panel({0, 0, 120, 300});
    panel.setStock(plainStock());
    EXPECT_FALSE(panel.wudangView()->isHidden());
    EXPECT_TRUE(panel.tab(kpQuoteView::kWudangTabTag)->isSelected());
    panel.doChangeView(panel.tab(kpQuoteView::kPankouTabTag));
    EXPECT_FALSE(panel.pankouView()->isHidden());
    // The same stock again keeps the figures the user chose.
    panel.setStock(plainStock());
    EXPECT_FALSE(panel.pankouView()->isHidden());
    // An index opens on the figures, and its table tab keeps them.
    panel.setStock(indexStock());
    EXPECT_FALSE(panel.pankouView()->isHidden());
    panel.doChangeView(panel.tab(kpQuoteView::kWudangTabTag));
    EXPECT_FALSE(panel.pankouView()->isHidden());
    EXPECT_TRUE(panel.wudangView()->isHidden());
}

// Indexes and sectors have no price limits: the figures used to show the
// previous close as both limits.
TEST(kpQuotePankouViewTest, LimitsShowDashesWhereThereAreNone) {
    auto sector = stockSelf::stockSelfWithCode("0001", 99, 0, std::string("半导体板块"));
    struct Case {
        std::shared_ptr<stockSelf> stock;
        const char* up;
        const char* down;
        const char* shownUp;
        const char* shownDown;
    } cases[] = {
        {plainStock(), "11.00", "9.00", "11.00", "9.00"},
        {indexStock(), "3240.21", "3240.21", "--", "--"},
        {sector, "1000.00", "1000.00", "--", "--"},
        {plainStock(), "10.00", "10.00", "--", "--"}, // both the previous close: no band
    };
    const std::size_t zt = 3, dt = 4;
    ASSERT_EQ(std::string(kpQuotePankouView::rows()[zt].field), "zt");
    ASSERT_EQ(std::string(kpQuotePankouView::rows()[dt].field), "dt");
    for (const auto& c : cases) {
        kpQuotePankouView panel({0, 0, 118, 260});
        panel.setStock(c.stock);
        panel.setQuoteResult(rowOf({{"zjcj", "10.50"}, {"zrsp", "10.00"}, {"zt", c.up}, {"dt", c.down}}));
        EXPECT_EQ(panel.valueText(zt).value_or(""), c.shownUp) << c.stock->strCode << " " << c.up;
        EXPECT_EQ(panel.valueText(dt).value_or(""), c.shownDown) << c.stock->strCode << " " << c.down;
        EXPECT_EQ(panel.valueText(0).value_or(""), "10.50");
    }
}

class RecordingTrade : public kpQuoteBSDelegate {
public:
    void quickBuy(const std::string& price) override { calls.push_back("buy " + price); }
    void quickSell(const std::string& price) override { calls.push_back("sell " + price); }
    std::vector<std::string> calls;
};

TEST(kpQuoteWudangViewTest, ATapTradesAtTheRowsPriceButNotOnEmptyLevelsOrTheImbalance) {
    auto stock = plainStock();
    kpQuoteWudangView table({0, 0, 120, 280});
    RecordingTrade trade;
    table.setStock(stock);
    table.setBsDelegate(&trade);
    table.setQuoteResult(rowOf({{"wb", std::string("12.5%")},
                                {"sj5", std::string("4.58")},
                                {"sj1", std::string("0.00")},
                                {"bj1", std::string("4.53")},
                                {"bj5", std::string("0.000")}}));
    for (int row : {0, 1, 5, 6, 10})
        table.didSelectRowAtIndexPath(table, ui::IndexPath{0, row});
    EXPECT_EQ(trade.calls, (std::vector<std::string>{"sell 4.58", "buy 4.53"}));
    auto index = indexStock();
    table.setStock(index);
    table.didSelectRowAtIndexPath(table, ui::IndexPath{0, 1});
    EXPECT_EQ(trade.calls.size(), 2u);
}

// Each level of the five-level table shows its own volume, in lots, at the
// row's right end: read off the drawn row against the volume's text drawn
// alone where the row puts it.
TEST(kpQuoteWDCellViewTest, EachLevelShowsItsOwnVolume) {
    auto stock = plainStock();
    std::vector<ZELField> fields;
    for (int level = 1; level <= 5; ++level) {
        fields.push_back({"sj" + std::to_string(level), std::string("4.5") + std::to_string(level)});
        fields.push_back({"sl" + std::to_string(level), std::to_string(level * 1100) + "00"});
        fields.push_back({"bj" + std::to_string(level), std::string("4.4") + std::to_string(level)});
        fields.push_back({"bl" + std::to_string(level), std::to_string(level * 2300) + "00"});
    }
    auto quote = rowOf(fields);
    const double w = 200, h = 25;
    auto drawn = [&](const std::function<void(gfx::Context&)>& draw) { return drawnOn(w, h, draw); };
    // The right part of a row, clear of its label and price and below the
    // line over the first ask and bid rows.
    auto rightPart = [&](const gfx::Surface& surface) { return inkIn(surface, 110, w, 2, h); };
    for (int row = 1; row <= 10; ++row) {
        const int level = row <= 5 ? 6 - row : row - 5;
        const std::string lots = std::to_string(level * (row <= 5 ? 1100 : 2300));
        kpQuoteWDCellView cell({0, 0, w, h});
        cell.setRowIndex(row);
        cell.setStock(stock);
        cell.setQuoteResult(quote);
        const auto shown = drawn([&](gfx::Context& ctx) { cell.drawRect(ctx, cell.bounds()); });
        const auto expected = drawn([&](gfx::Context& ctx) {
            GraphicsContextScope scope(ctx);
            DrawTextAt(lots, int(w) - 1, 2, kAnchorRight, MyColor::rgbVolumn(), 1);
        });
        const auto ink = rightPart(*expected);
        ASSERT_TRUE(std::any_of(ink.begin(), ink.end(), [](float v) { return v > 0.5f; }));
        EXPECT_TRUE(rightPart(*shown) == ink)
            << kpQuoteWDCellView::rows()[std::size_t(row)].label << " " << lots;
    }
}

class VerticalBarTest : public ::testing::Test {
protected:
    PhoneWindow phone;
    std::shared_ptr<kpVerticalBarView> bar = ui::View::create<kpVerticalBarView>(gfx::Rect{0, 0, 54, 320});
    std::shared_ptr<kpPicHisView> chart = ui::View::create<kpPicHisView>(gfx::Rect{54, 0, 400, 260});

    void SetUp() override {
        auto root = std::make_shared<ui::ViewController>();
        phone.window->setRootViewController(root);
        root->view()->addSubview(bar);
        root->view()->addSubview(chart);
        bar->addAllItems({{"周期", "1_zhouqi.png", "1_zhouqi2.png", true},
                          {"指标", "1_zhibiao.png", "1_zhibiao2.png", true},
                          {"分时图", "1_fenshi.png", std::nullopt, false},
                          {"研报", "1_yanbao.png", "1_yanbao2.png", true},
                          {"诊断", "1_zhenduan.png", "1_zhenduan2.png", true},
                          {"K线图", "1_kline.png", std::nullopt, false},
                          {"分笔", "1_fenbi.png", std::nullopt, false},
                          {"F10", "1_f10.png", std::nullopt, false}});
        bar->addPage("0", {"周期", "指标", "分时图", "分笔", "F10", "研报", "诊断"});
        bar->addPage("1", {"K线图", "分笔", "F10", "研报", "诊断"});
        bar->setHisView(chart.get());
    }
    void TearDown() override { ZELManager::sharedZELManager().resetForTesting(); }
};

TEST_F(VerticalBarTest, APageOfFiveShowsFiveButtonsDownTheColumn) {
    bar->setNCurrentPage(1);
    bar->layoutSubviews();
    const char* names[] = {"K线图", "分笔", "F10", "研报", "诊断"};
    for (int k = 0; k < 5; ++k) {
        auto* button = bar->buttonNamed(names[k]);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->isHidden());
        EXPECT_EQ(button->frame(), (gfx::Rect{5, k * 66.0, 44, 62})) << names[k];
    }
    EXPECT_TRUE(bar->buttonNamed("周期")->isHidden());
    // An item without a highlighted picture keeps its picture.
    const auto before = bar->buttonNamed("分时图")->currentBackgroundImage();
    bar->setHighlightedItem("分时图");
    EXPECT_EQ(bar->buttonNamed("分时图")->currentBackgroundImage(), before);
}

TEST_F(VerticalBarTest, TheIndicatorMenuAppliesAChoiceAndClosesAndIgnoresEarlyTouches) {
    bar->showPopMenu(1);
    ASSERT_TRUE(bar->isChildMenu());
    EXPECT_FALSE(bar->popMenu()->isUserInteractionEnabled());
    // A second touch while it opens does nothing.
    bar->showPopMenu(1);
    EXPECT_TRUE(bar->isChildMenu());
    phone.advance(kpVerticalBarView::kShowDelay + 0.01);
    EXPECT_TRUE(bar->popMenu()->isUserInteractionEnabled());
    EXPECT_EQ(bar->frame().width(), 108);
    ui::Button* macd = nullptr;
    for (const auto& sub : bar->popMenu()->subviews())
        if (auto* b = dynamic_cast<ui::Button*>(sub.get()); b && b->currentTitle() == "MACD") macd = b;
    ASSERT_NE(macd, nullptr);
    bar->touchPopMenuDown(macd);
    EXPECT_EQ(chart->getIndTypeIndex(), 1);
    EXPECT_FALSE(bar->isChildMenu());
    EXPECT_EQ(bar->frame().width(), 54);
}

TEST_F(VerticalBarTest, ThePeriodMenuMarksTheChartsPeriod) {
    chart->setPeriodIndex(4);
    bar->showPopMenu(0);
    ASSERT_EQ(bar->popMenu()->subviews().size(), 7u);
    auto* day = dynamic_cast<ui::Button*>(bar->popMenu()->subviews()[4].get());
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->currentTitle(), "日线");
    EXPECT_EQ(day->buttonType(), ui::ButtonType::RoundedRect);
    EXPECT_EQ(day->currentTitleColor(), gfx::Color::darkGray());
    bar->dismiss(false);
}

// Items below the bar's edge (诊断 on the K-line page) used to be out of
// sight with no sign; a tap beside an open sub-menu did nothing and left
// the screen dimmed.
TEST_F(VerticalBarTest, ItemsBelowTheEdgeAreSignalledAndATapBesideAMenuClosesIt) {
    bar->setNCurrentPage(0); // seven items
    bar->layoutSubviews();
    ui::ScrollView* items = bar->itemsView();
    ASSERT_GT(items->contentSize().height, items->bounds().height());
    EXPECT_FALSE(bar->moreSign()->isHidden());
    items->setContentOffset({0, items->contentSize().height - items->bounds().height()});
    EXPECT_TRUE(bar->moreSign()->isHidden());
    bar->setNCurrentPage(1); // five fit
    items->setContentOffset({0, 0});
    bar->layoutSubviews();
    EXPECT_EQ(bar->moreSign()->isHidden(), items->contentSize().height <= items->bounds().height());

    bar->showPopMenu(1);
    phone.advance(kpVerticalBarView::kShowDelay + 0.01);
    ASSERT_NE(bar->tapView(), nullptr);
    phone.driver->tapAt({250, 160});
    EXPECT_FALSE(bar->isChildMenu());
    EXPECT_EQ(bar->tapView(), nullptr);
    EXPECT_EQ(bar->frame().width(), kpVerticalBarView::kWidth);
}

// The indicator entries used to shrink to 32 points to fit the screen;
// each is 46 points high and the sub-menu scrolls to the last of them.
TEST_F(VerticalBarTest, SubMenuEntriesAre46PointsAndALongMenuScrolls) {
    bar->showPopMenu(1);
    phone.advance(kpVerticalBarView::kShowDelay + 0.01);
    ui::ScrollView* menu = bar->popMenu();
    const auto& entries = menu->subviews();
    ASSERT_EQ(entries.size(), 10u);
    for (std::size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(entries[i]->frame(), (gfx::Rect{0, 46.0 * double(i), 54, 46})) << i;
    EXPECT_EQ(menu->contentSize().height, 460);
    ASSERT_LT(menu->bounds().height(), 460);
    // Scrolled to its end, the last entry is in sight and takes a tap.
    menu->setContentOffset({0, 460 - menu->bounds().height()});
    auto* sar = dynamic_cast<ui::Button*>(entries.back().get());
    ASSERT_NE(sar, nullptr);
    ASSERT_EQ(sar->currentTitle(), "SAR");
    const gfx::Rect inWindow = sar->convertRectTo(sar->bounds(), nullptr);
    EXPECT_LE(inWindow.maxY(), menu->convertRectTo(menu->bounds(), nullptr).maxY());
    phone.driver->tapAt({inWindow.midX(), inWindow.midY()});
    EXPECT_EQ(chart->getIndTypeIndex(), 9);
    EXPECT_FALSE(bar->isChildMenu());
}

TEST(kpPageControlTest, TheFirstDotIsTheSearchPicture) {
    kpPageControl dots({0, 0, 160, 10});
    dots.setNumberOfPages(5);
    dots.setCurrentPage(0);
    EXPECT_STREQ(dots.firstDotImageName(), "1_searchdot2.png");
    dots.setCurrentPage(3);
    EXPECT_STREQ(dots.firstDotImageName(), "1_searchdot.png");
}

TEST(kpPicCurControllerTest, ADoubleTapHidesThePanelAndWidensTheChart) {
    PhoneWindow phone;
    auto page = std::make_shared<kpPicCurController>();
    page->setStock(plainStock());
    page->view()->setFrame({0, 0, 320, 300});
    page->view()->layoutIfNeeded();
    phone.window->setRootViewController(page);
    phone.window->layoutTree();
    const double narrow = page->curView()->frame().width();
    EXPECT_EQ(page->quoteView()->frame().width(), kpPicCurController::kPanelWidth);
    page->changeViewSize();
    EXPECT_EQ(page->curView()->frame().width(), narrow + kpPicCurController::kPanelWidth);
    EXPECT_EQ(page->quoteView()->frame().width(), 0);
    page->changeViewSize();
    EXPECT_EQ(page->curView()->frame().width(), narrow);
    phone.window->setRootViewController(nullptr);
}

TEST(kpPicHisControllerTest, TheFirstSendOnlyHandsOverTheStock) {
    PhoneWindow phone;
    auto page = std::make_shared<kpPicHisController>();
    page->setStock(plainStock());
    page->view();
    page->sendPackage();
    EXPECT_TRUE(page->bMoreTime());
    ASSERT_NE(page->hisView()->stock(), nullptr);
    EXPECT_EQ(page->hisView()->stock()->strCode, "600100");
    // The same code and market is not handed over again.
    auto shown = page->hisView()->stock();
    page->setStock(plainStock());
    page->sendPackage();
    EXPECT_EQ(page->hisView()->stock(), shown);
    ZELManager::sharedZELManager().resetForTesting();
}

} // namespace
} // namespace markettest
