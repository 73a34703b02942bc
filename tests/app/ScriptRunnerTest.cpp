/*
 * Runs short command scripts against real views in a phone window and checks the end status, the
 * message and what the views did. The fixture's run() starts a runner and steps virtual time until
 * its completion callback fires, so waits of seconds cost no real time. Across the cases, status 0
 * is a finished script, 1 an expectation not met in time, and 2 a command that cannot be carried
 * out. Views are shared with the window, so tests detach handlers and delegates that refer to
 * their own locals before returning.
 */
#include "ScriptRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "quote/ZELManager.h"
#include "quote/ZELRequestsInfo.h"
#include "support/PhoneWindow.h"
#include "support/TestHome.h"
#include "ui/AlertView.h"
#include "ui/Animation.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/PickerView.h"
#include "ui/ScrollView.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

namespace {

// Status -1 means that the script never reported an end, which matches none of the statuses the
// tests expect.
struct Outcome {
    int status = -1;
    std::string message;
};

// Runs a script on the virtual clock until it ends (or a minute passes).
class ScriptRunnerTest : public ::testing::Test {
protected:
    testsupport::PhoneWindow phone;
    ui::Window& window() { return *phone.window; }

    // Each call makes a fresh runner, so nothing carries over from an earlier script, while the
    // window and its views stay. The limit is 1200 steps of 0.05, 60 virtual seconds.
    Outcome run(std::vector<std::string> lines) {
        Outcome out;
        bool done = false;
        ScriptRunner runner(std::move(lines), [&](int status, const std::string& message) {
            out = {status, message};
            done = true;
        });
        runner.start();
        for (int i = 0; i < 1200 && !done; ++i)
            phone.advance(0.05);
        return out;
    }

    // The handler keeps the presses pointer, so the counter must outlive the button's last press.
    // It is registered under the fixture, which is why tests end with removeTarget(this).
    std::shared_ptr<ui::Button> button(const std::string& title, gfx::Rect frame, int* presses) {
        auto b = ui::View::create<ui::Button>(frame);
        b->setTitle(title, ui::ControlState::Normal);
        b->addTarget(this, [presses](ui::Control*) { ++*presses; }, ui::ControlEvents::TouchUpInside);
        window().addSubview(b);
        return b;
    }
};

// Logs the start and end of each drag on the run loop's clock, so that ended[i] - began[i] is how
// long the finger stayed down.
struct ScrollLog : ui::ScrollViewDelegate {
    std::vector<double> began, ended;
    void scrollViewWillBeginDragging(ui::ScrollView&) override {
        began.push_back(foundation::RunLoop::main().now());
    }
    void scrollViewDidEndDragging(ui::ScrollView&, bool) override {
        ended.push_back(foundation::RunLoop::main().now());
    }
};

// A page of eight rows, "第1行" to "第8行", that remembers the row tapped.
class RowsPage : public ui::ViewController, ui::TableViewDataSource, ui::TableViewDelegate {
public:
    int selected = -1;
    // The table is shared and may outlive the page, so its links back to the page are cut.
    ~RowsPage() override {
        if (table_) {
            table_->setDataSource(nullptr);
            table_->setDelegate(nullptr);
        }
    }
    void loadView() override {
        ui::ViewController::loadView();
        table_ = ui::View::create<ui::TableView>(view()->bounds());
        table_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
        table_->setDataSource(this);
        table_->setDelegate(this);
        view()->addSubview(table_);
    }
    int numberOfRowsInSection(ui::TableView&, int) override { return 8; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, ui::IndexPath path) override {
        auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
        // Texts count from 1 and rows from 0: the row reading "第3行" reports 2 when selected.
        cell->textLabel().setText("第" + std::to_string(path.row + 1) + "行");
        return cell;
    }
    void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath path) override { selected = path.row; }

private:
    std::shared_ptr<ui::TableView> table_;
};

} // namespace

TEST_F(ScriptRunnerTest, TapRightAfterAPushHitsThePushedPageWithoutAShotBetween) {
    // Nothing paints between the commands (no window host, no shot): the
    // runner itself lays the pushed page and its rows out before looking.
    auto root = std::make_shared<ui::ViewController>();
    auto nav = std::make_shared<ui::NavigationController>(root);
    window().setRootViewController(nav);
    auto page = std::make_shared<RowsPage>();
    auto push = ui::View::create<ui::Button>(gfx::Rect{20, 100, 120, 40});
    push->setTitle("推入", ui::ControlState::Normal);
    push->addTarget(this, [&](ui::Control*) { nav->pushViewController(page, true); },
                    ui::ControlEvents::TouchUpInside);
    root->view()->addSubview(push);
    // The second tap directly follows the one that pushes, so it succeeds only if the new page can
    // already be searched and hit.
    const Outcome out = run({"tap 推入", "tap 第3行", "expect 第8行"});
    EXPECT_EQ(out.status, 0) << out.message;
    EXPECT_EQ(page->selected, 2);
    // The handler refers to nav and page, locals of this test, so it is removed before they go.
    push->removeTarget(this);
    window().setRootViewController(nullptr);
}

