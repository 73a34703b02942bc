/*
 * Draws three sample screens of built-in controls, one after another, in a window the caller owns,
 * and saves each as a PNG. renderControlScenes puts the views straight into the window, calls
 * write for the picture, then takes them out again so that the next scene starts without them. The
 * table and the picker get their rows from two small data sources that live on the stack of
 * renderControlScenes, so they must be detached before it returns. A failed picture does not stop
 * the later ones; it only turns the final result false.
 */
#include "ControlsScenes.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "foundation/RunLoop.h"
#include "ui/ActionSheet.h"
#include "ui/ActivityLabel.h"
#include "ui/Button.h"
#include "ui/DatePicker.h"
#include "ui/Label.h"
#include "ui/PageControl.h"
#include "ui/PickerView.h"
#include "ui/PopoverController.h"
#include "ui/ProgressView.h"
#include "ui/SegmentedControl.h"
#include "ui/Slider.h"
#include "ui/StyledLabel.h"
#include "ui/Switch.h"
#include "ui/TableView.h"
#include "ui/TestDriver.h"
#include "ui/TextField.h"
#include "ui/TextView.h"
#include "ui/Toolbar.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

using namespace ui;

namespace {

// Fills a picker with two independent wheels. The row counts must match the lengths of the two
// arrays in titleForRow, 5 and 3, because the row indexes them with no check.
struct Periods : PickerViewDataSource, PickerViewDelegate {
    int numberOfComponentsInPickerView(PickerView&) override { return 2; }
    int numberOfRowsInComponent(PickerView&, int c) override { return c == 0 ? 5 : 3; }
    std::optional<std::string> titleForRow(PickerView&, int row, int c) override {
        static const char* periods[] = {"日线", "周线", "月线", "5分钟", "60分钟"};
        static const char* indicators[] = {"MA", "MACD", "KDJ"};
        return c == 0 ? periods[row] : indicators[row];
    }
};

// Two sections of sample settings, with 2 and 3 rows. The cells depend only on the index path, so
// the source has no state of its own.
struct Settings : TableViewDataSource {
    int numberOfSectionsInTableView(TableView&) override { return 2; }
    int numberOfRowsInSection(TableView&, int s) override { return s == 0 ? 2 : 3; }
    std::optional<std::string> titleForHeaderInSection(TableView&, int s) override {
        return s == 0 ? "站点" : "刷新设置";
    }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& t, IndexPath p) override {
        // A reused cell still carries the texts and accessory of its former row, so all three are
        // set again below on every call.
        auto cell = t.dequeueReusableCellWithIdentifier("setting");
        if (!cell) cell = View::create<TableViewCell>(TableViewCellStyle::Value1, "setting");
        cell->textLabel().setText(p.section == 0 ? "当前站点" : "刷新频率");
        // In the second section rows 0, 1 and 2 read 5, 10 and 15 seconds, from 5 * (row + 1).
        cell->detailTextLabel()->setText(p.section == 0 ? "上海电信"
                                                        : std::to_string(5 * (p.row + 1)) + "秒");
        // Row 1 of either section gets the check mark, so both accessory types appear in the
        // picture.
        cell->setAccessoryType(p.row == 1 ? TableViewCellAccessoryType::Checkmark
                                          : TableViewCellAccessoryType::DisclosureIndicator);
        return cell;
    }
};

