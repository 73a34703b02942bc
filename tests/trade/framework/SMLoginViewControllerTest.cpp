// The trade login screen against a fake network: what it fetches, what it
// refuses, what it sends, and what a reply does to the session and the tab.
#include "TradeScreenFixture.h"

#include "gfx/Surface.h"
#include "platform/gfx/PngSamples.h"
#include "quote/ZELManager.h"
#include "support/MeanBrightness.h"
#include "trade/framework/AccountType.h"
#include "trade/framework/SMBranchTableListView.h"
#include "trade/framework/TradePageHooks.h"
#include "trade/framework/TradePageRegistry.h"
#include "trade/framework/UINoticeView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ProgressHUD.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

using namespace tradetest;

namespace {

// An order form that records what the menu hands it.
class RecordingOrderPage : public SMTradeBaseView, public TradeStockCodeTarget {
public:
    RecordingOrderPage(const gfx::Rect& frame, std::int32_t type) : SMTradeBaseView(frame), type(type) {}
    // Keeps the price optional, so a test can tell a page given no price from one given an empty
    // text.
    void setQuickTradeWithCode(const std::string& code, const std::optional<std::string>& price) override {
        quickCode = code;
        quickPrice = price;
    }
    std::int32_t type;
    std::string quickCode;
    std::optional<std::string> quickPrice;
};

// Adds a recording order form to the trade screen fixture. It is registered under the name of the
// buy and sell page, so the menu builds it in that page's place and a test can read what it was
// handed.
class SMLoginViewControllerTest : public TradeScreenTest {
protected:
    void SetUp() override {
        TradeScreenTest::SetUp();
        TradePageRegistry::addWithType<RecordingOrderPage>("StockBSView");
    }
    void TearDown() override {
        TradeScreenTest::TearDown();
        // The registry is static and would carry the recording page into other tests of the same
        // program.
        TradePageRegistry::resetForTesting();
    }
    // Gives null while there is no menu, or while the page showing is of another type. The pointer
    // is borrowed from the menu, which may replace its page, so fetch it again after any step that
    // can change pages.
    RecordingOrderPage* orderPage() const {
        auto* menu = login->tradeViewManagerController();
        return menu ? dynamic_cast<RecordingOrderPage*>(menu->m_subPageView.get()) : nullptr;
    }
};

} // namespace

TEST_F(SMLoginViewControllerTest, AppearingFetchesACaptchaAndTheBranchListWhenItsVersionChanged) {
    // Set before the tab is shown, because the announced version is compared as the screen
    // appears. Without this line no branch request goes out, as the test on the unchanged version
    // shows.
    foundation::UserDefaults::standard().setString(BusinessDepartmentInfo::kAnnouncedVersionKey, "2");
    showTradeTab();
    ASSERT_NE(net->last(tradelogin::kCaptchaKey), nullptr);
    EXPECT_EQ(net->last(tradelogin::kCaptchaKey)->text, tradelogin::kCaptchaText);
    EXPECT_EQ(net->last(tradelogin::kCaptchaKey)->tries, 3u);
    EXPECT_TRUE(net->last(tradelogin::kCaptchaKey)->encrypted);
    ASSERT_NE(net->last(tradelogin::kBranchListKey), nullptr);
    EXPECT_EQ(net->last(tradelogin::kBranchListKey)->text, "TC_MFUNCNO=501&TC_SFUNCNO=44");

    giveCaptcha("7788");
    EXPECT_EQ(login->m_uVerifyCode, "7788");
    ASSERT_NE(form().m_verifyImgView->image(), nullptr);
    EXPECT_EQ(form().m_verifyImgView->image()->size(), (gfx::Size{64, 18}));

    // The new list: the form selects its first branch.
    ASSERT_TRUE(net->reply(tradelogin::kBranchListKey,
                           {recordSet({"eb_area_id:int", "area_name:utf16", "org_code:int", "prefix_code:int",
                                       "org_name:utf16"},
                                      {{"3", "深圳", "40", "50", "福田中心"}})}));
    // org_code 40 becomes the branch code and prefix_code 50 the prefix for account numbers. The
    // label adds 营业部 to the name received, 福田中心.
    EXPECT_EQ(login->m_nBranchCode, 40);
    EXPECT_EQ(login->m_nOrgPrefix, 50);
    EXPECT_EQ(form().m_branchLabel->text(), "福田中心营业部");
}

