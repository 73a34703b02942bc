/*
 * Checks how a window stacks modal views, dismisses them and keeps touches from what lies below. A
 * small alert stands in for real ones: it is shown through the window, and its buttons dismiss it
 * and record their index. TestDriver finds and presses those buttons by title or index. A
 * dismissed alert has to live until the next turn of the main loop, because it is still running
 * its own button code.
 */
#include <gtest/gtest.h>

#include "foundation/RunLoop.h"
#include "ui/Application.h"
#include "ui/Modal.h"
#include "ui/TestDriver.h"
#include "ui/Window.h"

namespace ui {
namespace {

// A minimal alert: pressing a button reports the index and dismisses.
class FakeAlert : public View, public Modal {
public:
    FakeAlert(std::string title, std::vector<std::string> buttons, std::vector<int>* pressed)
        : View(gfx::Rect(40, 150, 240, 150)), title_(std::move(title)), buttons_(std::move(buttons)),
          pressed_(pressed) {}
    ModalKind modalKind() const override { return ModalKind::Alert; }
    std::string title() const override { return title_; }
    std::vector<std::string> buttonTitles() const override { return buttons_; }
    bool tapButton(int index) override {
        // The negative case is tested before the conversion to an unsigned type, where it would
        // turn into a huge number.
        if (index < 0 || std::size_t(index) >= buttons_.size()) return false;
        // The window may hold the last reference, so the lines that follow depend on it releasing
        // the alert later and not here.
        if (Window* w = modalWindow()) w->dismissModal(*this);
        pressed_->push_back(index); // after dismissal: still alive
        title_ += " (pressed)";     // touches members after dismissal
        return true;
    }
    View& modalView() override { return *this; }
    // shared_from_this needs an alert already owned by a shared_ptr, so the tests create theirs
    // with make_shared.
    void show(Window& w) { w.showModal(std::static_pointer_cast<FakeAlert>(shared_from_this())); }

private:
    std::string title_;
    std::vector<std::string> buttons_;
    std::vector<int>* pressed_;
};

TEST(Modals, StackAboveLaterViewsAndDismissFromTheirOwnButtons) {
    Application::sharedApplication().resetForTesting();
    Window window({0, 0, 320, 480});
    window.makeKeyAndVisible();
    std::vector<int> pressed;
    std::weak_ptr<FakeAlert> firstWeak;
    {
        auto first = std::make_shared<FakeAlert>("错误提示", std::vector<std::string>{"关闭"}, &pressed);
        auto second =
            std::make_shared<FakeAlert>("温馨提示", std::vector<std::string>{"取消", "确定"}, &pressed);
        first->show(window);
        second->show(window);
        // After this block the window alone keeps the alerts alive; the weak pointer watches
        // without adding an owner.
        firstWeak = first;
    }
    auto page = View::create(window.bounds());
    window.addSubview(page); // a screen arriving under the alerts
    // The page was added last, yet the top alert must still be the last subview, that is, in
    // front.
    EXPECT_EQ(window.subviews().back().get(), window.topModal() ? &window.topModal()->modalView() : nullptr);

    TestDriver driver(&window);
    ASSERT_EQ(driver.modals().size(), 2u);
    EXPECT_EQ(driver.modals()[1].title, "温馨提示");
    EXPECT_EQ(driver.modals()[1].buttons, (std::vector<std::string>{"取消", "确定"}));
    // The top alert has two buttons, so index 5 is refused and nothing is recorded.
    EXPECT_FALSE(driver.tapModalButton(5));
    EXPECT_TRUE(driver.tapModalButton("确定"));
    ASSERT_EQ(driver.modals().size(), 1u);
    EXPECT_EQ(driver.modals()[0].title, "错误提示");
    EXPECT_TRUE(driver.tapModalButton(0));
    // First index 1 of the second alert, then index 0 of the one beneath it.
    EXPECT_EQ(pressed, (std::vector<int>{1, 0}));
    EXPECT_TRUE(driver.modals().empty());
    EXPECT_FALSE(firstWeak.expired());
    // One turn of the loop lets go of the dismissed alerts.
    foundation::RunLoop::main().poll();
    EXPECT_TRUE(firstWeak.expired());
}

TEST(Modals, TouchesBelowAModalAreSwallowed) {
    Application::sharedApplication().resetForTesting();
    Window window({0, 0, 320, 480});
    std::vector<int> pressed;
    int taps = 0;
    struct Counter : View {
        int* n;
        explicit Counter(int* count) : View(gfx::Rect(0, 0, 320, 100)), n(count) {}
        void touchesEnded(const TouchSet&, const Event&) override { ++*n; }
    };
    window.addSubview(View::create<Counter>(&taps));
    auto alert = std::make_shared<FakeAlert>("t", std::vector<std::string>{"ok"}, &pressed);
    alert->show(window);
    TestDriver driver(&window);
    // The point is inside the counter's 320 by 100 and outside the alert, which starts at (40,
    // 150), so it is the modal state that stops the touch.
    driver.tapAt(gfx::Point{10, 10});
    EXPECT_EQ(taps, 0);
    driver.tapModalButton(0);
    driver.tapAt(gfx::Point{10, 10});
    EXPECT_EQ(taps, 1);
}

} // namespace
} // namespace ui
