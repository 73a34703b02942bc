/*
 * Drives text entry, view lookup, application state changes and the keyboard through their public
 * calls, then compares what was recorded with exact expected lists. The fixture resets the shared
 * application before it puts up a 320 by 480 window, since the tests share that one application.
 * Typed text travels from the driver to the first responder, where a recording input writes down
 * the calls in order. Application and keyboard events are caught by a delegate and by notification
 * observers that live inside the test, so they are detached before it ends.
 */
#include <gtest/gtest.h>

#include "foundation/NotificationCenter.h"
#include "foundation/Value.h"
#include "ui/Application.h"
#include "ui/KeyboardNotifications.h"
#include "ui/TestDriver.h"
#include "ui/TextInput.h"
#include "ui/Window.h"

namespace ui {
namespace {

// A text input that records what reaches it.
struct Recorder : View, TextInput {
    using View::View;
    std::vector<std::string> calls;
    std::string text;
    bool canBecomeFirstResponder() const override { return true; }
    void insertText(const std::string& t) override {
        calls.push_back("insert:" + t);
        text += t;
    }
    // Pasted text is logged but not added to text, so hasText and displayedText reflect only what
    // came through insertText.
    void paste(const std::string& t) override { calls.push_back("paste:" + t); }
    void deleteBackward() override { calls.push_back("delete"); }
    void pressReturn() override { calls.push_back("return"); }
    bool hasText() const override { return !text.empty(); }
    std::string displayedText() const override { return text; }
};

class Driver : public ::testing::Test {
protected:
    // Resetting comes first, so that the new window becomes key in an application without
    // leftovers from an earlier test.
    void SetUp() override {
        Application::sharedApplication().resetForTesting();
        window = std::make_unique<Window>(gfx::Rect(0, 0, 320, 480));
        window->makeKeyAndVisible();
    }
    std::unique_ptr<Window> window;
};

TEST_F(Driver, TypesCharacterByCharacterIntoTheFirstResponder) {
    auto field = View::create<Recorder>(gfx::Rect(0, 0, 100, 30));
    window->addSubview(field);
    TestDriver driver;
    EXPECT_FALSE(driver.type("x")); // nobody takes text yet
    ASSERT_TRUE(field->becomeFirstResponder());
    // The string is split by character, not by byte: 股 takes three bytes in UTF-8 but arrives as
    // one insertText. The newline becomes pressReturn rather than an insert.
    EXPECT_TRUE(driver.type("6a股\n"));
    EXPECT_TRUE(driver.paste("600036"));
    EXPECT_TRUE(driver.backspace(2));
    EXPECT_EQ(field->calls, (std::vector<std::string>{"insert:6", "insert:a", "insert:股", "return",
                                                      "paste:600036", "delete", "delete"}));
    // The test still holds the field, so the null result below comes from leaving the window and
    // not from the field being destroyed.
    field->removeFromSuperview(); // leaving the window gives up the role
    EXPECT_EQ(driver.firstResponderInput(), nullptr);
}

TEST_F(Driver, FindsByTextClassTagAndPathAndDumpsTheTree) {
    auto panel = View::create(gfx::Rect(0, 0, 320, 100));
    auto a = View::create<Recorder>(gfx::Rect(0, 0, 100, 30));
    auto b = View::create<Recorder>(gfx::Rect(0, 40, 100, 30));
    a->text = "买入";
    b->text = "卖出";
    b->setTag(42);
    panel->addSubview(a);
    panel->addSubview(b);
    window->addSubview(panel);
    TestDriver driver(window.get());
    EXPECT_EQ(driver.findByText("卖出"), b.get());
    EXPECT_EQ(driver.findByTag(42), b.get());
    EXPECT_EQ(driver.findAllByClass("Recorder").size(), 2u);
    // Path steps start below the window. The index counts from zero, so Recorder[1] is b, the
    // second match; a step may also be a bare number, as in 0/0.
    EXPECT_EQ(driver.findByPath("View/Recorder[1]"), b.get());
    EXPECT_EQ(driver.findByPath("0/0"), a.get());
    EXPECT_EQ(driver.findByPath("0/9"), nullptr);
    // A malformed index gives null, just like the position that is out of range above.
    EXPECT_EQ(driver.findByPath("View/Recorder[x]"), nullptr);
    b->setHidden(true);
    EXPECT_EQ(driver.findByText("卖出"), nullptr);
    // Passing true makes the search include hidden views, which it otherwise skips.
    EXPECT_EQ(driver.findByText("卖出", true), b.get());
    const std::string dump = driver.dumpTree(panel.get());
    // Each level indents by two spaces. The tag, the text and the hidden mark are printed only
    // where they apply, so the first Recorder shows no tag.
    EXPECT_EQ(dump, "View (0, 0, 320, 100)\n"
                    "  Recorder (0, 0, 100, 30) \"买入\"\n"
                    "  Recorder (0, 40, 100, 30) tag=42 \"卖出\" hidden\n");
}

TEST_F(Driver, BackgroundForegroundAndUrlsReachTheApplication) {
    struct Delegate : ApplicationDelegate {
        std::vector<std::string> log;
        void applicationDidEnterBackground(Application&) override { log.push_back("background"); }
        void applicationWillEnterForeground(Application&) override { log.push_back("foreground"); }
    } delegate;
    auto& app = Application::sharedApplication();
    app.setDelegate(&delegate);
    app.launch();
    TestDriver driver;
    driver.enterBackground();
    driver.enterBackground(); // already there: nothing more
    driver.enterForeground();
    EXPECT_EQ(delegate.log, (std::vector<std::string>{"background", "foreground"}));
    EXPECT_TRUE(app.openURL("tel:95555"));
    EXPECT_FALSE(app.openURL("no scheme"));
    EXPECT_EQ(app.openedURLs(), std::vector<std::string>{"tel:95555"});
    // The delegate is a local and the application outlives it, so the pointer has to be cleared
    // before the scope closes.
    app.setDelegate(nullptr);
}

TEST_F(Driver, KeyboardPostsShowAndHideWithItsFrame) {
    struct Field : Recorder {
        using Recorder::Recorder;
        std::shared_ptr<View> pad = View::create(gfx::Rect(0, 0, 320, 180));
        View* inputView() const override { return pad.get(); }
    } keypad;
    Recorder plain;
    std::vector<std::string> names;
    std::optional<gfx::Rect> end;
    auto& center = foundation::NotificationCenter::defaultCenter();
    // Both observers are registered under this, so the single removeObserver at the end drops them
    // together. That has to happen before names and end, captured by reference, go out of scope.
    for (const char* n : {UIKeyboardWillShowNotification, UIKeyboardDidHideNotification})
        center.addObserver(this, n, nullptr, [&](const foundation::Notification& note) {
            names.push_back(note.name);
            end = keyboardFrameFromUserInfo(note.userInfo, UIKeyboardFrameEndUserInfoKey);
        });
    Keyboard& keyboard = Keyboard::shared();
    keyboard.resetForTesting();
    keyboard.show(plain);
    EXPECT_EQ(end, gfx::Rect(0, 480 - 216, 320, 216));
    keyboard.show(plain);                          // no second notice
    // The cast only picks the base type; the call to inputView still reaches the override in
    // Field. The 180 point pad then sits at the bottom of the screen: 480 - 180 = 300.
    keyboard.show(static_cast<Recorder&>(keypad)); // a custom pad replaces it
    EXPECT_EQ(end, gfx::Rect(0, 300, 320, 180));
    keyboard.hide();
    keyboard.hide();
    // Three shows and two hides give three notices. Swapping one input for another posts a new
    // show without a hide in between, and the second hide is silent.
    EXPECT_EQ(names, (std::vector<std::string>{UIKeyboardWillShowNotification, UIKeyboardWillShowNotification,
                                               UIKeyboardDidHideNotification}));
    EXPECT_FALSE(keyboard.isShown());
    center.removeObserver(this);
}

} // namespace
} // namespace ui