// The captcha's picture was decoded whole in the turn its reply came: one
// of thousands of pixels a side took as many megabytes and held the main
// loop. It is decoded over the next turns for the pixels of its box; a
// newer captcha drops the one still decoded.
TEST_F(SMLoginViewControllerTest, ALargeCaptchaPictureIsDecodedInPiecesForItsBox) {
    showTradeTab();
    const gfxtest::Bytes large =
        gfxtest::encode({4096, 4096, PNG_COLOR_TYPE_GRAY, 1, false, false, true, 0x5a});
    // Copies the picture by its iterators, so zero bytes within the PNG do not cut the string
    // short.
    auto captcha = [&](const gfxtest::Bytes& png) {
        return recordSet({"code", "image:bytes"}, {{"5566", std::string(png.begin(), png.end())}});
    };
    ASSERT_TRUE(net->reply(tradelogin::kCaptchaKey, {captcha(large)}));
    EXPECT_EQ(form().m_verifyImgView->image(), nullptr) << "not in the reply's turn";
    // One poll of the main loop is enough here for the picture to be finished and put in the form.
    foundation::RunLoop::main().poll();
    const auto image = form().m_verifyImgView->image();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image, login->m_verifyImg);
    const double scale = ui::Screen::mainScreen().scale();
    // The picture may be larger than its box in device pixels but must stay under twice that size,
    // far below the 4096 a side that was sent.
    EXPECT_LT(image->pixelWidth(), 2 * form().m_verifyImgView->bounds().width() * scale);
    EXPECT_LT(image->pixelHeight(), 2 * form().m_verifyImgView->bounds().height() * scale);

    // Another captcha while the large one is decoded: only the newer shows.
    login->refreshVerifyCode();
    // The loop is not polled after this reply, so the large picture is still waiting when the next
    // captcha is asked for.
    ASSERT_TRUE(net->reply(tradelogin::kCaptchaKey, {captcha(large)}));
    login->refreshVerifyCode();
    giveCaptcha("7788");
    ASSERT_NE(form().m_verifyImgView->image(), nullptr);
    EXPECT_EQ(form().m_verifyImgView->image()->size(), (gfx::Size{64, 18}));
}

TEST_F(SMLoginViewControllerTest, UnchangedBranchVersionSendsNoBranchRequest) {
    showTradeTab();
    EXPECT_EQ(net->count(tradelogin::kBranchListKey), 0u);
    EXPECT_EQ(login->m_nBranchCode, 8) << "the first branch of the first area";
    EXPECT_EQ(form().m_branchLabel->text(), "浦东南路营业部");
}

TEST_F(SMLoginViewControllerTest, EveryInputCheckShowsItsMessageAndSendsNothing) {
    showTradeTab();
    struct Step {
        std::function<void()> fill;
        const char* message;
    };
    auto& f = form();
    // The steps build on one another: the fields keep their text, so each step mends what the last
    // message complained of and runs into the next check. Reordering them changes which message
    // comes up.
    const Step steps[] = {
        {[&] {}, "请输入账户代码"},
        {[&] { f.m_userNameField->setText("1234567890123"); }, "输入账户有误"},
        {[&] { f.m_userNameField->setText("10018888"); }, "请输入密码"},
        {[&] { f.m_passwordField->setText("111111"); }, "请重新获取验证码"},
        {[&] { giveCaptcha("4321"); }, "请输入验证码"},
        {[&] { f.m_verifyField->setText("1234"); }, "输入验证码有误"},
        {[&] {
             // The code now matches the captcha 4321, so the check moves on to the dynamic
             // password, which the button has just made necessary and which is still empty.
             f.m_verifyField->setText("4321");
             login->dynamicBtnAction();
         },
         "请输入动态口令."},
        {[&] {
             login->dynamicBtnAction();
             login->loginTypePickerSelected("客户代码", 0);
             // The fields are filled again after the kind changes, so that the length of the
             // customer code is what fails: 1288880001 has 10 digits, one short of 11.
             login->selectLoginTypeOK();
             f.m_userNameField->setText("1288880001");
             f.m_passwordField->setText("111111");
             f.m_verifyField->setText("4321");
         },
         "请输入至少11位客户代码."},
    };
    for (const Step& step : steps) {
        step.fill();
        // Cleared after the step has been filled in, so the zero count below speaks for
        // sendLoginMsg alone.
        net->clear();
        login->sendLoginMsg();
        ASSERT_NE(modals.last(), nullptr);
        EXPECT_EQ(modals.last()->title(), "温馨提示");
        EXPECT_EQ(modals.last()->message(), step.message);
        EXPECT_EQ(modals.last()->buttons(), std::vector<std::string>{"关闭"});
        EXPECT_EQ(net->count(tradelogin::kLoginKey), 0u) << step.message;
        modals.press(0);
    }
}