// idle lets the screen come to rest (a page pushed with a slide) before
// what follows, a shot, looks at it; it takes no argument.
TEST_F(ScriptRunnerTest, IdleWaitsForTheScreenToStandStill) {
    // A setting shared by all animations: it is on here so that the slide takes time, and is
    // switched off again below for the tests that follow.
    ui::Animation::setDrawsMotion(true);
    auto root = std::make_shared<ui::ViewController>();
    auto nav = std::make_shared<ui::NavigationController>(root);
    window().setRootViewController(nav);
    auto push = ui::View::create<ui::Button>(gfx::Rect{20, 100, 120, 40});
    push->setTitle("推入", ui::ControlState::Normal);
    push->addTarget(this, [&](ui::Control*) { nav->pushViewController(std::make_shared<RowsPage>(), true); },
                    ui::ControlEvents::TouchUpInside);
    root->view()->addSubview(push);
    int status = -1;
    std::size_t movingAtEnd = 0;
    // The runner is driven directly because the number of moving animations has to be read at the
    // moment the script ends; run() would return only after the clock step had finished.
    ScriptRunner runner({"tap 推入", "idle"}, [&](int s, const std::string&) {
        status = s;
        movingAtEnd = ui::Animation::movingCount();
    });
    runner.start();
    // At most 200 steps of 0.05, 10 virtual seconds; a script still running then leaves status at
    // -1.
    for (int i = 0; i < 200 && status < 0; ++i)
        phone.advance(0.05);
    ui::Animation::setDrawsMotion(false);
    EXPECT_EQ(status, 0);
    // Root and pushed page: this shows that idle had a real push to wait for.
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(movingAtEnd, 0u);
    EXPECT_NE(run({"idle now"}).status, 0);
    push->removeTarget(this);
    window().setRootViewController(nullptr);
}

// idle waits while a request the client sent is unanswered (here: until its
// page withdraws it, after three seconds).
TEST_F(ScriptRunnerTest, IdleWaitsForARequestTheClientSent) {
    auto& manager = ZELManager::sharedZELManager();
    // The manager is shared by the whole process, so it is reset at both ends to keep requests
    // from leaking between tests.
    manager.resetForTesting();
    // A sender that does nothing leaves the request unanswered for good.
    manager.setSender([](ZELRequestObserver&, const std::string&, std::uint32_t) {});
    manager.setBconnected(true);
    ZELQuoteObserver page;
    manager.SendRequest(ZELRequest_News_Favorited::requestWithObserver(&page));
    // With an empty queue idle would have nothing to wait for, and the test would prove nothing.
    ASSERT_EQ(manager.requestQueue().size(), 1u);
    auto& loop = foundation::RunLoop::main();
    const double start = loop.now();
    // Withdrawing the observer is the only thing that ends the wait, so idle must not finish
    // before the third second.
    loop.schedule(3, [&] { manager.removeObserver(&page); });
    const Outcome out = run({"idle"});
    EXPECT_EQ(out.status, 0) << out.message;
    EXPECT_GE(loop.now() - start, 3);
    manager.resetForTesting();
}

