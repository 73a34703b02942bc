// The split query table: its layouts' record areas and widths, headers,
// the "more" row, and the fixed columns scrolling with the records.
#include <gtest/gtest.h>

#include "support/PhoneWindow.h"
#include "trade/framework/SMTradeBaseTableView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

namespace {

// Stands in for a concrete page: the base asks these overrides for the field count, the row count
// and the "more" row, so each test shapes the table through the constructor's arguments. The title
// has four captions whatever the field count is.
class Records : public SMTradeBaseTableView {
public:
    Records(const gfx::Rect& frame, std::uint32_t style, int fields, int rows, bool more = false)
        : SMTradeBaseTableView(frame, style), fields_(fields), rows_(rows), more_(more) {
        // Called from this constructor body, where fields_, rows_ and more_ are already set and
        // virtual calls reach the overrides; during the base's constructor neither holds.
        setTradeFrame(frame);
    }
    int getRecordFieldCount() override { return fields_; }
    int getRowInSection() override { return rows_; }
    bool isShowMore() override { return more_; }
    void recordSelected(int row) override { selected.push_back(row); }
    std::shared_ptr<ui::View> getTableTitle() override { return initTableTitleWithFields({"一", "二", "三", "四"}); }
    std::vector<int> selected;

private:
    int fields_;
    int rows_;
    bool more_;
};

} // namespace

TEST(SMTradeBaseTableViewTest, RecordAreaAndWidthByLayout) {
    testsupport::PhoneWindow phone;
    struct Case {
        std::uint32_t style;
        int fields;
        double area, recordWidth;
    };
    // Worked widths on the 320 page: the name column takes 80 and leaves 240. Three fields need
    // 270, more than the 240, while two fields fill the 240 exactly.
    const Case cases[] = {
        {0, 9, 320, 320}, // records only: always the page's width
        {1, 3, 240, 270}, // name column: three fields scroll sideways by 30
        {1, 2, 240, 240},
        {3, 1, 200, 200}, // both columns: 80 + 200 + 40
    };
    for (const Case& c : cases) {
        auto page = std::make_shared<Records>(gfx::Rect{0, 0, 320, 400}, c.style, c.fields, 5);
        phone.window->addSubview(page);
        EXPECT_DOUBLE_EQ(page->m_scrollView().frame().width(), c.area) << c.style << "/" << c.fields;
        EXPECT_DOUBLE_EQ(page->m_table().frame().width(), c.recordWidth) << c.style << "/" << c.fields;
        if (c.style == 3) {
            ASSERT_NE(page->m_controlTable(), nullptr);
            // The control column starts where the records end: 80 of names plus 200 of records.
            EXPECT_DOUBLE_EQ(page->m_controlTable()->frame().x(), 280);
            EXPECT_DOUBLE_EQ(page->m_stockNameTable()->frame().width(), 80);
        }
        // Takes the page out of the window, so the next case starts without it.
        page->removeFromSuperview();
    }
}

TEST(SMTradeBaseTableViewTest, HeaderButtonsShareTheWidthAndFixedColumnsFollowTheRecords) {
    testsupport::PhoneWindow phone;
    auto page = std::make_shared<Records>(gfx::Rect{0, 0, 380, 400}, 1, 3, 30);
    phone.window->addSubview(page);
    phone.window->layoutIfNeeded();
    ASSERT_DOUBLE_EQ(page->m_table().frame().width(), 300); // 380 less the 80 of the name column
    auto header = page->getTableTitle();
    // The buttons come first among the subviews, so indexes 0 to 3 below reach them. Four share
    // 300, which gives 75 each.
    ASSERT_EQ(header->subviews().size(), 6u); // four buttons and the two marks
    for (int i = 0; i < 4; ++i) {
        auto* button = dynamic_cast<ui::Button*>(header->subviews()[std::size_t(i)].get());
        ASSERT_NE(button, nullptr);
        EXPECT_DOUBLE_EQ(button->frame().width(), 75);
        EXPECT_DOUBLE_EQ(button->frame().x(), 75.0 * i);
        EXPECT_EQ(button->tag(), i);
    }
    EXPECT_EQ(page->initTableTitleWithFields({"x"}), header); // built once
    // Scrolls the name column alone; the record table has to take over the same offset, or names
    // and values would stand in different rows.
    page->m_stockNameTable()->setContentOffset({0, 88});
    EXPECT_DOUBLE_EQ(page->m_table().contentOffset().y, 88);
}

TEST(SMTradeBaseTableViewTest, MoreRowOnlyWithRecords) {
    testsupport::PhoneWindow phone;
    auto page = std::make_shared<Records>(gfx::Rect{0, 0, 320, 400}, 0, 3, 2, true);
    phone.window->addSubview(page);
    phone.window->layoutIfNeeded();
    // Two records plus the "more" row make three, so that row has index 2, one past the last
    // record.
    ASSERT_EQ(page->m_table().numberOfRowsInSection(0), 3);
    auto* more = page->m_table().cellForRowAtIndexPath({0, 2});
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->tag(), SMTradeBaseTableView::kMoreCellTag);
    // The tap arrives in recordSelected as row 2, equal to the record count, which is how a page
    // can tell it from a record.
    ASSERT_TRUE(phone.driver->tap(more));
    EXPECT_EQ(page->selected, (std::vector<int>{2}));
    // isShowMore still returns true here, but without records the extra row is left out as well.
    auto empty = std::make_shared<Records>(gfx::Rect{0, 0, 320, 400}, 0, 3, 0, true);
    phone.window->addSubview(empty);
    EXPECT_EQ(empty->m_table().numberOfRowsInSection(0), 0);
}