TEST_F(SMLoginViewControllerTest, NoBranchListRefusesAKindThatNeedsTheBranch) {
    // An empty list leaves no branch to select, which the screen shows as a branch code of -1.
    BusinessDepartmentInfo::sharedInstance().setNewVersion("1", std::vector<BranchArea>{});
    showTradeTab();
    giveCaptcha();
    EXPECT_EQ(login->m_nBranchCode, -1);
    fillAndLogin("10018888");
    EXPECT_EQ(modals.last()->message(), "请选择营业部或填写完整12位的资金账号");
    EXPECT_EQ(net->count(tradelogin::kLoginKey), 0u);
    modals.press(0);
    // With 12 digits the branch comes from the account itself: the first four of 001210018888 are
    // sent as orgid 0012.
    fillAndLogin("001210018888");
    ASSERT_NE(net->last(tradelogin::kLoginKey), nullptr) << "a full fund account needs no branch";
    EXPECT_EQ(net->last(tradelogin::kLoginKey)->value("orgid"), "0012");
}

TEST_F(SMLoginViewControllerTest, TheLoginTextCarriesTheBranchAndTheServerCode) {
    showTradeTab();
    giveCaptcha("5150");
    // A short account is filled out from the branch. Code 8 becomes orgid 0008; 188888 is padded
    // to eight digits, 00188888, and follows the four-digit prefix 0012, giving 001200188888.
    form().m_userNameField->setText("188888");
    form().m_passwordField->setText("111111");
    form().m_verifyField->setText("5150");
    login->sendLoginMsg();
    const auto* sent = net->last(tradelogin::kLoginKey);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->tries, 3u);
    EXPECT_TRUE(sent->encrypted);
    EXPECT_EQ(sent->value("inputtype"), "Z");
    EXPECT_EQ(sent->value("orgid"), "0008");
    EXPECT_EQ(sent->value("inputid"), "001200188888");
    EXPECT_EQ(sent->value("checkword"), "5150");
    EXPECT_EQ(sent->value("logintype"), "0");
    EXPECT_FALSE(sent->value("fundid")) << "no session string in a login";
    // Comparing rfind from position 0 with 0 tests for a prefix. The text after "mdn:" is left
    // open.
    EXPECT_EQ(sent->text.rfind("TC_MFUNCNO=500&TC_SFUNCNO=500&operway=B&soft_name=400&netaddr=mdn:", 0), 0u);

    // Kind 0 with a pasted lower-case letter: raised in the field and the text.
    login->loginTypePickerSelected(AccountType::getContentByType('0'), 0);
    form().m_userNameField->setText("a12");
    login->sendLoginMsg();
    EXPECT_EQ(form().m_userNameField->text(), "A12");
    // This kind takes no branch prefix: A12 is padded with seven zeros to ten characters.
    EXPECT_EQ(net->last(tradelogin::kLoginKey)->value("inputid"), "0000000A12");
}