TEST_F(ScriptRunnerTest, ExpectFailsTheRunWhenTheTextIsNotOnScreenInTime) {
    auto label = ui::View::create<ui::Label>(gfx::Rect{10, 10, 200, 30});
    window().addSubview(label);
    // Holds the right text in the wrong place, so that expect is shown to need visibility and not
    // just a matching view.
    auto below = ui::View::create<ui::Label>(gfx::Rect{10, 700, 200, 30}); // off screen
    below->setText("下方");
    window().addSubview(below);
    // Three seconds is inside the five that expect waits, so the text arrives while the command is
    // still looking.
    foundation::RunLoop::main().schedule(3, [&] { label->setText("已成交"); });
    EXPECT_EQ(run({"expect 已成交"}).status, 0) << "within the few seconds it waits";
    // An unmet expectation ends with 1, a line without its text with 2.
    struct Case {
        const char* line;
        int status;
        const char* says;
    } cases[] = {
        {"expect 已撤单", 1, "expected \"已撤单\" on screen within 5 seconds"},
        {"expect 下方", 1, "expected \"下方\" on screen"},
        {"expect", 2, "expect needs a text"},
    };
    for (const auto& c : cases) {
        const double started = foundation::RunLoop::main().now();
        const Outcome out = run({c.line});
        EXPECT_EQ(out.status, c.status) << c.line;
        EXPECT_NE(out.message.find(c.says), std::string::npos) << out.message;
        // Only an unmet expectation has to use up the whole wait. The tolerance of 0.2 is four
        // clock steps.
        if (c.status == 1) {
            EXPECT_NEAR(foundation::RunLoop::main().now() - started, ScriptRunner::kExpectSeconds, 0.2);
        }
    }
}

TEST_F(ScriptRunnerTest, TapPressesTheViewAFingerReachesInTheFrontmostLayer) {
    // Both screen buttons add to this one counter, so it also shows when neither was pressed.
    int screen = 0;
    auto ok = button("确定", {20, 100, 100, 40}, &screen);
    EXPECT_EQ(run({"tap 确定"}).status, 0);
    EXPECT_EQ(screen, 1);
    // A two-line title is written with "\n".
    auto twoLines = button("委托\n买入", {20, 200, 100, 40}, &screen);
    // The doubled backslash puts a backslash and the letter n into the script line; the runner
    // turns them into the title's line break.
    EXPECT_EQ(run({"tap 委托\\n买入"}).status, 0);
    EXPECT_EQ(screen, 2);
    twoLines->removeTarget(this);
    // An alert over the screen shows the same word: the alert's button is
    // the one pressed.
    auto alert = ui::View::create<ui::AlertView>("提示", "", nullptr, std::string("确定"));
    alert->show();
    EXPECT_EQ(run({"tap 确定"}).status, 0);
    // The count stays at 2 and the alert is gone, so the press went to the alert's button and not
    // to the one beneath it.
    EXPECT_EQ(screen, 2);
    EXPECT_FALSE(alert->isVisible());
    ok->removeTarget(this);
}

TEST_F(ScriptRunnerTest, TapFailsClearlyForTextsAFingerCannotTap) {
    int presses = 0;
    // The message lists centres: x 20 + 100 / 2 = 70 and y 60 + 40 / 2 = 80 here, and x 160 + 50 =
    // 210 for the second button.
    auto a = button("同名", {20, 60, 100, 40}, &presses);
    auto b = button("同名", {160, 60, 100, 40}, &presses);
    auto low = button("下面", {20, 600, 100, 40}, &presses); // below the screen
    auto clip = ui::View::create<ui::View>(gfx::Rect{0, 200, 320, 40});
    clip->setClipsToBounds(true);
    window().addSubview(clip);
    // The frame is relative to clip, so it spans 250 to 290 in the window while clip ends at 240:
    // within the window, yet nothing of it shows.
    auto hidden = ui::View::create<ui::Button>(gfx::Rect{0, 50, 100, 40}); // clipped away
    hidden->setTitle("滚走", ui::ControlState::Normal);
    clip->addSubview(hidden);
    auto under = button("盖住", {20, 300, 100, 40}, &presses);
    // Added after the button and spanning 280 to 380, it hides the whole button at 300 to 340.
    auto cover = ui::View::create<ui::View>(gfx::Rect{0, 280, 320, 100});
    window().addSubview(cover);
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"同名", "2 views show \"同名\", at (70, 80) (210, 80)"},
        {"下面", "\"下面\" is off screen"},
        {"滚走", "\"滚走\" is off screen"},
        {"盖住", "\"盖住\" is covered by View"},
        {"没有", "no view shows \"没有\""},
    };
    for (const auto& c : cases) {
        const Outcome out = run({"# a comment", std::string("tap ") + c.text});
        EXPECT_EQ(out.status, 2) << c.text;
        EXPECT_NE(out.message.find("line 2 (tap "), std::string::npos) << out.message;
        EXPECT_NE(out.message.find(c.says), std::string::npos) << out.message;
    }
    // A refused tap must not press anything, not even one of the two views with the same title.
    EXPECT_EQ(presses, 0);
    for (auto* v : {a.get(), b.get(), low.get(), under.get()})
        v->removeTarget(this);
}

