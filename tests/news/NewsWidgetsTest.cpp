// The news rows and cells, the popover list and the activity label.
#include <gtest/gtest.h>

#include <filesystem>

#include "news/KTUIActivityLabel.h"
#include "news/KTUIMainTitleTableField.h"
#include "news/KTNewsTitle.h"
#include "news/KTUIMainTitleTableFieldCell.h"
#include "news/KTUINewsInfoController.h"
#include "news/KTUINewsListDataSource.h"
#include "news/KTUITitleNewsTableField.h"
#include "news/KTUITitleNewsTableFieldCell.h"
#include "news/WqPopoverContentViewController.h"

#include "gfx/OneLineText.h"
#include "gfx/Text.h"
#include "ui/ActivityIndicatorView.h"
#include "support/PhoneWindow.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/PopoverController.h"
#include "ui/Renderer.h"
#include "ui/StyledLabel.h"

namespace {

using testsupport::PhoneWindow;

// The fixture is made anew for each test, so no test sees another's window or table. The table's
// width of 320 is what the row heights below are measured against.
class NewsWidgetsTest : public ::testing::Test {
protected:
    PhoneWindow phone;
    std::shared_ptr<ui::TableView> table = ui::View::create<ui::TableView>(gfx::Rect{0, 0, 320, 400});
};

TEST_F(NewsWidgetsTest, ColumnRowBadgeShowsItsCount) {
    KTUIMainTitleTableFieldCell cell({0, 0, 320, 48}, "c");
    auto field = std::make_shared<KTUIMainTitleTableField>("要闻", false);
    cell.setObject(field);
    EXPECT_EQ(KTUIMainTitleTableFieldCell::rowHeightForObject(*table, *field), 48);
    EXPECT_EQ(cell.accessoryType(), ui::TableViewCellAccessoryType::DisclosureIndicator);
    EXPECT_EQ(cell.selectionStyle(), ui::TableViewCellSelectionStyle::Gray);
    EXPECT_EQ(cell.label().text(), "要闻");
    EXPECT_EQ(cell.badge(), nullptr);

    // The zero case stands last on purpose: by then the earlier counts have made the badge, so
    // zero has something to hide. Put first, it would meet the null badge checked just above.
    // Counts up to 99 show as they are, and from 100 on the text stays "99+".
    const struct {
        std::int32_t n;
        const char* shown; // nullptr: no badge
    } cases[] = {{7, "7"}, {99, "99"}, {100, "99+"}, {250, "99+"}, {0, nullptr}};
    for (const auto& c : cases) {
        cell.setBadgeNumber(c.n);
        if (!c.shown) {
            // Zero hides the badge but keeps it, so null means only that no count has needed one
            // yet.
            ASSERT_NE(cell.badge(), nullptr);
            EXPECT_TRUE(cell.badge()->isHidden()) << c.n;
            continue;
        }
        ASSERT_NE(cell.badge(), nullptr);
        EXPECT_FALSE(cell.badge()->isHidden()) << c.n;
        EXPECT_EQ(cell.badge()->text(), c.shown);
    }
    // The badge stands right after the centred name, near the row's bottom.
    cell.setBadgeNumber(3);
    // Frames are read next, so the layout has to run after the count changes.
    cell.layoutIfNeeded();
    const double nameWidth = gfx::measureText("要闻", cell.label().font()).width;
    // A centred name starts at (320 - nameWidth) / 2 and ends nameWidth further on, which comes to
    // (320 + nameWidth) / 2. For a name 40 wide that is 180, and the badge's left edge stands
    // there.
    EXPECT_DOUBLE_EQ(cell.badge()->frame().x(), (320 + nameWidth) / 2);
    EXPECT_DOUBLE_EQ(cell.badge()->frame().maxY(), 48 - 6);

    // The flag is set before the field is handed over, because setObject is what starts the
    // spinner. A second cell is used, so the spinner can't be left from the first.
    field->setIsLoading(true);
    KTUIMainTitleTableFieldCell loading({0, 0, 320, 48}, "c");
    loading.setObject(field);
    ASSERT_NE(loading.spinner(), nullptr);
    EXPECT_TRUE(loading.spinner()->isAnimating());
    // The spinner can be stopped through the cell alone; the field still says it is loading.
    loading.setAnimating(false);
    EXPECT_FALSE(loading.spinner()->isAnimating());
}

TEST_F(NewsWidgetsTest, HeadlineRowGrowsWithItsSummary) {
    // The row keeps 54 of its width from the summary, which leaves 266 to wrap in. The measurement
    // below must use the same width, or its line count would differ from the row's.
    const double w = 320 - 54;
    auto empty = std::make_shared<KTUITitleNewsTableField>("", false);
    // With no summary the row is 52 high, the fixed part that the text height is added to.
    EXPECT_EQ(KTUITitleNewsTableFieldCell::rowHeightForObject(*table, *empty), 52);

    std::string summary;
    // Twenty times four characters makes 80. At about 15 wide each, some 17 fit in 266, so the
    // summary takes around five lines: enough to wrap, yet under the ten lines where the row stops
    // growing.
    for (int i = 0; i < 20; ++i)
        summary += "演示资讯";
    auto field = std::make_shared<KTUITitleNewsTableField>(summary, true);
    const double textHeight = gfx::measureText(summary, gfx::Font::system(15), w, gfx::LineBreak::WordWrap).height;
    // Guards the sample itself: if it fitted in a line or two, the check below would say little
    // about wrapping.
    ASSERT_GT(textHeight, 2 * gfx::Font::system(15).lineHeight());
    EXPECT_DOUBLE_EQ(KTUITitleNewsTableFieldCell::rowHeightForObject(*table, *field), textHeight + 52);
    // Asking for the height also leaves the measured size in the field, where the cell's layout
    // can find it.
    EXPECT_EQ(field->textSize().width, w);
    EXPECT_EQ(field->textSize().height, textHeight);

    // A field of another type has no summary to measure and gets the fixed height instead of
    // failing.
    ui::TableField plain("other");
    EXPECT_EQ(KTUITitleNewsTableFieldCell::rowHeightForObject(*table, plain), 52);
}

// A headline's summary and an article's title of 200 KB (one line, short
// lines, no spaces): the headline row was as tall as the whole summary
// (which was laid out for it, its ten lines drawn in the middle of the
// row), the article's title was laid out whole for its two lines. The row
// is as tall as the ten lines its summary shows; each draws the first lines
// it has room for, the last ending in "…", and no more is laid out than
// those lines hold.
TEST_F(NewsWidgetsTest, ALongSummaryOrArticleTitleShowsItsFirstLinesAndLaysOutNoMore) {
    // The size is tested before each piece is added, so the text ends at or just past 200 * 1024
    // bytes. size() counts bytes, not characters. The running number makes every piece differ from
    // the one before, and without spacing the text offers no blank to break at.
    auto numbered = [](const std::string& piece, bool spaced) {
        std::string text;
        for (int i = 0; text.size() < 200 * 1024; ++i)
            text += std::to_string(i) + (spaced ? " " : "") + piece;
        return text;
    };
    const gfx::Font summaryFont = gfx::Font::system(15), titleFont = gfx::Font::boldSystem(18);
    phone.window->setBackgroundColor(gfx::Color::black()); // as the list stands on
    for (const std::string& text : {numbered("沪指收涨，成交额回升。", true), numbered("要闻 R4\n", true),
                                    numbered("abcdefghijklmnopqrstuvwxyz0123456789", false)}) {
        SCOPED_TRACE(text.substr(0, 20));
        // The headline row.
        auto field = std::make_shared<KTUITitleNewsTableField>(text, true);
        // The counters are cleared before the height is asked for, so the limit checked below
        // covers both measuring the row and drawing it.
        gfx::resetTextLayoutStats();
        const double height = KTUITitleNewsTableFieldCell::rowHeightForObject(*table, *field);
        // Together the two bounds say the height equals ten lines plus 52, give or take 0.01 for
        // rounding.
        EXPECT_LE(height, 52 + 10 * summaryFont.lineHeight() + 0.01);
        EXPECT_GE(height, 52 + 10 * summaryFont.lineHeight() - 0.01);
        auto cell = ui::View::create<KTUITitleNewsTableFieldCell>(gfx::Rect{0, 0, 320, height}, "h");
        cell->setObject(field);
        phone.window->addSubview(cell);
        phone.window->layoutTree();
        phone.driver->renderer().render();
        // The width comes from the field, so this holds only after rowHeightForObject has filled
        // in textSize.
        EXPECT_LE(gfx::textLayoutStats().mostBytes, gfx::mostShownBytes(summaryFont, field->textSize().width, 10));
        EXPECT_GE(gfx::textLayoutStats().cutsMarked, 1u) << "the summary cut ends in …";
        const auto dir = std::filesystem::temp_directory_path() / "quorvel-news-shots";
        std::filesystem::create_directories(dir);
        // Two digits keep the three pictures apart: the first tells of a line break, the second of
        // an "a" right after the leading 0. The texts begin "0 沪", "0 要" and "0a", which gives
        // "00", "10" and "01", so no round overwrites another's file.
        const std::string shape = std::to_string(text.find('\n') != std::string::npos) + std::to_string(text[1] == 'a');
        EXPECT_TRUE(phone.driver->renderPng((dir / ("headline-long-" + shape + ".png")).string()));
        // The cell leaves the window before the article comes in, so that its text isn't drawn and
        // counted along with the title.
        cell->removeFromSuperview();
        // The article titled by it.
        auto headline = std::make_shared<KTNewsTitle>();
        headline->nID = "1001";
        headline->title = text;
        auto article = std::make_shared<KTUINewsInfoController>(headline);
        phone.window->setRootViewController(article);
        phone.window->layoutTree();
        // Cleared after the layout pass this time, so the figures below are those of drawing the
        // article alone.
        gfx::resetTextLayoutStats();
        phone.driver->renderer().renderAll();
        ASSERT_NE(article->titleView(), nullptr);
        // The view keeps the whole title. The cut is made when it is drawn, not in the stored
        // text.
        EXPECT_EQ(article->titleView()->text(), text);
        // The title may be handled as two wrapped lines or cut as a single line, so the larger of
        // the two limits applies.
        EXPECT_LE(gfx::textLayoutStats().mostBytes,
                  std::max(gfx::mostShownBytes(titleFont, article->titleView()->bounds().width(), 2),
                           gfx::kOneLineShownBytes + 3));
        EXPECT_GE(gfx::textLayoutStats().cutsMarked, 1u) << "the title cut ends in …";
        EXPECT_TRUE(phone.driver->renderPng((dir / ("article-long-title-" + shape + ".png")).string()));
        // Each round ends with an empty window, so the next headline row is measured and drawn
        // without this article.
        phone.window->setRootViewController(nullptr);
    }
}

TEST_F(NewsWidgetsTest, HeadlineCellShowsItsPartsAndTheNewMarker) {
    auto field = std::make_shared<KTUITitleNewsTableField>("摘要", true);
    field->setTitle("要闻：标题");
    field->setTime("12月12日 09:30");
    // Called for its effect, not its result: it stores the summary's size in the field, and the
    // time label's position below depends on it.
    KTUITitleNewsTableFieldCell::rowHeightForObject(*table, *field);
    KTUITitleNewsTableFieldCell cell({0, 0, 320, 80}, "h");
    cell.setObject(field);
    cell.layoutIfNeeded();
    EXPECT_EQ(cell.titleLabel().text(), "要闻：标题");
    EXPECT_EQ(cell.summaryLabel().text(), "摘要");
    EXPECT_EQ(cell.timeLabel().text(), "12月12日 09:30");
    EXPECT_FALSE(cell.iconNew().isHidden());
    EXPECT_DOUBLE_EQ(cell.iconNew().frame().maxX(), 26);
    // The badge used to cover the title's first character.
    EXPECT_GT(cell.titleLabel().frame().x(), cell.iconNew().frame().maxX());
    EXPECT_EQ(cell.selectionStyle(), ui::TableViewCellSelectionStyle::Blue);
    // The time stands under the summary, so its top moves with the measured height: a summary 18
    // high puts it at 48.
    EXPECT_EQ(cell.timeLabel().frame().y(), field->textSize().height + 30);

    // The same cell takes a second field, as a reused row does. The marker has to be hidden again,
    // not merely left unshown in new cells.
    auto old = std::make_shared<KTUITitleNewsTableField>("摘要", false);
    cell.setObject(old);
    EXPECT_TRUE(cell.iconNew().isHidden());
}

// The cell class follows the field's own type. The specific types must be told apart before the
// plain TableField, which gets the general cell.
TEST_F(NewsWidgetsTest, DataSourceGivesEachRowItsCell) {
    KTUINewsListDataSource source;
    EXPECT_EQ(source.cellClassForObject(KTUIMainTitleTableField("a", false)).name, "KTUIMainTitleTableFieldCell");
    EXPECT_EQ(source.cellClassForObject(KTUITitleNewsTableField("a", false)).name, "KTUITitleNewsTableFieldCell");
    EXPECT_EQ(source.cellClassForObject(ui::TableActivityField("a")).name, "TableActivityCell");
    EXPECT_EQ(source.cellClassForObject(ui::TableField("a")).name, "TableFieldCell");
}

// Stands in for the list's owner and counts what it is told. lastFlag starts at -1, so a 5 seen
// later can only have come from a call.
struct Recorder : WqPopoverContentDelegate {
    bool answersTable = true;
    int tableCalls = 0, flagCalls = 0, lastFlag = -1;
    bool popoverTableViewDidSelectRowAtIndexPath(ui::TableView&, ui::IndexPath) override {
        // Returning false tells the list that this callback wasn't answered. It returns before
        // counting, so tableCalls holds answered calls only.
        if (!answersTable) return false;
        ++tableCalls;
        return true;
    }
    bool popoverControllerDidSelectRowAtIndexPath(WqPopoverContentViewController&, ui::IndexPath,
                                                  std::int32_t flag) override {
        ++flagCalls;
        lastFlag = flag;
        return true;
    }
};

TEST_F(NewsWidgetsTest, PopoverListSizeRowsAndChoice) {
    auto content = std::make_shared<WqPopoverContentViewController>();
    EXPECT_EQ(content->contentForViewInPopover().width, 160);
    EXPECT_EQ(content->contentForViewInPopover().height, 219);
    ui::PopoverController popover(content);
    EXPECT_EQ(popover.popoverContentSize().width, 160);
    EXPECT_EQ(popover.popoverContentSize().height, 219);

    // The view is asked for first, since the table it holds is dereferenced from here on.
    content->view();
    EXPECT_EQ(content->numberOfSectionsInTableView(*content->tableView()), 1);
    EXPECT_EQ(content->numberOfRowsInSection(*content->tableView(), 0), 0);
    content->setItems({"要闻", "我的收藏"});
    EXPECT_EQ(content->numberOfRowsInSection(*content->tableView(), 0), 2);
    auto cell = content->cellForRowAtIndexPath(*content->tableView(), {0, 1});
    EXPECT_EQ(cell->textLabel().text(), "我的收藏");
    EXPECT_EQ(cell->textLabel().textColor(), gfx::Color::whiteColor());

    content->didSelectRowAtIndexPath(*content->tableView(), {0, 1}); // no delegate: nothing
    // The table callback is tried first. Its true ends the matter, so the flag callback isn't
    // called and one tap isn't handled twice.
    Recorder both;
    content->setDelegate(&both);
    content->didSelectRowAtIndexPath(*content->tableView(), {0, 1});
    EXPECT_EQ(both.tableCalls, 1);
    EXPECT_EQ(both.flagCalls, 0);
    // When the table callback answers false, the choice goes on to the second callback, together
    // with the flag set on the list.
    Recorder flagOnly;
    flagOnly.answersTable = false;
    content->setUsedFlag(5);
    content->setDelegate(&flagOnly);
    content->didSelectRowAtIndexPath(*content->tableView(), {0, 0});
    EXPECT_EQ(flagOnly.flagCalls, 1);
    EXPECT_EQ(flagOnly.lastFlag, 5);
}

TEST_F(NewsWidgetsTest, ActivityLabelShowsOnceAndHidesOnce) {
    auto host = ui::View::create<ui::View>(gfx::Rect{0, 0, 320, 400});
    auto label = ui::View::create<KTUIActivityLabel>(gfx::Rect{10, 10, 200, 30}, ui::ActivityLabelStyle::Gray,
                                                     "正在加载");
    EXPECT_EQ(label->tag(), 4217);
    EXPECT_EQ(label->frame(), (gfx::Rect{10, 10, 200, 30}));
    EXPECT_TRUE(label->font().isBold());
    EXPECT_FALSE(label->isShow());
    // Hiding a label that was never shown must do no harm and leave it hidden.
    label->Hide();
    EXPECT_FALSE(label->isShow());
    label->Show(*host);
    // A second Show must not add the label again; the host still has one subview.
    label->Show(*host);
    EXPECT_TRUE(label->isShow());
    EXPECT_EQ(host->subviews().size(), 1u);
    label->Hide();
    EXPECT_FALSE(label->isShow());
    // Hide takes the label out of its host. The test's own pointer keeps it alive for this check.
    EXPECT_EQ(label->superview(), nullptr);
}

} // namespace