TEST_F(SMLoginViewControllerTest, ASuccessfulLoginFillsTheStoreAndShowsTheMenu) {
    showTradeTab();
    logIn();
    auto& store = TradeDataBase::sharedInstance();
    ASSERT_TRUE(store.erString());
    // The session string is kept with the network address added behind it, so only its beginning
    // is compared.
    EXPECT_EQ(store.erString()->rfind(std::string(kErString) + "&netaddr=mdn:", 0), 0u);
    EXPECT_EQ(store.account().size(), 2u);
    EXPECT_EQ(store.prompt(), "春风十里");
    EXPECT_EQ(store.getCheckcode(), "4321");
    EXPECT_TRUE(foundation::UserDefaults::standard().boolForKey("is_first_login"));
    auto* menu = login->tradeViewManagerController();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->view()->superview(), login->view());
    EXPECT_EQ(menu->m_titleToolBar->title().size(), 27u);
    EXPECT_NE(orderPage(), nullptr) << "the buy page comes first";
    shot("trade-menu");
    // Appearing again while logged in fetches no captcha.
    net->clear();
    // Called directly to stand for a return to the tab. The requests of the login were cleared
    // above, so a count of zero means this call sent nothing.
    login->viewWillAppear(false);
    EXPECT_EQ(net->count(tradelogin::kCaptchaKey), 0u);
}

TEST_F(SMLoginViewControllerTest, AFailedLoginShowsTheErrorAndClosingItFetchesANewCaptcha) {
    showTradeTab();
    giveCaptcha();
    fillAndLogin();
    ASSERT_TRUE(net->replyError(tradelogin::kLoginKey, "交易密码错误"));
    EXPECT_FALSE(login->m_bLogin);
    ASSERT_NE(modals.top(), nullptr);
    EXPECT_EQ(modals.top()->title(), "错误提示");
    EXPECT_EQ(modals.top()->message(), "交易密码错误");
    EXPECT_EQ(modals.top()->tag(), SMLoginViewController::kLoginErrorAlertTag);
    // Cleared while the alert is still up, so the one captcha request counted below comes from
    // closing it.
    net->clear();
    modals.press(0);
    EXPECT_EQ(net->count(tradelogin::kCaptchaKey), 1u);

    // A transport failure reads "text [code]", tagged the same.
    giveCaptcha();
    fillAndLogin();
    ASSERT_TRUE(net->fail(tradelogin::kLoginKey, ZELError{"网络连接失败", -1004}));
    EXPECT_EQ(modals.top()->message(), "网络连接失败 [-1004]");
    EXPECT_EQ(modals.top()->tag(), SMLoginViewController::kLoginErrorAlertTag);
}

TEST_F(SMLoginViewControllerTest, LogoutAsksThenEmptiesTheSession) {
    showTradeTab();
    logIn(2);
    auto* menu = login->tradeViewManagerController();
    // An order whose outcome was lost.
    TradeDataBase::sharedInstance().unknownOutcomes().add(
        {"500/6|stkcode=600100", {}, foundation::Date::now(), "网络连接中断"});
    // The menu has 27 titles, so index 26 is the last, the exit. It asks first, and the session
    // ends only after 确认.
    menu->btnSelected(26);
    ASSERT_NE(modals.top(), nullptr);
    EXPECT_EQ(modals.top()->message(), "确认要退出交易吗？");
    EXPECT_EQ(modals.top()->buttons(), (std::vector<std::string>{"确认", "返回"}));
    // The captcha counted below must come from the logout, not from the earlier appearance or
    // login.
    net->clear();
    modals.press("确认");
    EXPECT_FALSE(login->m_bLogin);
    EXPECT_EQ(login->tradeViewManagerController(), nullptr);
    auto& store = TradeDataBase::sharedInstance();
    EXPECT_FALSE(store.erString());
    EXPECT_TRUE(store.bullion().empty()) << "the next customer never sees these notices";
    EXPECT_TRUE(store.getCheckcode().empty());
    EXPECT_TRUE(store.getPrompt().empty());
    EXPECT_TRUE(store.unknownOutcomes().empty());
    EXPECT_EQ(net->count(tradelogin::kCaptchaKey), 1u);
    EXPECT_TRUE(form().m_passwordField->text().empty());
    EXPECT_TRUE(form().m_userNameField->text().empty()) << "not remembered";
    // The lost order stays with the account: its next login asks about it.
    logIn();
    EXPECT_TRUE(store.unknownOutcomes().contains("500/6|stkcode=600100"));
}

