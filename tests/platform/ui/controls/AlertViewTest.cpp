/*
 * Drives alerts and action sheets through a test window and checks button order, the sequence of
 * delegate calls, where the box lands, how it gives way to the keyboard and how a held button
 * looks. Most tests follow one path: build the panel, show it, lay it out or resize it, tap or
 * dismiss, then compare the recorded calls or the frame. The expected frames assume a window of
 * 320 by 480 points. The keyboard and the main run loop are shared by the whole process, so a test
 * that raises the keyboard also has to give up first responder before it ends.
 */
#include "ui/AlertView.h"

#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "gfx/Surface.h"
#include "support/MeanBrightness.h"
#include "ui/ActionSheet.h"
#include "ui/Button.h"
#include "ui/KeyboardView.h"
#include "ui/Label.h"
#include "ui/Renderer.h"
#include "ui/TestDriver.h"
#include "ui/TextField.h"

using namespace ui;

namespace {

// Writes the callbacks of both panel kinds into one list of strings, so a single comparison checks
// their order as well as their arguments. The sheet's entries carry the prefix "sheet"; its
// will-dismiss callback is not overridden, so a sheet leaves no "will" entry.
struct Recorder : AlertViewDelegate, ActionSheetDelegate {
    std::vector<std::string> calls;
    std::function<void(AlertView&, int)> onClick;
    void clickedButtonAtIndex(AlertView& a, int i) override {
        calls.push_back("click " + std::to_string(a.tag()) + ":" + std::to_string(i));
        // Runs after the click is logged, so whatever the hook sets off, such as a dismissal,
        // lands behind the click in the list.
        if (onClick) onClick(a, i);
    }
    void willDismissWithButtonIndex(AlertView& a, int i) override {
        calls.push_back("will " + std::to_string(i));
    }
    void didDismissWithButtonIndex(AlertView& a, int i) override {
        calls.push_back("did " + std::to_string(i));
    }
    void clickedButtonAtIndex(ActionSheet&, int i) override { calls.push_back("sheet " + std::to_string(i)); }
    void didDismissWithButtonIndex(ActionSheet&, int i) override {
        calls.push_back("sheet did " + std::to_string(i));
    }
};

} // namespace

// The cancel title takes index 0 and the other titles follow from 1, so "返回" is button 1. The tag
// shows up in the click entry, which lets one delegate tell several alerts apart.
TEST(AlertViewTest, ButtonsKeepTheirOrderAndTheDelegateHearsIndexAndTag) {
    uitest::TestWindow window;
    Recorder r;
    auto alert = View::create<AlertView>("温馨提示", "确认要退出交易吗？", &r, "确认",
                                         std::vector<std::string>{"返回"});
    alert->setTag(1002);
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"确认", "返回"}));
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    EXPECT_EQ(alert->firstOtherButtonIndex(), 1);
    ASSERT_TRUE(alert->show());
    ASSERT_EQ(window->topModal(), alert.get());
    EXPECT_EQ(window->topModal()->message(), "确认要退出交易吗？");
    // With two buttons, index 2 is past the end: the tap is refused and leaves the alert up. The
    // exact list compared below also proves that it told the delegate nothing.
    EXPECT_FALSE(alert->tapButton(2));
    EXPECT_TRUE(alert->tapButton(1));
    EXPECT_EQ(r.calls, (std::vector<std::string>{"click 1002:1", "will 1", "did 1"}));
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(window->topModal(), nullptr);
}

TEST(AlertViewTest, ATouchOnAButtonGoesThroughTheWindow) {
    uitest::TestWindow window;
    Recorder r;
    auto alert = View::create<AlertView>("错误提示", "", &r, "关闭");
    alert->show();
    Button* b = alert->buttonAtIndex(0);
    ASSERT_NE(b, nullptr);
    // The button's rectangle is read only after layout, since the tap goes to the point where the
    // button really stands.
    window->layoutIfNeeded();
    // A null target converts to window coordinates, which is what the tap takes.
    const gfx::Rect f = b->convertRectTo(b->bounds(), nullptr);
    uitest::tap(*window.window, f.center());
    EXPECT_EQ(r.calls, (std::vector<std::string>{"click 0:0", "will 0", "did 0"}));
}

