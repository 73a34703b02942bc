/*
 * Puts message drafts up through the composer and checks that the sheet, its buttons and the
 * composer's callback agree. A request is answered either by a tap on the sheet or by the composer
 * being told to finish, and both ways must leave no sheet and no modal behind. The composer is
 * reached through static calls, so the fixture resets it before and after a test to keep one
 * request from leaking into the next.
 */
#include "ui/MessageComposeSheet.h"

#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "device/SmsComposer.h"
#include "ui/Button.h"
#include "ui/TestDriver.h"

using namespace ui;
using device::SmsComposer;
using device::SmsResult;

namespace {

struct ComposeFixture : ::testing::Test {
    uitest::TestWindow window;
    TestDriver driver{window.window.get()};
    // Answers collect in a vector, so a second callback for one request shows up as an extra
    // entry.
    std::vector<SmsResult> results;
    void SetUp() override { SmsComposer::reset(); }
    void TearDown() override { SmsComposer::reset(); }
    // A failed ASSERT_TRUE in here returns from this helper alone; the calling test runs on and
    // has to check shown() itself before using the sheet.
    void compose(std::vector<std::string> to, std::string body = "ZC8812") {
        ASSERT_TRUE(SmsComposer::compose(body, std::move(to), [this](SmsResult r) { results.push_back(r); }));
    }
};

} // namespace

TEST_F(ComposeFixture, TheSheetShowsTheDraftAndItsButtonsAnswerTheComposer) {
    struct Case {
        std::vector<std::string> to;
        std::string body;
        const char* button;
        SmsResult result;
    } cases[] = {
        {{"1065800"}, "ZC8812", "发送", SmsResult::Sent},
        {{"1065800"}, "ZC8812", "取消", SmsResult::Cancelled},
        {{}, "ZC8812", "发送", SmsResult::Failed}, // nowhere to send it
        {{"1065800"}, "", "发送", SmsResult::Failed},
    };
    for (const auto& c : cases) {
        results.clear();
        compose(c.to, c.body);
        MessageComposeSheet* sheet = MessageComposeSheet::shown();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(driver.topModal(), sheet);
        EXPECT_EQ(sheet->frame(), window->bounds());
        // The case without recipients has nothing to look for, and front() on an empty vector is
        // undefined.
        if (!c.to.empty()) {
            EXPECT_NE(driver.findByText(c.to.front()), nullptr);
        }
        if (!c.body.empty()) {
            EXPECT_NE(driver.findByText(c.body), nullptr);
        }
        ASSERT_TRUE(driver.tap(driver.findByText(c.button)));
        EXPECT_EQ(results, std::vector<SmsResult>{c.result}) << c.button;
        EXPECT_EQ(MessageComposeSheet::shown(), nullptr);
        EXPECT_FALSE(SmsComposer::pending());
        EXPECT_EQ(driver.topModal(), nullptr);
    }
}

TEST_F(ComposeFixture, AnAnswerFromElsewhereTakesTheSheetAway) {
    compose({"1065800"});
    ASSERT_NE(MessageComposeSheet::shown(), nullptr);
    ASSERT_TRUE(SmsComposer::finishPending(SmsResult::Cancelled)); // as the script's "sms" does
    EXPECT_EQ(MessageComposeSheet::shown(), nullptr);
    EXPECT_EQ(driver.topModal(), nullptr);
    compose({"1065800"});
    SmsComposer::reset();
    EXPECT_EQ(driver.topModal(), nullptr);
    // The one entry is the Cancelled from finishPending; reset() dropped the second request
    // without answering it.
    EXPECT_TRUE(results.size() == 1);
}