TEST_F(SMLoginViewControllerTest, RememberedAccountComesBackInTheForm) {
    showTradeTab();
    // The switch is turned on before the login, so this account is remembered. The logout test
    // leaves it alone and finds the field empty afterwards.
    login->saveOnOffChanged();
    logIn();
    // Ends the session without going through the menu's question, then the form is read as the
    // next user of the screen would find it.
    login->logoutTrade(false);
    EXPECT_EQ(form().m_userNameField->text(), "10018888");
    EXPECT_EQ(login->m_nBranchCode, 8);
    EXPECT_TRUE(login->_isSave);
    auto record = loadTradeAccount(kTradeModeOrdinary);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->strAccount, "10018888");
    EXPECT_EQ(record->nOrgId, 8);
    EXPECT_EQ(record->nAreaId, 1);
    // The margin mode has its own (empty) record.
    form().m_tradeTypeSegmented->setSelectedSegmentIndex(1);
    // tradeChange takes no argument and works from the segment, so the index has to be set before
    // the call.
    login->tradeChange();
    EXPECT_TRUE(form().m_userNameField->text().empty());
    EXPECT_EQ(form().m_loginTitleLabel->text(), "融资融券交易登录");
}

TEST_F(SMLoginViewControllerTest, QuickTradeWhileLoggedOutIsReplayedAfterTheNotices) {
    showTradeTab();
    // A request without a stock code is refused outright and must not be left pending, or a later
    // login would replay it.
    EXPECT_FALSE(login->callQuickTradeByStockName("华辰科技", "", "4.32", 1)) << "no code: nothing";
    EXPECT_FALSE(login->pendingQuickTrade());
    // As the stock page asks, through the app's services.
    QuorvelServices::shared().callQuickTrade("华辰科技", "600100", std::string("4.32"), 1);
    ASSERT_TRUE(login->pendingQuickTrade());

    // The login brings notices, which cover the menu. The pending trade stays unused meanwhile:
    // the page below is the plain buy page, type 0, with no code.
    logIn(3);
    auto* menu = login->tradeViewManagerController();
    ASSERT_NE(menu->_noticeView, nullptr);
    EXPECT_EQ(orderPage()->type, 0) << "the buy page waits under the notices";
    EXPECT_TRUE(orderPage()->quickCode.empty());
    shot("trade-notices");

    // Closing the notices is what replays the trade. The page is fetched anew, since the sell
    // form, type 1, has taken the place of the buy form, and the toolbar moves to index 1 with it.
    menu->_noticeView->clickCancel();
    ASSERT_NE(orderPage(), nullptr);
    EXPECT_EQ(orderPage()->type, 1) << "sell";
    EXPECT_EQ(orderPage()->quickCode, "600100");
    EXPECT_EQ(orderPage()->quickPrice, "4.32");
    EXPECT_EQ(menu->m_titleToolBar->selected(), 1);
    EXPECT_TRUE(TradeDataBase::sharedInstance().bullion().empty());

    // Logged in, a quick trade goes to the menu at once.
    EXPECT_TRUE(login->callQuickTradeByStockName("北岳能源", "002111", "", 0));
    EXPECT_EQ(orderPage()->type, 0);
    EXPECT_EQ(orderPage()->quickCode, "002111");
    EXPECT_FALSE(orderPage()->quickPrice);
}