// A dismissal from code reports will and did but no click, and passes the index on as given,
// without checking it against the buttons. A second dismissal of an alert that is already gone
// adds no entries.
TEST(AlertViewTest, ProgrammaticDismissTellsOnlyTheDismissalEvenForAMissingIndex) {
    uitest::TestWindow window;
    Recorder r;
    auto alert = View::create<AlertView>("标题", "", &r, "");
    alert->show();
    alert->dismissWithClickedButtonIndex(1, true); // as if button 1 of a one-button alert
    EXPECT_EQ(r.calls, (std::vector<std::string>{"will 1", "did 1"}));
    alert->dismissWithClickedButtonIndex(1, true); // not shown: nothing
    EXPECT_EQ(r.calls.size(), 2u);
}

TEST(AlertViewTest, ADelegateThatDismissesOrDropsTheAlertInItsCallbackIsSafe) {
    uitest::TestWindow window;
    Recorder r;
    std::weak_ptr<AlertView> weak;
    {
        auto alert = View::create<AlertView>("t", "m", &r, "a", std::vector<std::string>{"b"});
        weak = alert;
        alert->show();
    }
    // The delegate dismisses the alert while its tap is still being handled. The log must still
    // hold one "will" and one "did": the tap's own dismissal, coming after the callback, finds the
    // alert already dismissed and must not report again.
    r.onClick = [](AlertView& a, int i) { a.dismissWithClickedButtonIndex(i, false); };
    // The block above dropped the test's only owning pointer, so an alert still alive here is held
    // by having been shown.
    ASSERT_FALSE(weak.expired());
    EXPECT_TRUE(weak.lock()->tapButton(0));
    EXPECT_EQ(r.calls, (std::vector<std::string>{"click 0:0", "will 0", "did 0"}));
    // The last reference may be let go on a later turn of the run loop rather than inside the tap,
    // so the loop is polled once before the check.
    foundation::RunLoop::main().poll();
    EXPECT_TRUE(weak.expired()); // the window let go of it
}

TEST(AlertViewTest, ModalsStackAndTheTopOneIsTheLastShown) {
    uitest::TestWindow window;
    auto first = View::create<AlertView>("one", "", nullptr, "OK");
    auto second = View::create<AlertView>("two", "", nullptr, "OK");
    first->show();
    second->show();
    ASSERT_EQ(window->modals().size(), 2u);
    EXPECT_EQ(window->topModal(), second.get());
    second->tapButton(0);
    EXPECT_EQ(window->topModal(), first.get());
}

TEST(AlertViewTest, HostedContentSetsTheBoundsAroundTheCentre) {
    uitest::TestWindow window;
    auto alert = View::create<AlertView>("标题", "", nullptr, "");
    auto content = View::create<View>(gfx::Rect{0, 0, 280, 300});
    alert->addSubview(content);
    alert->show();
    alert->setBounds(content->bounds());
    // Setting the bounds keeps the centre, (160, 240) in this window. A box of 280 by 300
    // therefore starts at x = 160 - 140 = 20 and y = 240 - 150 = 90.
    EXPECT_EQ(alert->frame(), (gfx::Rect{20, 90, 280, 300}));
    // The content lies above the alert's own views.
    EXPECT_EQ(alert->subviews().back().get(), content.get());
}

TEST(AlertViewTest, TradeStyleFirstButtonAndLeftMessageAreReachable) {
    uitest::TestWindow window;
    auto alert = View::create<AlertView>("委托确认提示", "买入 600000", nullptr, "买入",
                                         std::vector<std::string>{"取消"});
    Button* confirm = alert->buttonAtIndex(0);
    ASSERT_NE(confirm, nullptr);
    confirm->setBackgroundColor(gfx::Color::rgb255(157, 7, 18));
    confirm->layer().setCornerRadius(5);
    confirm->layer().setBorderWidth(1);
    alert->show();
    alert->messageLabel().setTextAlignment(TextAlignment::Left);
    // The buttons are 0 and 1; an index past them gives null, so callers have to check before
    // styling one.
    EXPECT_EQ(alert->buttonAtIndex(2), nullptr);
    EXPECT_EQ(alert->messageLabel().text(), "买入 600000");
}

