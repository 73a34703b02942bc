/*
 * Drives the choosers of the trade pages and checks what they show and report: a list with a back
 * button, a wheel with several columns, the wheel of login kinds and the branch picker. A choice
 * goes from a tap or a didSelectRow call through the chooser to a delegate or callback, whose
 * record the tests read back. Rows are named by index throughout. The branch picker reads its
 * areas from a shared store, so its test fills that store before making the picker and empties it
 * afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/AppHome.h"
#include "support/PhoneWindow.h"
#include "trade/framework/BusinessDepartmentInfo.h"
#include "trade/framework/LoginTypePicker.h"
#include "trade/framework/MenuListView.h"
#include "trade/framework/RowTexts.h"
#include "trade/framework/SMBranchTableListView.h"
#include "trade/framework/UICustomPicker.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace {

// One recorder serves three kinds of chooser. Of a login choice only the name is kept; its column
// is dropped.
struct Choices : MenuListViewDelegate, SMBranchTableListViewDelegate, LoginTypePickerDelegate {
    std::vector<int> rows;
    std::vector<std::pair<int, int>> branches;
    std::vector<std::string> kinds;
    void menuSelected(int index) override { rows.push_back(index); }
    void branchSelect(int area, int org) override { branches.emplace_back(area, org); }
    void loginTypePickerSelected(const std::string& name, int component) override { kinds.push_back(name); }
};

} // namespace

TEST(MenuListViewTest, RowsAndBackButton) {
    testsupport::PhoneWindow phone;
    auto list = MenuListView::initWithFrame({0, 0, 280, 220}, {"深A 0123456789", "沪A A123456789"}, "选择股东账户");
    phone.window->addSubview(list);
    Choices choices;
    list->setM_delegate(&choices);
    phone.window->layoutIfNeeded();
    ASSERT_NE(phone.driver->findByText("沪A A123456789"), nullptr);
    ASSERT_TRUE(phone.driver->tap(list->tableView().cellForRowAtIndexPath({0, 1})));
    ASSERT_TRUE(phone.driver->tap(list->backButton()));
    // The back button uses the same call as a row and reports -1, so a receiver must check for it
    // before using the index.
    EXPECT_EQ(choices.rows, (std::vector<int>{1, -1}));
    EXPECT_EQ(list->layer().borderWidth(), 3);

    list->selectMenuIndex(-1);
    list->selectMenuIndex(2);
    EXPECT_EQ(list->tableView().indexPathForSelectedRow(), (ui::IndexPath{0, 1})) << "out of range: unchanged";
    list->selectMenuIndex(0);
    EXPECT_EQ(list->tableView().indexPathForSelectedRow(), (ui::IndexPath{0, 0}));
    EXPECT_EQ(choices.rows.size(), 2u) << "selecting tells nobody";

    list->setM_delegate(nullptr);
    // With no delegate set, a chosen row must pass quietly.
    list->didSelectRowAtIndexPath(list->tableView(), {0, 0});
    EXPECT_EQ(choices.rows.size(), 2u);
}

TEST(MenuListViewTest, PlainAndStyledLists) {
    MenuListView plain({0, 0, 200, 100}, {"a"});
    // Without a title there is no back button, and the table takes the whole frame.
    EXPECT_EQ(plain.backButton(), nullptr);
    EXPECT_EQ(plain.tableView().frame(), (gfx::Rect{0, 0, 200, 100}));
    MenuListView styled({0, 0, 200, 100}, {"a"}, gfx::Color::rgb255(46, 46, 46), gfx::Color::whiteColor(),
                        ui::TextAlignment::Center);
    EXPECT_EQ(styled.tableView().backgroundColor(), gfx::Color::rgb255(46, 46, 46));
}

// A chooser of a counter's records (a reply may list millions) makes the
// text of a row only when it draws the row.
TEST(MenuListViewTest, AListOfAMillionRowsMakesTheTextsOfTheRowsItDraws) {
    constexpr std::size_t kRows = 1000000;
    std::size_t made = 0;
    // Counts the texts made. The lambda holds `made` by reference, so the counter has to outlive
    // `rows` and everything that draws from it.
    const RowTexts rows(kRows, [&made](std::size_t row) {
        ++made;
        return "60" + std::to_string(row) + " 测试证券";
    });
    testsupport::PhoneWindow phone;
    auto list = MenuListView::initWithFrame({0, 0, 280, 320}, rows, "请选择股票");
    phone.window->addSubview(list);
    Choices choices;
    list->setM_delegate(&choices);
    // Chosen before the first layout: the list must open at its last row, index 999999, whose text
    // is "60" and that number.
    list->selectMenuIndex(int(kRows - 1));
    phone.window->layoutIfNeeded();
    phone.driver->renderer().render();
    ASSERT_NE(phone.driver->findByText("60999999 测试证券"), nullptr);
    // A list 320 points high shows only a few rows, so 100 leaves ample room while ruling out any
    // pass over all the rows.
    EXPECT_LT(made, 100u);
    ASSERT_TRUE(phone.driver->renderPng((std::filesystem::temp_directory_path() / "qv-million-row-list.png").string()));
    ASSERT_TRUE(phone.driver->tap(phone.driver->findByText("60999998 测试证券")));
    EXPECT_EQ(choices.rows, (std::vector<int>{int(kRows - 2)}));

    // Starts the count again, so the limit at the end holds for the wheel alone.
    made = 0;
    auto picker = UICustomPicker::initWithDefault({0, 0, 320, 250});
    picker->setPickerList({""});
    // A cycling wheel repeats its rows; with cycling off the count below is exactly the million.
    picker->setM_bCycle(false);
    picker->addCol(rows);
    picker->initLabelFrame();
    phone.window->addSubview(picker);
    phone.window->layoutIfNeeded();
    phone.driver->renderer().render();
    EXPECT_EQ(picker->pickerView()->numberOfRowsInComponent(0), int(kRows));
    EXPECT_EQ(picker->result(), (std::vector<std::string>{"600 测试证券"}));
    picker->didSelectRow(*picker->pickerView(), int(kRows - 1), 0);
    EXPECT_EQ(picker->result(), (std::vector<std::string>{"60999999 测试证券"}));
    // Turns the wheel itself to the last row, so the picture shows that end and its texts are made
    // within the limit.
    picker->pickerView()->selectRow(int(kRows - 1), 0, false);
    ASSERT_TRUE(phone.driver->renderPng((std::filesystem::temp_directory_path() / "qv-million-row-wheel.png").string()));
    EXPECT_LT(made, 100u);
}

TEST(UICustomPickerTest, PlainColumnsStartOnTheFirstRow) {
    auto picker = UICustomPicker::initWithDefault({0, 0, 320, 250});
    picker->setPickerList({"股票"});
    picker->setM_bCycle(false);
    picker->addCol({"000001 平安银行", "000002 万科A", "600000 浦发银行"});
    picker->initLabelFrame();
    EXPECT_EQ(picker->pickerView()->numberOfRowsInComponent(0), 3);
    EXPECT_EQ(picker->pickerView()->selectedRowInComponent(0), 0);
    EXPECT_EQ(picker->getSelectIndex(), 0);
    EXPECT_EQ(picker->result(), (std::vector<std::string>{"000001 平安银行"}));
    picker->didSelectRow(*picker->pickerView(), 2, 0);
    EXPECT_EQ(picker->getSelectIndex(), 2);
    EXPECT_EQ(picker->pickerView()->frame().origin, (gfx::Point{0, 44}));
}

TEST(UICustomPickerTest, CyclingColumnsAndSubmit) {
    auto picker = UICustomPicker::initWithDefault({0, 0, 320, 250});
    picker->setPickerList({"年", "月", "日"});
    picker->addCol({"1", "2", "3"});
    picker->addCol({"a", "b"});
    picker->addCol({"x"});
    picker->initLabelFrame();
    const auto& labels = picker->titleLabels();
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0]->frame(), (gfx::Rect{10, 40, 100, 30}));
    // The titles stand side by side, each 100 points wide: 10, 110, 210.
    EXPECT_EQ(labels[1]->frame().x(), 110);
    EXPECT_EQ(labels[2]->frame().x(), 210);
    // Cycling repeats the three values ten times and starts at row 15, the middle. 15 % 3 = 0, so
    // the first value is still the one chosen.
    EXPECT_EQ(picker->pickerView()->numberOfRowsInComponent(0), 30);
    EXPECT_EQ(picker->pickerView()->selectedRowInComponent(0), 15);
    EXPECT_EQ(picker->getSelectIndex(), 0);
    picker->didSelectRow(*picker->pickerView(), 17, 0);
    // This is the row of the wheel, not of the values: 17 is not reduced to 2.
    EXPECT_EQ(picker->getSelectIndex(), 17);
    std::vector<std::string> submitted;
    picker->setCallbackObject([&](const std::vector<std::string>& r) { submitted = r; });
    picker->submit();
    // The submitted texts are reduced: 17 % 3 = 2 gives "3", and the columns not touched give
    // their first value.
    EXPECT_EQ(submitted, (std::vector<std::string>{"3", "a", "x"}));
    // An index past the end wraps too: 3 % 2 = 1 gives "b" in the second column.
    picker->initPickerSelected(std::vector<std::int32_t>{1, 3, 0});
    EXPECT_EQ(picker->result(), (std::vector<std::string>{"2", "b", "x"}));
    picker->setTitleHidden(true);
    EXPECT_TRUE(labels[1]->isHidden());
}

TEST(LoginTypePickerTest, EightKindsAndTheChoice) {
    LoginTypePicker picker;
    Choices choices;
    picker.initData(&choices);
    auto& wheel = picker.m_loginTypePickerView();
    EXPECT_EQ(wheel.numberOfRowsInComponent(0), 8);
    EXPECT_EQ(wheel.selectedRowInComponent(0), 1);
    EXPECT_EQ(wheel.titleForRow(7, 0), "三板美股东");
    picker.setSelectedIndex(3);
    EXPECT_EQ(wheel.selectedRowInComponent(0), 3);
    picker.didSelectRow(wheel, 2, 0);
    // Only the row chosen through the wheel is reported; setting index 3 from code left no entry.
    EXPECT_EQ(choices.kinds, (std::vector<std::string>{"深A股东"}));
}

TEST(SMBranchTableListViewTest, AreasThenBranches) {
    std::error_code ignored;
    // A file left by an earlier run could otherwise fill the store on reload. With the error code,
    // a failed removal does not throw.
    std::filesystem::remove(foundation::AppHome::documentsFile(BusinessDepartmentInfo::kCacheFileName), ignored);
    auto& info = BusinessDepartmentInfo::sharedInstance();
    info.reloadForTesting();
    info.setNewVersion("1", std::vector<BranchArea>{{1, "上海", {{8, 12, "浦东营业部"}}},
                                                    {2, "北京", {{20, 30, "西城营业部"}}},
                                                    {3, "深圳", {{40, 50, "福田营业部"}, {41, 51, "南山营业部"}}}});
    testsupport::PhoneWindow phone;
    // 2 and 1 are positions, not the numbers stored in the records: the third area and its second
    // branch.
    auto picker = std::make_shared<SMBranchTableListView>(gfx::Rect{0, 180, 320, 300}, 2, 1);
    phone.window->addSubview(picker);
    Choices choices;
    picker->setM_selectDelgate(&choices);
    auto& wheel = picker->pickerView();
    EXPECT_EQ(wheel.numberOfRowsInComponent(0), 3);
    EXPECT_EQ(wheel.selectedRowInComponent(0), 2);
    EXPECT_EQ(wheel.titleForRow(1, 1), "南山营业部");
    EXPECT_EQ(wheel.selectedRowInComponent(1), 1);
    EXPECT_EQ(picker->widthForComponent(wheel, 0), 80);
    EXPECT_EQ(picker->widthForComponent(wheel, 1), 220);
    ASSERT_NE(phone.driver->findByText("选择营业部"), nullptr);
    phone.window->layoutIfNeeded();
    ASSERT_TRUE(phone.driver->renderPng((std::filesystem::temp_directory_path() / "qv-branch-picker.png").string()));

    wheel.selectRow(0, 0, false);
    // Selecting a row from code does not inform the picker, so the call a turned wheel would make
    // is made by hand. The new area has one branch, so the old position 1 no longer exists and the
    // second column returns to 0.
    picker->didSelectRow(wheel, 0, 0);
    EXPECT_EQ(wheel.numberOfRowsInComponent(1), 1);
    EXPECT_EQ(wheel.selectedRowInComponent(1), 0);
    ASSERT_TRUE(phone.driver->tap(&picker->doneButton()));
    // One entry only: turning the wheel reports nothing, the done button does, again with
    // positions.
    EXPECT_EQ(choices.branches, (std::vector<std::pair<int, int>>{{0, 0}}));
    picker->setM_selectDelgate(nullptr);
    // The store is shared by the whole process, so these areas must not reach other tests.
    info.setNewVersion("", std::vector<BranchArea>{});
}