TEST_F(SMLoginViewControllerTest, TheWaitingIndicatorCountsRequestsAndGivesUpAfterThirtySeconds) {
    showTradeTab();
    const auto& indicator = login->waitingIndicator();
    EXPECT_TRUE(indicator.isShowing()) << "the captcha request";
    EXPECT_EQ(indicator.hud()->detailsLabelText(), "请稍候...");
    // Two waits now overlap, the captcha's and this one. The reply ends the first and hudWasHidden
    // the second, and the indicator goes only when the count is back to zero.
    login->showWaitingHud(); // a page's request
    EXPECT_EQ(login->waitTimes(), 2);
    giveCaptcha();
    EXPECT_TRUE(indicator.isShowing()) << "one still under way";
    login->hudWasHidden();
    EXPECT_FALSE(indicator.hud()) << "gone with the last one";

    // A wait that nothing ends: the indicator goes after 30 seconds.
    login->showWaitingHud();
    EXPECT_TRUE(indicator.isShowing());
    // Steps to one second before the limit and then onto it, so the test fails if the indicator
    // goes early as well as late.
    advance(29);
    EXPECT_TRUE(indicator.isShowing());
    advance(1);
    EXPECT_FALSE(indicator.isShowing());
    // The count must be cleared along with the indicator. A wait left over would keep the next
    // request's indicator up after its reply.
    EXPECT_EQ(login->waitTimes(), 0);

    // A request without any reply is given up after the answer wait, and
    // its wait with it.
    login->refreshVerifyCode();
    EXPECT_TRUE(indicator.isShowing());
    advance(ZELManager::kGiveUpSeconds);
    EXPECT_FALSE(indicator.isShowing());
    EXPECT_EQ(login->waitTimes(), 0);
}

TEST_F(SMLoginViewControllerTest, BranchAndKindChangesWithAFilledFormAskForANewCaptcha) {
    showTradeTab();
    giveCaptcha();
    auto& f = form();
    // The three fields are filled because a change of branch on a filled form is the case under
    // test: the account is emptied and a new captcha is fetched.
    f.m_userNameField->setText("10018888");
    f.m_passwordField->setText("111111");
    f.m_verifyField->setText("4321");
    login->appendBranchClick();
    ASSERT_NE(modals.top(), nullptr);
    auto* picker = modals.top()->content<SMBranchTableListView>();
    ASSERT_NE(picker, nullptr);
    shot("trade-login-branch");
    // Opening the picker is kept out of the count, which is to show one request for the selection
    // itself.
    net->clear();
    login->branchSelect(1, 0);
    EXPECT_EQ(f.m_branchLabel->text(), "金融大街营业部");
    EXPECT_EQ(login->m_nBranchCode, 20);
    EXPECT_EQ(login->m_nOrgPrefix, 30);
    EXPECT_TRUE(f.m_userNameField->text().empty());
    EXPECT_EQ(net->count(tradelogin::kCaptchaKey), 1u);

    // Customer code hides the branch row; another kind brings it back.
    EXPECT_EQ(f.m_tableView->numberOfRowsInSection(0), 8);
    // The branch row is taken out of the table, not just hidden from view: 8 rows become 7, and 8
    // again for a shareholder kind.
    login->loginTypePickerSelected("客户代码", 0);
    EXPECT_EQ(f.m_tableView->numberOfRowsInSection(0), 7);
    EXPECT_EQ(f.m_accountTypeLabel->text(), "客户代码");
    login->loginTypePickerSelected("沪A股东", 0);
    EXPECT_EQ(f.m_tableView->numberOfRowsInSection(0), 8);
}

TEST_F(SMLoginViewControllerTest, FieldsTakeOnlyWhatTheyMay) {
    showTradeTab();
    auto& f = form();
    struct Case {
        ui::TextField* field;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {f.m_userNameField.get(), "a12", "A12"}, // the first letter raised while typing
        {f.m_userNameField.get(), "1b2", "12"},
        {f.m_passwordField.get(), "ab#12", "ab12"},
        {f.m_verifyField.get(), "4a3", "43"},
    };
    // Each case starts from an empty field, as three of them share one with others or hold earlier
    // text. Characters are judged one at a time, so a refused one is dropped and the rest stay: in
    // "1b2" the letter is not in first place and 12 remains.
    for (const Case& c : cases) {
        c.field->setText("");
        typeInto(*c.field, c.typed);
        EXPECT_EQ(c.field->text(), c.shown) << c.typed;
    }
    // A paste is judged whole.
    f.m_passwordField->setText("");
    // Typing nothing serves to put the cursor in the password field, where the paste is to land.
    // The & and = then cause the whole text to be refused, not just those two characters.
    typeInto(*f.m_passwordField, "");
    driver->paste("ab&c=1");
    EXPECT_EQ(f.m_passwordField->text(), "");
}