// The two alerts differ only in the indent, and neither is shown: each gets the height it asks for
// at the fixed width and is laid out by hand.
TEST(AlertViewTest, IndentedMessageWrapsInsideTheBoxAndTheBoxGrows) {
    uitest::TestWindow window;
    const std::string longLine = "合同编号:L00001\n提前终止该笔澄利通业务,将按照提前购回年收益率计算,是否确认?";
    auto plain = View::create<AlertView>("交易确认提示", longLine, nullptr, "确认", std::vector<std::string>{"取消"});
    auto indented =
        View::create<AlertView>("交易确认提示", longLine, nullptr, "确认", std::vector<std::string>{"取消"});
    indented->setMessageIndent(30);
    for (auto* alert : {plain.get(), indented.get()}) {
        alert->setFrame({0, 0, AlertView::kWidth, alert->sizeThatFits({}).height});
        alert->layoutIfNeeded();
        const gfx::Rect text = alert->messageLabel().frame();
        EXPECT_LE(text.maxX(), alert->bounds().width() - 12) << "the message stays inside the box";
        // The label must be at least as high as its text needs at the width it was given, or the
        // last lines would be cut off.
        EXPECT_GE(text.height(), alert->messageLabel().sizeThatFits({text.width(), 0}).height);
    }
    // The indent moves the left edge by its full 30 points while the right edge keeps its limit,
    // so the text has less width to wrap in. That can add lines but need not, hence "at least as
    // high" in the next check.
    EXPECT_EQ(indented->messageLabel().frame().x(), plain->messageLabel().frame().x() + 30);
    EXPECT_GE(indented->sizeThatFits({}).height, plain->sizeThatFits({}).height);
}

TEST(ActionSheetTest, DestructiveFirstCancelLastAndHostedPanelKeepsTheBottomEdge) {
    uitest::TestWindow window;
    Recorder r;
    // The cancel title comes before the destructive one in the arguments, yet the destructive
    // button is placed first and cancel last. Both are "OK" here, so only the indexes can tell
    // them apart.
    auto sheet = View::create<ActionSheet>("标题", &r, "OK", "OK", std::vector<std::string>{"确认"});
    EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string>{"OK", "确认", "OK"}));
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->cancelButtonIndex(), 2);
    auto panel = View::create<View>(gfx::Rect{0, 0, 320, 260});
    sheet->addSubview(panel);
    ASSERT_TRUE(sheet->showInView(*window.window));
    sheet->setBounds(panel->bounds());
    // Where an alert keeps its centre, a sheet keeps its bottom edge: a height of 260 in a window
    // of 480 puts its top at 220.
    EXPECT_EQ(sheet->frame(), (gfx::Rect{0, 220, 320, 260}));
    EXPECT_EQ(window->topModal()->title(), "标题");
    sheet->dismissWithClickedButtonIndex(1, true);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"sheet did 1"}));
    EXPECT_FALSE(sheet->isVisible());
}

// The page ends at 20 + 411 = 431. A sheet placed at the bottom of the page would start at 171;
// the expected 220 shows that it is measured from the window's bottom, over the bar. The second
// pass repeats this with the page reaching down to 480.
TEST(ActionSheetTest, ASheetShownInAViewAboveATabBarStillRisesFromTheScreensBottom) {
    uitest::TestWindow window;
    auto page = View::create<View>(gfx::Rect{0, 20, 320, 411}); // above a 49-point bar
    window->addSubview(page);
    for (int i = 0; i < 2; ++i) {
        auto sheet = View::create<ActionSheet>();
        sheet->addSubview(View::create<View>(gfx::Rect{0, 0, 320, 260}));
        ASSERT_TRUE(sheet->showInView(*page));
        sheet->setBounds({0, 0, 320, 260});
        EXPECT_EQ(sheet->frame(), (gfx::Rect{0, 220, 320, 260}));
        sheet->dismissWithClickedButtonIndex(0, false);
        page->setFrame({0, 20, 320, 460}); // laid out again: the sheet does not move
    }
}