// Saves the window as it now stands under dir / name. The path goes to stdout on success and to
// stderr with the reason on failure, so the output lists just the files that were written.
bool write(TestDriver& driver, const std::filesystem::path& dir, const std::string& name) {
    // Moves the main run loop on first, so that work due by then is done before the picture is
    // taken. The caller is expected to have switched the loop to its virtual clock.
    foundation::RunLoop::main().advance(1);
    std::string error;
    const std::string path = (dir / name).string();
    if (!driver.renderPng(path, &error)) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

std::shared_ptr<View> controlsPage() {
    // The page starts 20 below the window's top and ends at 480. The frames of its children count
    // from the page's own corner, so the field at y 10 lies at 30 in the window.
    auto root = View::create<View>(gfx::Rect{0, 20, 320, 460});
    root->setBackgroundColor(gfx::Color::white(0.93));
    auto code = View::create<TextField>(gfx::Rect{20, 10, 280, 31});
    code->setBorderStyle(TextBorderStyle::RoundedRect);
    code->setPlaceholder("请输入股票代码");
    code->setKeyboardType(KeyboardType::NumberPad);
    root->addSubview(code);
    auto password = View::create<TextField>(gfx::Rect{20, 50, 280, 31});
    password->setBorderStyle(TextBorderStyle::Bezel);
    password->setText("123456");
    password->setSecureTextEntry(true);
    root->addSubview(password);
    auto on = View::create<Switch>(gfx::Rect{20, 95, 0, 0});
    on->setOn(true);
    root->addSubview(on);
    root->addSubview(View::create<Switch>(gfx::Rect{130, 95, 0, 0}));
    auto slider = View::create<Slider>(gfx::Rect{20, 135, 280, 23});
    slider->setValue(0.4);
    root->addSubview(slider);
    auto chart = View::create<SegmentedControl>(std::vector<std::string>{"分时", "日K", "周K", "月K"});
    chart->setFrame({20, 170, 280, 32});
    // Indexes count from 0, so this picks the second segment, as setCurrentPage(1) below picks the
    // second dot.
    chart->setSelectedSegmentIndex(1);
    root->addSubview(chart);
    auto side = View::create<SegmentedControl>(std::vector<std::string>{"买入", "卖出"});
    side->setSegmentedControlStyle(SegmentedControlStyle::Bar);
    side->setFrame({20, 210, 140, 30});
    side->setSelectedSegmentIndex(0);
    root->addSubview(side);
    auto dots = View::create<PageControl>(gfx::Rect{170, 210, 130, 30});
    dots->setNumberOfPages(4);
    dots->setCurrentPage(1);
    dots->setBackgroundColor(gfx::Color::gray());
    root->addSubview(dots);
    auto progress = View::create<ProgressView>(gfx::Rect{20, 250, 280, 9});
    progress->setProgress(0.6);
    progress->setTrackTintColor(gfx::Color::rgb255(52, 83, 124));
    progress->setProgressTintColor(gfx::Color::whiteColor());
    root->addSubview(progress);
    auto ok = Button::buttonWithType(ButtonType::RoundedRect);
    ok->setFrame({20, 270, 130, 37});
    ok->setTitle("确定", ControlState::Normal);
    root->addSubview(ok);
    auto pressed = Button::buttonWithType(ButtonType::RoundedRect);
    pressed->setFrame({170, 270, 130, 37});
    pressed->setTitle("按下", ControlState::Normal);
    // Sets the pressed look directly, with no touch, so that both button states stand side by side
    // in one picture.
    pressed->setHighlighted(true);
    root->addSubview(pressed);
    auto badge = View::create<StyledLabel>("7", LabelStyle::SmallBadge);
    // Size first, then centre: sizing to the text after the centre is set could move the badge off
    // its point.
    badge->sizeToFit();
    badge->setCenter({40, 330});
    root->addSubview(badge);
    auto big = View::create<StyledLabel>("99+", LabelStyle::Badge);
    big->sizeToFit();
    big->setCenter({90, 330});
    root->addSubview(big);
    root->addSubview(
        View::create<ActivityLabel>(gfx::Rect{120, 315, 180, 30}, ActivityLabelStyle::Gray, "加载中..."));
    auto text = View::create<TextView>(gfx::Rect{20, 350, 280, 100});
    text->setEditable(false);
    text->setFont(gfx::Font::system(14));
    text->setText(
        "风险揭示：证券投资有风险，入市须谨慎。过往业绩不代表未来表现，请根据自身的风险承受能力审慎决策。");
    root->addSubview(text);
    return root;
}

} // namespace

bool renderControlScenes(TestDriver& driver, Window& window, const std::filesystem::path& dir) {
    bool ok = true;
    auto page = controlsPage();
    window.addSubview(page);
    // write stands before "&& ok" so that it runs even when an earlier picture has failed; the
    // other order would skip it.
    ok = write(driver, dir, "10-controls.png") && ok;
    page->removeFromSuperview();

    // The table keeps the address of this local, not a copy, so it is declared before the table
    // and detached at the end.
    Settings settings;
    auto table = View::create<TableView>(gfx::Rect{0, 20, 320, 460}, TableViewStyle::Grouped);
    table->setDataSource(&settings);
    window.addSubview(table);
    Periods periods;
    // No title and no buttons: the sheet serves only as a host for the toolbar and the picker
    // added below.
    auto sheet = View::create<ActionSheet>("", nullptr, std::nullopt, std::nullopt);
    auto bar = View::create<Toolbar>(gfx::Rect{0, 0, 320, 44});
    bar->setBarStyle(BarStyle::Black);
    bar->setItems({BarButtonItem::create(BarButtonSystemItem::FlexibleSpace),
                   BarButtonItem::create(BarButtonSystemItem::Done)});
    auto picker = View::create<PickerView>(gfx::Rect{0, 44, 320, 216});
    picker->setDataSource(&periods);
    picker->setDelegate(&periods);
    picker->setShowsSelectionIndicator(true);
    picker->selectRow(1, 0, false);
    sheet->addSubview(bar);
    sheet->addSubview(picker);
    sheet->showInView(window);
    // Set after showInView so that this size is the one that stays: 44 for the toolbar plus 216
    // for the picker makes 260.
    sheet->setBounds({0, 0, 320, 260});
    ok = write(driver, dir, "11-sheet-picker.png") && ok;
    // Closed without animation, so the sheet is out of the way before the next scene is built over
    // the same table.
    sheet->dismissWithClickedButtonIndex(0, false);

    auto content = std::make_shared<ViewController>();
    content->setContentSizeForViewInPopover({160, 219});
    content->view()->setBackgroundColor(gfx::Color::white(0.2));
    PopoverController popover(content);
    // The popover points at a rectangle of the table, so the table has to stay in the window until
    // the popover is dismissed.
    popover.presentPopoverFromRect({120, 30, 80, 30}, *table, PopoverArrowDirection::Up, false);
    // 264 + 216 = 480, which puts the date picker on the window's bottom edge.
    auto date = View::create<DatePicker>(gfx::Rect{0, 264, 320, 216});
    date->setDatePickerMode(DatePickerMode::Date);
    // A fixed moment instead of the current one, so the picture shows the same date on every run.
    date->setDate(foundation::Date(1364760000));
    window.addSubview(date);
    ok = write(driver, dir, "12-popover-date.png") && ok;

    // The popover goes first, while the table it is anchored to is still in place.
    popover.dismissPopoverAnimated(false);
    date->removeFromSuperview();
    table->removeFromSuperview();
    // Clears the pointers to the two locals, so that a view something else still holds cannot call
    // into them after the return.
    table->setDataSource(nullptr);
    picker->setDataSource(nullptr);
    picker->setDelegate(nullptr);
    return ok;
}
