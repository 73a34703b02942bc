/*
 * Turns picker wheels by code and by simulated touches, then compares the selected rows with what
 * the delegate heard. A small data source serves two wheels whose contents a test can change,
 * after which the picker must be told to reload. The last test drives a date picker through the
 * wheels inside it, where the rows chosen have to be fitted to a real date and to a limit.
 */
#include "ui/PickerView.h"

#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "ui/DatePicker.h"

using namespace ui;

namespace {

// Rows are looked up without a range check, so the picker may ask just for rows and components
// that exist. Entries in selected are (row, component), in the order the delegate receives them.
struct Periods : PickerViewDataSource, PickerViewDelegate {
    std::vector<std::vector<std::string>> wheels{{"日线", "周线", "月线", "5分钟", "15分钟"}, {"MA", "MACD"}};
    std::vector<std::pair<int, int>> selected;
    int numberOfComponentsInPickerView(PickerView&) override { return static_cast<int>(wheels.size()); }
    int numberOfRowsInComponent(PickerView&, int c) override {
        return static_cast<int>(wheels[static_cast<std::size_t>(c)].size());
    }
    std::optional<std::string> titleForRow(PickerView&, int row, int c) override {
        return wheels[static_cast<std::size_t>(c)][static_cast<std::size_t>(row)];
    }
    void didSelectRow(PickerView&, int row, int c) override { selected.push_back({row, c}); }
};

struct PickerFixture : ::testing::Test {
    uitest::TestWindow window;
    Periods periods;
    std::shared_ptr<PickerView> picker = View::create<PickerView>(gfx::Rect{0, 44, 320, 100});
    void SetUp() override {
        picker->setDataSource(&periods);
        picker->setDelegate(&periods);
        window->addSubview(picker);
    }
    // The fixture's members are destroyed in reverse order, so periods goes before the window the
    // picker was added to. Clearing both pointers first leaves the picker nothing dangling to
    // call.
    void TearDown() override {
        picker->setDataSource(nullptr);
        picker->setDelegate(nullptr);
    }
};

} // namespace

TEST_F(PickerFixture, SelectRowClampsAndCallsNoDelegate) {
    // Created 100 points high, the picker still takes its own default height.
    EXPECT_EQ(picker->frame().height(), PickerView::kDefaultHeight);
    EXPECT_EQ(picker->numberOfComponents(), 2);
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    picker->selectRow(9, 0, true);
    // Row 9 of a five-row wheel becomes the last one, index 4.
    EXPECT_EQ(picker->selectedRowInComponent(0), 4);
    picker->selectRow(1, 5, false); // no such component
    EXPECT_EQ(picker->selectedRowInComponent(5), -1);
    EXPECT_TRUE(periods.selected.empty());
    EXPECT_EQ(picker->displayedText(), "15分钟 MA");
}

TEST_F(PickerFixture, ADragTurnsTheWheelAndATapBelowTheBandSelectsTheNextRow) {
    // Touches are given in window coordinates, hence the conversion to nullptr.
    const gfx::Rect wheel0 = picker->convertRectTo(picker->rectForComponent(0), nullptr);
    const double mid = wheel0.midY();
    // Dragging up by two row heights turns the wheel from row 0 to row 2; the tap one row height
    // below the middle then picks row 3.
    uitest::drag(*window.window, {wheel0.midX(), mid},
                 {wheel0.midX(), mid - 2 * PickerView::kDefaultRowHeight});
    EXPECT_EQ(picker->selectedRowInComponent(0), 2);
    uitest::tap(*window.window, {wheel0.midX(), mid + PickerView::kDefaultRowHeight});
    EXPECT_EQ(picker->selectedRowInComponent(0), 3);
    uitest::drag(*window.window, {wheel0.midX(), mid}, {wheel0.midX(), mid + 1000}); // far past the first row
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    // One entry per gesture, holding the row where the wheel came to rest and none it passed on
    // the way.
    EXPECT_EQ(periods.selected, (std::vector<std::pair<int, int>>{{2, 0}, {3, 0}, {0, 0}}));
}

TEST_F(PickerFixture, ReloadingAComponentThatShrankKeepsTheSelectionInside) {
    picker->selectRow(4, 0, false);
    // The source changes first and the reload follows: row 4 of a wheel cut to two rows becomes
    // row 1, and an emptied wheel has no selection, -1.
    periods.wheels[0].resize(2);
    picker->reloadComponent(0);
    EXPECT_EQ(picker->selectedRowInComponent(0), 1);
    periods.wheels[0].clear();
    picker->reloadComponent(0);
    EXPECT_EQ(picker->selectedRowInComponent(0), -1);
    // The source would index an empty vector for this row, so the picker must answer without
    // asking it.
    EXPECT_EQ(picker->titleForRow(0, 0), "");
}

TEST(DatePickerTest, WheelsFollowTheDateInGmtPlus8AndClampToTheLimits) {
    uitest::TestWindow window;
    auto picker = View::create<DatePicker>(gfx::Rect{0, 0, 320, 216});
    window->addSubview(picker);
    picker->setDatePickerMode(DatePickerMode::Date);
    // 2013-03-31 20:00 UTC is 2013-04-01 in GMT+8.
    picker->setDate(foundation::Date(1364760000));
    EXPECT_EQ(picker->displayedText(), "2013-04-01");
    PickerView& wheels = picker->pickerView();
    // Month rows count from zero, so April is row 3.
    EXPECT_EQ(wheels.selectedRowInComponent(1), 3);
    int changes = 0;
    // The address of changes is the key under which the target is registered and later removed.
    picker->addTarget(
        &changes, [&](Control*) { ++changes; }, ControlEvents::ValueChanged);
    // The user turns the day wheel to the 31st, then the month wheel to February.
    const gfx::Rect day = wheels.convertRectTo(wheels.rectForComponent(2), nullptr);
    // From the 1st, 30 rows up is the 31st. April has 30 days, so the date settles on the 30th.
    uitest::drag(*window.window, {day.midX(), day.midY()},
                 {day.midX(), day.midY() - 30 * PickerView::kDefaultRowHeight});
    EXPECT_EQ(picker->displayedText(), "2013-04-30");
    const gfx::Rect month = wheels.convertRectTo(wheels.rectForComponent(1), nullptr);
    // Two rows down takes the month from row 3 to row 1, February, and the 30th is cut to the
    // 28th. Each drag counts as one change, with the correction included.
    uitest::drag(*window.window, {month.midX(), month.midY()},
                 {month.midX(), month.midY() + 2 * PickerView::kDefaultRowHeight});
    EXPECT_EQ(picker->displayedText(), "2013-02-28");
    EXPECT_EQ(changes, 2);
    // The shown date, 28 February, lies after the new maximum and is pulled back to it.
    picker->setMaximumDate(foundation::Date(1359676800)); // 2013-02-01 08:00 GMT+8
    EXPECT_EQ(picker->displayedText(), "2013-02-01");
    picker->removeTarget(&changes);
}