TEST(ActionSheetTest, AddedButtonsGoBeforeCancel) {
    uitest::TestWindow window;
    Recorder r;
    auto sheet = View::create<ActionSheet>("", &r, "取消", std::nullopt);
    // The new button takes index 0, where cancel stood, and cancel moves on to 1. An index read
    // before adding a button is therefore out of date.
    EXPECT_EQ(sheet->addButtonWithTitle("拨打"), 0);
    EXPECT_EQ(sheet->cancelButtonIndex(), 1);
    EXPECT_FALSE(sheet->showInView(*View::create<View>())); // in no window
    sheet->showInView(*window.window);
    sheet->tapButton(0);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"sheet 0", "sheet did 0"}));
}

namespace {

// An alert that asks for a code: a title with room under it, a label and a
// number-pad field in that room, "取消" and "确定".
std::shared_ptr<AlertView> codeAlert(AlertViewDelegate* delegate, std::shared_ptr<TextField>& field) {
    auto alert = View::create<AlertView>("请输入邀请码\n\n\n\n", "", delegate, std::string("取消"),
                                         std::vector<std::string>{"确定"});
    auto label = View::create<Label>(gfx::Rect{15, 50, 60, 30});
    label->setText("邀请码:");
    alert->addSubview(label);
    field = View::create<TextField>(gfx::Rect{70, 46, 200, 40});
    field->setKeyboardType(KeyboardType::NumberPad);
    // The field has to sit inside the alert: an alert without one stays in the middle when the
    // keyboard comes up.
    alert->addSubview(field);
    return alert;
}

} // namespace

// The number pad covered the buttons of an alert that asked for a code, and
// a number pad has no return key: the customer could not get out of it.
TEST(AlertViewTest, AnAlertWithAFieldStandsAboveTheKeyboardAndBothButtonsAct) {
    struct Case {
        const char* button;
        int index;
        // A field of the page already holds the keyboard when the alert comes.
        bool keyboardAlreadyUp;
    };
    for (const Case c : {Case{"取消", 0, false}, Case{"确定", 1, false}, Case{"取消", 0, true}}) {
        SCOPED_TRACE(c.button + std::string(c.keyboardAlreadyUp ? ", keyboard already up" : ""));
        uitest::TestWindow window;
        Keyboard::shared().setDrawsKeyboard(true);
        TestDriver driver(window.window.get());
        auto page = View::create<TextField>(gfx::Rect{10, 30, 200, 31});
        page->setKeyboardType(KeyboardType::NumberPad);
        window->addSubview(page);
        // In the third case the page's field takes the keyboard before the alert is shown, so the
        // alert has to find room with the keys already there instead of reacting to their rise.
        if (c.keyboardAlreadyUp) {
            ASSERT_TRUE(page->becomeFirstResponder());
        }
        Recorder r;
        std::shared_ptr<TextField> field;
        auto alert = codeAlert(&r, field);
        ASSERT_TRUE(alert->show());
        ASSERT_TRUE(field->becomeFirstResponder());
        KeyboardView* keys = Keyboard::shared().view();
        ASSERT_NE(keys, nullptr);
        EXPECT_EQ(keys->keyboardLayout(), KeyboardView::Layout::NumberPad);
        window->layoutIfNeeded();
        EXPECT_LE(alert->frame().maxY(), keys->frame().minY()) << "the whole alert is above the keys";
        EXPECT_GE(alert->frame().minY(), 0);
        driver.type("123");
        ASSERT_TRUE(driver.tap(alert->buttonAtIndex(c.index))) << "the keyboard takes the touch";
        EXPECT_EQ(r.calls, (std::vector<std::string>{"click 0:" + std::to_string(c.index),
                                                     "will " + std::to_string(c.index),
                                                     "did " + std::to_string(c.index)}));
        EXPECT_EQ(field->text(), "123");
        // The keyboard outlives this pass's window, and the next case may expect it to be down at
        // the start.
        field->resignFirstResponder();
    }
}