TEST_F(ScriptRunnerTest, DragsScrollOverTheirTimeAndHoldKeepsTheFingerDown) {
    auto scroll = ui::View::create<ui::ScrollView>(gfx::Rect{0, 0, 320, 480});
    // Larger than the frame both ways, so that the vertical drags and the sideways swipe have room
    // to scroll.
    scroll->setContentSize({640, 2000});
    ScrollLog log;
    scroll->setDelegate(&log);
    window().addSubview(scroll);
    // The numbers are start x and y, end x and y, then seconds. The finger goes up 200 points, so
    // the offset grows from 0 to 200.
    EXPECT_EQ(run({"drag 160 400 160 200 0.5"}).status, 0);
    EXPECT_EQ(scroll->contentOffset(), gfx::Point(0, 200));
    ASSERT_EQ(log.ended.size(), 1u);
    EXPECT_NEAR(log.ended[0] - log.began[0], 0.5, 0.05);
    // Pulled and held: the finger stays down for the hold.
    EXPECT_EQ(run({"drag 160 100 160 200 0.2", "hold 3"}).status, 0);
    ASSERT_EQ(log.ended.size(), 2u);
    EXPECT_NEAR(log.ended[1] - log.began[1], 3.2, 0.05);
    EXPECT_EQ(scroll->contentOffset(), gfx::Point(0, 100));
    // A swipe goes 150 points the way it says.
    EXPECT_EQ(run({"swipe left", "wait 1"}).status, 0);
    // A lower bound, since the content may glide on after the finger lifts.
    EXPECT_GE(scroll->contentOffset().x, 150);
    // The earlier drags belonged to other runners, so in this script hold has no drag to extend.
    const Outcome bad = run({"hold 1"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.message.find("follows a drag"), std::string::npos) << bad.message;
    EXPECT_EQ(run({"drag 1 2 3"}).status, 2);
    // The log is a local of this test, while the window still holds the scroll view.
    scroll->setDelegate(nullptr);
}

TEST_F(ScriptRunnerTest, ShotMakesItsFolderAndWaitWaitsForAText) {
    testsupport::TemporaryFolder folder;
    // Neither "deep" nor "er" exists yet, so the shot succeeds only if the missing levels are
    // created.
    const auto path = std::filesystem::path(folder.string()) / "deep" / "er" / "shot.png";
    auto label = ui::View::create<ui::Label>(gfx::Rect{10, 10, 200, 30});
    window().addSubview(label);
    foundation::RunLoop::main().schedule(2, [&] { label->setText("已到"); });
    // Given a text instead of a number, wait ends when the text shows, here after two seconds; the
    // shot and the dump follow it.
    EXPECT_EQ(run({"wait 已到", "shot " + path.string(), "dump " + (path.parent_path() / "t.txt").string()}).status,
              0);
    // file_size throws when the file is missing, and the bound rules out an empty one.
    EXPECT_GT(std::filesystem::file_size(path), 100u);
    EXPECT_TRUE(std::filesystem::exists(path.parent_path() / "t.txt"));
}

TEST_F(ScriptRunnerTest, PickTurnsAPickersWheelToTheRowWithTheText) {
    // One wheel of ten rows, "站点1" to "站点10", which logs the rows reported as chosen.
    struct Sites : ui::PickerViewDataSource, ui::PickerViewDelegate {
        std::vector<int> chosen;
        int numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
        int numberOfRowsInComponent(ui::PickerView&, int) override { return 10; }
        std::optional<std::string> titleForRow(ui::PickerView&, int row, int) override {
            return "站点" + std::to_string(row + 1);
        }
        void didSelectRow(ui::PickerView&, int row, int) override { chosen.push_back(row); }
    } sites;
    auto picker = ui::View::create<ui::PickerView>(gfx::Rect{0, 264, 320, 216});
    picker->setDataSource(&sites);
    picker->setDelegate(&sites);
    window().addSubview(picker);
    // Starting on row 1 makes the picks below turn the wheel both ways: forward to row 6, then
    // back to row 0.
    picker->selectRow(1, 0, false);
    EXPECT_EQ(run({"pick 站点7"}).status, 0);
    EXPECT_EQ(picker->selectedRowInComponent(0), 6);
    EXPECT_FALSE(sites.chosen.empty());
    EXPECT_EQ(run({"pick 站点1"}).status, 0);
    // "站点1" is also the beginning of "站点10" in row 9, and the wheel must stop at row 0.
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    EXPECT_EQ(run({"pick 站点99"}).status, 2);
    // The picker stays in the window, while sites ends with this test.
    picker->setDataSource(nullptr);
    picker->setDelegate(nullptr);
}