TEST_F(SMLoginViewControllerTest, LoginScreenLooksRight) {
    showTradeTab();
    giveCaptcha();
    form().m_userNameField->setText("10018888");
    shot("trade-login");
    form().m_tradeTypeSegmented->setSelectedSegmentIndex(1);
    // The margin picture is taken with a fresh captcha and the dynamic password switched on, so it
    // shows the form in another state than the first one.
    login->tradeChange();
    giveCaptcha("9012");
    login->dynamicBtnAction();
    shot("trade-login-margin");
}

// "登  录", a picture in a row of the form's table, showed nothing under a
// finger: held, it darkens as on the phone, and a finger that slides off
// lets it go.
TEST_F(SMLoginViewControllerTest, TheLoginButtonDarkensWhileHeld) {
    showTradeTab();
    giveCaptcha();
    ui::Button& button = *form().m_loginButton;
    // Converted to window coordinates, which both the touches and the brightness samples use.
    const gfx::Rect area = button.convertRectTo(button.bounds(), nullptr);
    auto brightness = [&] {
        // Samples a strip 32 points wide at the left of the button, 8 points in from its edges.
        // Held and released are measured on the same strip, so the ratio depends on the darkening
        // alone.
        return testsupport::meanBrightness(driver->renderer(),
                                           {area.minX() + 8, area.minY() + 8, 32, area.height() - 16});
    };
    const double released = brightness();
    driver->touchDown(area.center());
    ASSERT_TRUE(button.isHighlighted());
    EXPECT_LT(brightness(), released * 0.85);
    // Goes 120 points above the button's top edge with the finger still down. The brightness must
    // return exactly, with no trace of the highlight.
    driver->touchMove({area.center().x, area.minY() - 120});
    EXPECT_DOUBLE_EQ(brightness(), released);
    // Cancelling ends the touch without a press, so the button's login action is not run.
    driver->touchCancel();
}

TEST_F(SMLoginViewControllerTest, TheChosenModeShowsInTheFormsBlueAndTheOtherInGrey) {
    showTradeTab();
    giveCaptcha();
    auto& mode = *form().m_tradeTypeSegmented;
    // Beside each title, clear of the icon and the edges.
    auto middleRight = [&](int segment) {
        // A new renderer draws the whole window for each sample, so the pixel shows the selection
        // as it is after the tap.
        ui::Renderer renderer(*window);
        renderer.renderAll();
        const gfx::Rect r = mode.rectForSegmentAtIndex(segment);
        return renderer.surface().pixelAt(mode.convertPointTo({r.maxX() - 12, r.midY()}, nullptr));
    };
    // The channels run from 0 to 1. Blue must lead red by more than 0.4, about 102 of 255, while
    // grey allows a spread of 0.05, about 13 of 255.
    auto isBlue = [](gfx::Color c) { return c.b - c.r > 0.4; };
    auto isGrey = [](gfx::Color c) { return std::abs(c.b - c.r) < 0.05 && std::abs(c.g - c.r) < 0.05; };
    // Both segments take a turn as the chosen one, so a colour fixed to one side would fail. Real
    // taps are used here, which also takes in the control's own handling of a touch.
    for (int chosen : {0, 1}) {
        ASSERT_TRUE(driver->tapAt(&mode, mode.rectForSegmentAtIndex(chosen).center()));
        const gfx::Color on = middleRight(chosen), off = middleRight(1 - chosen);
        EXPECT_TRUE(isBlue(on)) << chosen << ": " << on.r * 255 << "," << on.g * 255 << "," << on.b * 255;
        EXPECT_TRUE(isGrey(off)) << chosen << ": " << off.r * 255 << "," << off.g * 255 << "," << off.b * 255;
    }
}