TEST(AlertViewTest, TheAlertGoesBackToTheMiddleWhenTheKeyboardHides) {
    uitest::TestWindow window;
    std::shared_ptr<TextField> field;
    auto alert = codeAlert(nullptr, field);
    ASSERT_TRUE(alert->show());
    const gfx::Rect middle = alert->frame();
    EXPECT_EQ(middle.midY(), 240);
    ASSERT_TRUE(field->becomeFirstResponder()); // not drawn, the keyboard still takes its room
    EXPECT_LE(alert->frame().maxY(), 480 - Keyboard::kHeight);
    // Resized while up (content hosted in it): still above the keys.
    alert->setBounds({0, 0, AlertView::kWidth, middle.height() + 40});
    EXPECT_LE(alert->frame().maxY(), 480 - Keyboard::kHeight);
    // The old height has to be back before the keyboard hides, or the frame could not equal the
    // one noted at the start.
    alert->setBounds({0, 0, AlertView::kWidth, middle.height()});
    field->resignFirstResponder();
    EXPECT_EQ(alert->frame(), middle);
    // An alert without a field stays in the middle whatever the keyboard does.
    auto page = View::create<TextField>(gfx::Rect{10, 30, 200, 31});
    window->addSubview(page);
    auto plain = View::create<AlertView>("提示", "确认?", nullptr, "确定");
    ASSERT_TRUE(plain->show());
    const gfx::Rect plainMiddle = plain->frame();
    ASSERT_TRUE(page->becomeFirstResponder());
    EXPECT_EQ(plain->frame(), plainMiddle);
    page->resignFirstResponder();
    // Dismissed, it no longer follows the keyboard.
    plain->dismissWithClickedButtonIndex(0, false);
    alert->dismissWithClickedButtonIndex(0, false);
    // Both alerts are dismissed but still owned by this test, so an alert that went on listening
    // to the keyboard would move here.
    ASSERT_TRUE(page->becomeFirstResponder());
    EXPECT_EQ(alert->frame(), middle);
    page->resignFirstResponder();
}

// A finger held on an alert's "确认" drew the same frame as no finger.
TEST(AlertViewTest, PanelButtonsShowThatTheyAreHeld) {
    struct Case {
        const char* what;
        std::function<std::shared_ptr<ModalButtonPanel>(Window&)> show;
    };
    const Case cases[] = {
        {"alert",
         [](Window&) {
             auto a = View::create<AlertView>("温馨提示", "确认要退出交易吗？", nullptr, "确认",
                                              std::vector<std::string>{"取消"});
             a->show();
             return std::static_pointer_cast<ModalButtonPanel>(a);
         }},
        {"action sheet",
         [](Window& w) {
             // No destructive title is given, so "拨打" is button 0 and cancel comes after it; the
             // button held below is an ordinary one.
             auto s = View::create<ActionSheet>("", nullptr, "取消", std::nullopt,
                                                std::vector<std::string>{"拨打"});
             s->showInView(w);
             return std::static_pointer_cast<ModalButtonPanel>(s);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uitest::TestWindow window;
        auto panel = c.show(*window.window);
        Button* button = panel->buttonAtIndex(0);
        ASSERT_NE(button, nullptr);
        Renderer renderer(*window.window);
        renderer.render();
        const gfx::Rect area = button->convertRectTo(button->bounds(), nullptr);
        // Beside the title, inside the rounded corners.
        const auto brightness = [&] {
            return testsupport::meanBrightness(renderer,
                                               {area.minX() + 8, area.minY() + 6, 16, area.height() - 12});
        };
        // Taken with no finger down, as the level that the held and the slid-off states are
        // measured against.
        const double released = brightness();
        uitest::Finger finger(*window.window, area.center());
        ASSERT_TRUE(button->isHighlighted());
        EXPECT_LT(brightness(), released - 0.1) << "held, the button darkens";
        // The finger is still down here, so the button has to lose its pressed look from the slide
        // alone, before any lift.
        finger.moveTo({area.center().x, area.minY() - 100}); // well off the button: no longer pressed
        // Compared exactly, not within a margin: the sampled patch must come back to the very
        // brightness it had before the touch.
        EXPECT_EQ(brightness(), released);
        finger.lift();
    }
}
