/*
 * Drives the common page and screen bases through their alerts, list sheets, action sheet, waiting
 * indicator, notifications and styling helpers, and checks what the customer would see and what
 * comes back to the page. A page is put in a phone window, a helper opens a modal, and the
 * recorder inspects it and presses its buttons; the answer then returns through the alertView
 * override or the callback given with a list. The list and action sheet tests also check that the
 * page lets go of a sheet once it is closed.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/NotificationCenter.h"
#include "support/PhoneWindow.h"
#include "trade/framework/SMLoginViewController.h"
#include "trade/framework/SMTradeBaseView.h"
#include "trade/framework/TradeBaseController.h"
#include "trade/framework/UICustomKeyBoard.h"
#include "trade/support/FakeTradeNetwork.h"
#include "trade/support/TradeModalRecorder.h"
#include "ui/AlertMessageView.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace {

// Collects the answers instead of acting on them. The tag is read at the moment of the answer, so
// a tag set after the alert was shown is the one recorded.
class AnswerPage : public SMTradeBaseView {
public:
    using SMTradeBaseView::SMTradeBaseView;
    std::vector<std::pair<int, int>> answers; // tag, button
    int notified = 0;
    void alertView(ui::AlertView& alert, int buttonIndex) override { answers.emplace_back(alert.tag(), buttonIndex); }
};

// Each test gets a new page that is already in the window, which holds a second reference to it
// beside the fixture's own.
class SMTradeBaseViewTest : public ::testing::Test {
protected:
    testsupport::PhoneWindow phone;
    tradetest::TradeModalRecorder modals;
    std::shared_ptr<AnswerPage> page = std::make_shared<AnswerPage>(gfx::Rect{0, 46, 320, 370});
    void SetUp() override { phone.window->addSubview(page); }
    // Lays out first so that pending frame changes are in the picture. The PNG goes to the
    // temporary directory under a fixed name and replaces the one of an earlier run.
    std::string shot(const std::string& name) {
        phone.window->layoutIfNeeded();
        const auto path = (std::filesystem::temp_directory_path() / ("qv-" + name + ".png")).string();
        EXPECT_TRUE(phone.driver->renderPng(path));
        return path;
    }
};

} // namespace

TEST_F(SMTradeBaseViewTest, AlertTypesButtonsAndTags) {
    struct Case {
        std::function<void(SMTradeBaseView&)> show;
        std::vector<std::string> buttons;
    };
    // The third argument picks the overload of showAlertMsg: a float or an empty string ends with
    // the default 关闭, a non-empty string becomes the button's caption.
    const Case cases[] = {
        {[](auto& p) { p.showAlertWithButton("温馨提示", "m", 4); }, {"关闭"}},
        {[](auto& p) { p.showAlertWithButton("温馨提示", "m", 8); }, {"确定", "返回"}},
        {[](auto& p) { p.showAlertMsg("温馨提示", "m", 2.0f); }, {"关闭"}},
        {[](auto& p) { p.showAlertMsg("温馨提示", "m", std::string()); }, {"关闭"}},
        {[](auto& p) { p.showAlertMsg("温馨提示", "m", std::string("我知道了")); }, {"我知道了"}},
        {[](auto& p) { p.showConfirmAlert("买入确认", "m", "确认买入", gfx::Color::red()); }, {"确认买入", "取消"}},
        {[](auto& p) { p.showAlertWithList("选择", "m", {"一", "二", "三"}); }, {"一", "二", "三"}},
    };
    for (const Case& c : cases) {
        c.show(*page);
        ASSERT_NE(page->m_baseAlert(), nullptr);
        // The alert before this one was given tag 77, so a 0 here shows that a tag does not carry
        // over to the next alert.
        EXPECT_EQ(page->m_baseAlert()->tag(), 0);
        EXPECT_EQ(page->m_baseAlert()->delegate(), page.get());
        EXPECT_EQ(modals.last()->buttons(), c.buttons);
        page->m_baseAlert()->setTag(77);
        // Presses the last button, whose index is one less than the count: 0 for a single button,
        // 1 for type 8, 2 for the list of three.
        ASSERT_TRUE(modals.press(int(c.buttons.size()) - 1));
    }
    EXPECT_EQ(page->answers.size(), std::size(cases));
    EXPECT_EQ(page->answers[1], (std::pair<int, int>{77, 1})) << "type 8 answered with 返回";
}

TEST_F(SMTradeBaseViewTest, ConfirmationLooksTheWayTheFormsWant) {
    page->showConfirmAlert("买入确认", "股票代码：000001\n委托价格：10.50\n委托数量：100", "确认买入",
                           gfx::Color::rgb255(200, 30, 30));
    ui::AlertView* alert = page->m_baseAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->messageLabel().textAlignment(), ui::TextAlignment::Left);
    EXPECT_EQ(alert->messageLabel().frame().x(), 12 + 30);
    EXPECT_EQ(alert->buttonAtIndex(0)->backgroundColor(), gfx::Color::rgb255(200, 30, 30));
    EXPECT_EQ(alert->buttonAtIndex(0)->layer().cornerRadius(), 5);
    shot("trade-confirm");
    modals.press(0);
    // The confirmation was left with its initial tag 0 and answered with its first button, hence
    // the pair 0, 0.
    EXPECT_EQ(page->answers, (std::vector<std::pair<int, int>>{{0, 0}}));

    // A risk notice of one line wider than the box at any size: the smallest
    // size, its text scrolling between the title and the buttons.
    std::string notice;
    // Sentences are appended without a line break until the text holds at least 100000 bytes, so
    // its width can't be brought down by any font size.
    while (notice.size() < 100000)
        notice += "本基金为混合型基金，其预期风险和预期收益高于债券型基金和货币市场基金。";
    page->showConfirmAlert("风险提示", notice + "\n是否确认申购", "确定", gfx::Color::rgb255(200, 30, 30));
    alert = page->m_baseAlert();
    ASSERT_NE(alert, nullptr);
    const ui::AlertMessageView& text = alert->messageScrollView();
    EXPECT_FALSE(text.isHidden());
    EXPECT_EQ(text.font().size(), 12);
    const gfx::Rect box = alert->frame();
    // The window is 480 high. However long the text is, the box has to stay within it, or its
    // buttons could not be reached.
    EXPECT_TRUE(box.minY() >= 0 && box.maxY() <= 480) << "on screen";
    shot("trade-confirm-long-notice");
    modals.press(1);
}

TEST_F(SMTradeBaseViewTest, ListSheetsByTag) {
    std::vector<int> chosen;
    page->showListSheet(12, "选择股东账户", {"深A 0123456789", "沪A A123456789"},
                        [&](int row) { chosen.push_back(row); });
    ASSERT_NE(page->alertSheet(), nullptr);
    EXPECT_EQ(page->alertSheet()->tag(), 12);
    // The heading passed to showListSheet is not the modal's own title.
    EXPECT_EQ(modals.top()->title(), "标题");
    EXPECT_EQ(modals.top()->panel->bounds().size, (gfx::Size{280, 132}));
    shot("trade-list-sheet");
    ASSERT_TRUE(modals.choose(1));
    EXPECT_EQ(chosen, (std::vector<int>{1}));
    EXPECT_EQ(page->alertSheet(), nullptr);
    EXPECT_EQ(modals.top(), nullptr) << "the sheet is closed before the page acts";

    // A second sheet replaces the first as alertSheet; closing with the back
    // button reports nothing.
    page->showListSheet(10, "选择报价方式", {"限价委托"}, [&](int row) { chosen.push_back(row); });
    // The second callback adds 100, so the recorded number would tell which sheet had answered:
    // row 0 gives 0 from the first and 100 from this one. The list staying at 1 shows that neither
    // ran.
    page->showListSheet(13, "选择子菜单功能", {"一", "二"}, [&](int row) { chosen.push_back(row + 100); });
    EXPECT_EQ(page->alertSheet()->tag(), 13);
    ASSERT_TRUE(modals.closeList());
    EXPECT_EQ(chosen, (std::vector<int>{1}));
    page->dismissSheetView();
}

// The action sheet is reached through a static accessor, so it belongs to no single page. The
// keypad passed in is hosted as the same object, not as a copy.
TEST_F(SMTradeBaseViewTest, ActionSheetHostsAKeypad) {
    auto pad = std::make_shared<UICustomKeyBoard>(gfx::Rect{0, 0, 320, 225});
    pad->setBoardType(1);
    page->showActionSheet(pad);
    ASSERT_NE(SMTradeBaseView::sharedActionSheet(), nullptr);
    EXPECT_EQ(modals.top()->buttons(), (std::vector<std::string>{"OK", "确认", "OK"}));
    EXPECT_EQ(modals.top()->content<UICustomKeyBoard>(), pad.get());
    shot("trade-keypad-sheet");
    page->cancelActionSheet();
    EXPECT_EQ(modals.top(), nullptr);
    // A second cancel, with nothing open any more, has to pass quietly.
    page->cancelActionSheet();
}

// The page is never handed the login controller; it finds the living one by itself, and has to
// cope when there is none.
TEST_F(SMTradeBaseViewTest, WaitingIndicatorAndNotifications) {
    auto login = std::make_shared<SMLoginViewController>();
    page->showWaitingHUD();
    page->showWaitingHUD();
    page->hideWaitingHUD();
    // Two shows in a row count as one wait, so a single hide is enough to end it.
    EXPECT_EQ(login->waitTimes(), 1);
    login.reset();
    page->showWaitingHUD(); // no login: nothing

    auto& center = foundation::NotificationCenter::defaultCenter();
    // The observer captures a raw pointer to the page, so the registration must not outlive it.
    // Leaving the window ends it: the second post below finds no observer, although the fixture
    // still keeps the page alive.
    center.addObserver(page.get(), "TradeTestNote", nullptr, [p = page.get()](const auto&) { ++p->notified; });
    center.post("TradeTestNote");
    page->removeFromSuperview();
    center.post("TradeTestNote");
    EXPECT_EQ(page->notified, 1);
}

TEST_F(SMTradeBaseViewTest, APageGoneLeavesNoSheetBehind) {
    page->showListSheet(12, "选择股东账户", {"深A 0123456789"}, [](int) {});
    page->showAlertWithButton("温馨提示", "m", 4);
    page->removeFromSuperview();
    // With the window's reference gone, this drops the fixture's as well, and the page is
    // destroyed while both of its modals are still known to the recorder.
    page.reset();
    // The recorder lists modals in the order they were shown: the list sheet at 0, the alert at 1.
    ASSERT_EQ(modals.shown().size(), 2u);
    EXPECT_FALSE(modals.shown()[0].isShown()) << "the list sheet goes with its page";
    // The alert refers to its delegate by plain pointer, so the page has to clear it on its way
    // out; otherwise the press below would call into a destroyed object.
    EXPECT_EQ(dynamic_cast<ui::AlertView&>(*modals.shown()[1].panel).delegate(), nullptr);
    EXPECT_TRUE(modals.press(0)) << "the alert can still be closed";
}

TEST_F(SMTradeBaseViewTest, StylingHelpers) {
    auto field = std::make_shared<ui::TextField>();
    page->setTextField(*field, "输入代码");
    EXPECT_EQ(field->placeholder(), "输入代码");
    EXPECT_EQ(field->keyboardType(), ui::KeyboardType::NumbersAndPunctuation);
    EXPECT_EQ(field->borderStyle(), ui::TextBorderStyle::RoundedRect);
    EXPECT_EQ(field->delegate(), page.get());
    field->setDelegate(nullptr);
    ui::Label label;
    page->setDefaultLabel(label, "可用资金", gfx::Color::yellow());
    EXPECT_TRUE(label.adjustsFontSizeToFitWidth());
    EXPECT_EQ(label.textColor(), gfx::Color::yellow());
    page->setFontSize(13, label);
    // setFontSize also sets the text white, undoing the yellow given before. A label that needs
    // its own colour must get it after its size.
    EXPECT_EQ(label.textColor(), gfx::Color::whiteColor());
    ui::Button button;
    page->setButtonTitle(button, "买入下单", gfx::Color::whiteColor());
    EXPECT_EQ(button.titleForState(ui::ControlState::Highlighted), "买入下单");
    // Nothing in this test styles the layer; the corner and the border come with the page itself.
    EXPECT_EQ(page->layer().cornerRadius(), 6);
    EXPECT_EQ(page->layer().borderColor(), gfx::Color::black());
}

namespace {

// The screen base has its own alert helpers beside those of the page base; this records only which
// button answered.
class MenuScreen : public TradeBaseController {
public:
    std::vector<int> answers;
    void alertView(ui::AlertView& alert, int buttonIndex) override { answers.push_back(buttonIndex); }
};

} // namespace

TEST(TradeBaseControllerTest, AlertsSheetsAndNoTimers) {
    testsupport::PhoneWindow phone;
    tradetest::TradeModalRecorder modals;
    auto screen = std::make_shared<MenuScreen>();
    phone.window->setRootViewController(screen);
    screen->showAlertWithButton("温馨提示", "确认要退出交易吗？", 8);
    // Type 8 reads 确认 here, while the page base writes 确定 for the same type.
    EXPECT_EQ(modals.last()->buttons(), (std::vector<std::string>{"确认", "返回"}));
    modals.press(0);
    EXPECT_EQ(screen->answers, (std::vector<int>{0}));
    screen->netError("网络不通");
    EXPECT_EQ(modals.last()->title(), "网络错误");
    modals.press(0);

    // A view at y 0 is moved up by 15 when it is shown, while one that already has an offset, such
    // as 10 below, keeps its place.
    auto atTop = std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 216});
    screen->showSheetView(atTop);
    EXPECT_EQ(atTop->frame().y(), -15);
    EXPECT_EQ(modals.top()->buttons(), (std::vector<std::string>{"取消", "完成"}));
    screen->dismissSheetView();
    auto lower = std::make_shared<ui::View>(gfx::Rect{0, 10, 320, 216});
    screen->showSheetView(lower);
    EXPECT_EQ(lower->frame().y(), 10);
    screen->dismissSheetView();
    EXPECT_EQ(modals.top(), nullptr);

    // Starting the timer arms no polling on this base.
    screen->startTimer();
    EXPECT_FALSE(screen->isPollTimerArmed());
    screen->performDismiss();
    EXPECT_FALSE(screen->isIPad());
}
