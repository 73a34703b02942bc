// Copies of one order and the marks file, on the trade tab with its idle
// lock: what the question before the order says once a later copy is
// answered (seen, set aside by the lock, dropped unread), and what the file
// holds after a write that failed or an answer of any length.
#include "TradeRequesterFixture.h"
#include "TradeScreenFixture.h"

#include "ExamplePages.h"
#include "foundation/NotificationCenter.h"
#include "shell/kpBaseController.h"
#include "support/ReadOnlyFolder.h"
#include "ui/AlertMessageView.h"
#include "ui/AlertView.h"

#include <cerrno>
#include <functional>
#include <memory>

using namespace tradetest;

namespace {

// A buy form on the trade tab of 张明's login, the clock in the day's
// session; the idle lock comes 300 seconds after the last touch.
class CopiesUnderTheLockTest : public TradeScreenTest {
protected:
    std::shared_ptr<ExampleBuyForm> form;
    ServerTime serverTime;

    void SetUp() override {
        TradeScreenTest::SetUp();
        foundation::WallClock::useRunLoop(kInSession);
        ServerTime::tell(kInSession);
        logIn();
    }
    void TearDown() override {
        form.reset();
        TradeScreenTest::TearDown();
        foundation::WallClock::useSystem();
    }

    LockScreenView* lockScreen() const { return dynamic_cast<LockScreenView*>(nav->topViewController()); }
    void touch() { driver->tapAt({160, 300}); }
    // The form, anew, as a page of the menu is built.
    void openForm() {
        if (form) form->removeFromSuperview();
        form = std::make_shared<ExampleBuyForm>(gfx::Rect{0, 46, 320, 370});
        login->view()->addSubview(form);
        window->layoutIfNeeded();
    }
    // The customer enters the buy (the counter tells the stock) and taps
    // "买入" in its confirmation.
    void buy(const std::string& qty, const std::string& code = "002111") {
        touch();
        form->m_stockCodeField().setText("");
        form->m_stockCodeField().becomeFirstResponder();
        ASSERT_TRUE(driver->type(code));
        auto info = recordSet({"market:int", "stkname", "price", "num", "fundavl", "precision:int"},
                              {{"0", "华北制药", "4.60", "1000", "100000.00", "2"}});
        ASSERT_TRUE(net->reply(SMTradeFunStockBSView::kStockInfoKey, {info}));
        form->m_stockVolumnField().setText(qty);
        form->verifyInput();
        ASSERT_TRUE(modals.press("买入"));
    }
    std::size_t orders() const { return net->count(SMTradeFunStockBSView::kOrderKey); }
    // The question the buy meets, answered "取消" ("": it went at once).
    std::string asked(const std::string& qty = "100", const std::string& code = "002111") {
        modals.clear();
        const std::size_t sent = orders();
        buy(qty, code);
        const std::string question = modals.question();
        if (!question.empty()) {
            EXPECT_TRUE(modals.press("取消"));
        }
        EXPECT_EQ(orders(), sent + (question.empty() ? 1 : 0));
        modals.closeAll();
        return question;
    }
    // The phone's time now, as the question names a submit's.
    static std::string now() {
        static const foundation::DateFormatter time("HH:mm:ss", foundation::TimeZone::gmtPlus8());
        return time.stringFromDate(foundation::Date::now());
    }
    void comesTheLock() {
        advance(5 * 60);
        ASSERT_NE(lockScreen(), nullptr);
        window->layoutIfNeeded();
    }
    void unlock() {
        typeInto(lockScreen()->passwordField(), "111111");
        ASSERT_TRUE(driver->tap(&lockScreen()->loginButton()));
        ASSERT_TRUE(net->reply(LockScreenView::kUnlockKey, {recordRow({{"ER_Int:int", "1"}})}));
        ASSERT_EQ(lockScreen(), nullptr);
        window->layoutIfNeeded();
    }
    // The lock's "退出", confirmed: back to the login form.
    void leave() {
        lockScreen()->clickLogout();
        ASSERT_TRUE(modals.press("确认"));
        foundation::RunLoop::main().poll();
        ASSERT_FALSE(login->m_bLogin);
    }
    // The process ends, nothing of the run left but the home; then the app
    // starts again (its log-on answer telling the server's time).
    void endTheRun() {
        TradeDataBase::sharedInstance().restartForTesting();
        window->setRootViewController(nullptr);
        if (form) form->removeFromSuperview();
        form.reset();
        nav.reset();
        login.reset();
        foundation::RunLoop::main().poll();
        LockScreenView::setScreanStatus(false);
        delegate.stopTimer();
        modals.clear();
        ServerTime::forget();
        ServerTime::tell(foundation::Date::now().timeIntervalSince1970());
    }
    // Logged in again (after "退出", or on the next start), the form open.
    void logInAgain() {
        if (login) login->refreshVerifyCode();
        logIn();
        openForm();
    }
    // A new start on a phone without marks, nothing on the line.
    void startAfresh() {
        endTheRun();
        TradeDataBase::sharedInstance().resetForTesting();
        net->clear();
        logInAgain();
    }
    std::string marksFile() const {
        return TradeUnknownOutcomes::pathFor(TradeDataBase::sharedInstance().outcomeAccount());
    }
};

} // namespace

// Copies of one buy sent again ("再次提交") while the outcome of an earlier
// one is unknown (its reply named no order, or a failure status). Whatever a
// later copy's answer (a refusal seen at once, set aside by the lock and
// shown at the unlock, dropped unread by "退出", or left when the app ends; a
// failure status of the counter's server), the question before the buy goes
// again says that an outcome is unknown and names the latest copy whose
// outcome nobody knows, its figures and time: in the run, and on the next
// start. A refusal nobody saw is named beside it, its words, its figures
// that differ and its time; one seen is not. A copy the counter booked
// settles the earlier ones: unseen, its answer is named.
TEST_F(CopiesUnderTheLockTest, TheQuestionNamesACopyWhoseOutcomeIsUnknownWhateverALaterCopysAnswer) {
    using Net = FakeTradeNetwork;
    const auto noOrder = [](Net& net) {
        ASSERT_TRUE(net.reply(SMTradeFunStockBSView::kOrderKey, {recordSet({"ordersno"}, {})}));
    };
    const auto failed = [](Net& net) {
        ASSERT_TRUE(net.fail(SMTradeFunStockBSView::kOrderKey, {"柜台处理异常", ZELErrorCodeServer}));
    };
    const auto refused = [](Net& net) {
        ASSERT_TRUE(net.reply(SMTradeFunStockBSView::kOrderKey, {errorSet("可用资金不足")}));
    };
    const std::string unknownOne = unknown("应答中没有处理结果");
    const std::string refusedBeside = "同一委托的另一笔提交已收到答复：可用资金不足\n买入数量:999900\n";
    const struct {
        const char* name;
        int unknown; // copies before the last, each answered so
        std::function<void(Net&)> earlier;
        std::function<void(Net&)> last;
        std::string opening; // of the question
        int named;           // the copy it names
        std::string beside;  // what names the last copy's answer unseen
    } copies[] = {
        {"one unknown, the next refused", 1, noOrder, refused, unknownOne, 0, refusedBeside},
        {"two unknown, the last refused", 2, noOrder, refused, unknownOne, 1, refusedBeside},
        {"one failed with a status, the next refused", 1, failed, refused,
         "上一笔提交已收到答复：柜台处理异常\n", 0, refusedBeside},
        {"one unknown, the next failed with a status", 1, noOrder, failed, unknownOne, 0, ""},
        {"one unknown, the next booked", 1, noOrder,
         [](Net& net) {
             ASSERT_TRUE(net.reply(SMTradeFunStockBSView::kOrderKey, {recordSet({"ordersno"}, {{"1002"}})}));
         },
         "上一笔提交已收到答复：委托已提交,委托序号为1002\n", 1, ""},
    };
    enum class Then { Seen, Unlocked, Left, RunEnded };
    const std::pair<Then, const char*> thens[] = {{Then::Seen, "seen"},
                                                  {Then::Unlocked, "under the lock, shown at the unlock"},
                                                  {Then::Left, "under the lock, dropped by 退出"},
                                                  {Then::RunEnded, "under the lock, the app ended"}};
    for (const auto& c : copies) {
        for (const auto& [then, how] : thens) {
            const bool booked = c.named == c.unknown;
            // Seen, the booked answer ends every question.
            if (booked && (then == Then::Seen || then == Then::Unlocked)) continue;
            SCOPED_TRACE(std::string(c.name) + "; " + how);
            startAfresh();
            std::vector<std::pair<std::string, std::string>> sent; // quantity, time
            for (int copy = 0; copy <= c.unknown; ++copy) {
                const std::string qty = copy == c.unknown ? "999900" : std::to_string(100 * (copy + 1));
                modals.clear();
                buy(qty);
                if (copy > 0) {
                    ASSERT_TRUE(modals.press(SMTradeBaseView::kAskResubmitButton));
                }
                sent.emplace_back(qty, now());
                ASSERT_EQ(orders(), std::size_t(copy + 1));
                if (copy == c.unknown) break;
                c.earlier(*net);
                modals.closeAll();
                advance(3);
            }
            if (then != Then::Seen) comesTheLock();
            c.last(*net);
            foundation::RunLoop::main().poll(); // the lock takes its notice
            if (then == Then::Unlocked) unlock();
            if (then == Then::Left) leave();
            if (then == Then::RunEnded) endTheRun();
            modals.closeAll();
            if (then == Then::Left || then == Then::RunEnded) logInAgain();

            const auto& [qty, at] = sent[std::size_t(c.named)];
            // Told only where nobody saw it; else the question ends as
            // ever.
            const bool unseen = then == Then::Left || then == Then::RunEnded;
            const std::string beside =
                unseen && !c.beside.empty() ? c.beside + "提交时间:" + sent.back().second + "\n" : "";
            for (const char* when : {"in the run", "on the next start"}) {
                SCOPED_TRACE(when);
                const std::string question = asked();
                EXPECT_TRUE(question.starts_with(c.opening)) << question;
                EXPECT_TRUE(question.ends_with("\n买入数量:" + qty + "\n提交时间:" + at + "\n" + beside +
                                               "请先到\"委托查询\"中查看，以免重复提交。是否仍要再次提交？"))
                    << question;
                endTheRun();
                logInAgain();
            }
            EXPECT_EQ(orders(), std::size_t(c.unknown + 1)) << "nothing more went";
        }
    }
}

// Two copies of one buy: the first's outcome unknown (its reply named no
// order), the second sent again ("再次提交") and booked. Seen, the booking
// settles the first: the buy goes without a question. Unseen (its notice
// gone under the lock before its telling ended, with no window to show it
// in; or its answer come after "退出"), the booking settles the first all
// the same: after "退出", and on the next start, the question names the
// booking alone, never the settled copy.
TEST_F(CopiesUnderTheLockTest, ABookingNobodySawSettlesTheCopiesBeforeIt) {
    enum class Then { Seen, GoneUnderTheLock, AnsweredAfterLeaving };
    const std::pair<Then, const char*> thens[] = {
        {Then::Seen, "seen"},
        {Then::GoneUnderTheLock, "its notice gone under the lock, then 退出"},
        {Then::AnsweredAfterLeaving, "answered after 退出"},
    };
    const auto booked = [this] {
        ASSERT_TRUE(net->reply(SMTradeFunStockBSView::kOrderKey, {recordSet({"ordersno"}, {{"1002"}})}));
        foundation::RunLoop::main().poll();
    };
    for (const auto& [then, how] : thens) {
        SCOPED_TRACE(how);
        startAfresh();
        buy("100");
        ASSERT_TRUE(net->reply(SMTradeFunStockBSView::kOrderKey, {recordSet({"ordersno"}, {})}));
        modals.closeAll();
        advance(3);
        modals.clear();
        buy("200");
        ASSERT_TRUE(modals.press(SMTradeBaseView::kAskResubmitButton));
        const std::string second = now();
        switch (then) {
        case Then::Seen:
            booked();
            modals.closeAll();
            EXPECT_EQ(asked("300"), "") << "nothing owed";
            continue;
        case Then::GoneUnderTheLock:
            comesTheLock();
            ui::Application::sharedApplication().setKeyWindow(nullptr);
            booked();
            window->makeKeyWindow();
            leave();
            break;
        case Then::AnsweredAfterLeaving:
            comesTheLock();
            leave();
            booked();
            EXPECT_EQ(modals.top(), nullptr) << "nothing over the login form";
            break;
        }
        logInAgain();
        for (const char* when : {"in the run", "on the next start"}) {
            SCOPED_TRACE(when);
            const std::string question = asked();
            EXPECT_TRUE(question ==
                        "上一笔提交已收到答复：委托已提交,委托序号为1002\n"
                        "操作类别:买入委托\n股东账号:0011223344\n证券代码:002111\n证券名称:华北制药\n"
                        "委托方式:限价委托\n买入价格:4.60\n买入数量:200\n提交时间:" +
                            second + "\n请先到\"委托查询\"中查看，以免重复提交。是否仍要再次提交？")
                << question;
            endTheRun();
            logInAgain();
        }
        EXPECT_EQ(orders(), 2u) << "nothing more went";
    }
}

// Copies answered while the lock is up, none seen: the first booked (its
// answer waited while the others went), the others refused. Dropped by
// "退出" or left when the app ends, the question before the buy names the
// latest refusal and, beside it, the booking (never an earlier refusal in
// its place): in the run and on the next start.
TEST_F(CopiesUnderTheLockTest, TwoAnswersNobodySawAreBothNamed) {
    using Net = FakeTradeNetwork;
    for (const std::size_t copies : {2, 3})
        for (const bool runEnded : {false, true}) {
            SCOPED_TRACE(std::to_string(copies) + (runEnded ? " copies, the app ended" : " copies, dropped by 退出"));
            startAfresh();
            buy("100");
            const std::string first = now();
            modals.closeAll();
            std::string last;
            std::string lastQty;
            for (std::size_t copy = 1; copy < copies; ++copy) {
                advance(3);
                modals.clear();
                lastQty = std::to_string(1000000 - 100 * copy);
                buy(lastQty);
                ASSERT_TRUE(modals.press(SMTradeBaseView::kAskResubmitButton));
                last = now();
            }
            comesTheLock();
            ASSERT_TRUE(net->reply(SMTradeFunStockBSView::kOrderKey, {recordSet({"ordersno"}, {{"1001"}})},
                                   Net::Pick::Oldest));
            for (std::size_t copy = 1; copy < copies; ++copy)
                ASSERT_TRUE(net->reply(SMTradeFunStockBSView::kOrderKey, {errorSet("可用资金不足")}, Net::Pick::Oldest));
            foundation::RunLoop::main().poll(); // the lock takes their notices
            if (runEnded)
                endTheRun();
            else
                leave();
            modals.closeAll();
            logInAgain();
            for (const char* when : {"in the run", "on the next start"}) {
                SCOPED_TRACE(when);
                const std::string question = asked();
                EXPECT_TRUE(question.starts_with("上一笔提交已收到答复：可用资金不足\n")) << question;
                EXPECT_TRUE(question.ends_with("\n买入数量:" + lastQty + "\n提交时间:" + last +
                                               "\n同一委托的另一笔提交已收到答复：委托已提交,委托序号为1001\n"
                                               "买入数量:100\n提交时间:" +
                                               first +
                                               "\n请先到\"委托查询\"中查看，以免重复提交。是否仍要再次提交？"))
                    << question;
                endTheRun();
                logInAgain();
            }
            EXPECT_EQ(orders(), copies) << "nothing more went";
        }
}

// The question naming a refusal nobody saw beside the unknown outcome, on
// the phone: a short refusal shows whole; one as long as a mark keeps scrolls
// inside the box. The box and its buttons stay on screen, and "取消" takes a
// tap: nothing more goes.
TEST_F(CopiesUnderTheLockTest, TheQuestionWithARefusalBesideItFitsThePhone) {
    std::string longWords;
    while (longWords.size() < TradeUnknownOutcomes::kMaxWordsBytes)
        longWords += "可用资金不足，本次委托需冻结资金超过账户可用资金，请调整委托数量或转入资金后重试。";
    const std::pair<const char*, std::string> refusals[] = {{"short", "可用资金不足"}, {"long", longWords}};
    for (const auto& [name, words] : refusals) {
        SCOPED_TRACE(name);
        startAfresh();
        buy("100");
        ASSERT_TRUE(net->reply(SMTradeFunStockBSView::kOrderKey, {recordSet({"ordersno"}, {})}));
        modals.closeAll();
        buy("999900");
        ASSERT_TRUE(modals.press(SMTradeBaseView::kAskResubmitButton));
        comesTheLock();
        ASSERT_TRUE(net->reply(SMTradeFunStockBSView::kOrderKey, {errorSet(words)}));
        foundation::RunLoop::main().poll();
        leave();
        logInAgain();

        modals.clear();
        buy("100");
        ASSERT_NE(modals.top(), nullptr);
        ASSERT_NE(modals.question().find("同一委托的另一笔提交已收到答复："), std::string::npos)
            << modals.question();
        auto* alert = dynamic_cast<ui::AlertView*>(modals.top()->panel.get());
        ASSERT_NE(alert, nullptr);
        window->layoutIfNeeded();
        const gfx::Rect screen = window->bounds();
        auto onScreen = [&](const ui::View& view) { return view.convertRectTo(view.bounds(), window.get()); };
        auto inside = [](const gfx::Rect& outer, const gfx::Rect& inner) {
            return inner.minX() >= outer.minX() && inner.minY() >= outer.minY() &&
                   inner.maxX() <= outer.maxX() && inner.maxY() <= outer.maxY();
        };
        EXPECT_TRUE(inside(screen, onScreen(*alert))) << "the box on screen";
        for (int i = 0; i < alert->numberOfButtons(); ++i)
            EXPECT_TRUE(inside(screen, onScreen(*alert->buttonAtIndex(i)))) << i;
        const auto& scroll = alert->messageScrollView();
        if (words.size() > 100) {
            EXPECT_FALSE(scroll.isHidden()) << "the message scrolls";
            EXPECT_GT(scroll.contentSize().height, scroll.bounds().height());
        }
        shot(std::string("resubmit-question-refusal-beside-") + name);
        ASSERT_TRUE(driver->tap(alert->buttonAtIndex(1)));
        EXPECT_EQ(window->topModal(), nullptr);
        EXPECT_EQ(orders(), 2u) << "nothing more went";
    }
}

namespace {

// A write of the marks files that fails: as on a full disk, as on a device
// that fails as the new bytes are synced, or in a folder made read-only.
class MarksWriteFault {
public:
    MarksWriteFault(int error, std::string file) : error_(error), file_(std::move(file)) {}
    ~MarksWriteFault() { off(); }
    // False when a read-only folder cannot be made (root passes its mode).
    bool on() {
        if (error_ != 0) {
            foundation::failFileWritesForTesting(file_, 1, error_);
            return true;
        }
        folder_ = std::make_unique<testsupport::ReadOnlyFolder>(TradeUnknownOutcomes::folderPath());
        return folder_->holds();
    }
    void off() {
        if (error_ != 0) foundation::failFileWritesForTesting(file_, 0);
        folder_.reset();
    }

private:
    int error_; // 0: the folder read-only
    std::string file_;
    std::unique_ptr<testsupport::ReadOnlyFolder> folder_;
};

} // namespace

// A write of the marks file that fails once (the disk full, the device
// failing at the sync, the folder read-only) leaves the file behind what the
// app knows only until the next chance once the disk takes writes again:
// the answer that came under the lock is kept at "退出"; the end of a mark
// shown at the unlock as the next submit starts (though it goes no further
// than its question); an answer whose save failed at "退出" too as the app
// goes to the background. The next start asks about the buy only as the app
// knew it, and every other mark of the account stays.
TEST_F(CopiesUnderTheLockTest, AMarksFileWriteThatFailedIsMadeAgainAtTheNextChance) {
    const std::pair<int, const char*> faults[] = {
        {ENOSPC, "the disk full"}, {EIO, "the sync failing"}, {0, "the folder read-only"}};
    enum class At { Words, Unlock, Leave };
    const std::pair<At, const char*> moments[] = {
        {At::Words, "the answer's words"}, {At::Unlock, "the unlock"}, {At::Leave, "退出"}};
    const std::string booked = "上一笔提交已收到答复：委托已提交,委托序号为1001\n";
    for (const auto& [error, fault] : faults) {
        for (const auto& [at, moment] : moments) {
            SCOPED_TRACE(std::string(fault) + " at " + moment);
            startAfresh();
            buy("100", "000001");
            ASSERT_TRUE(net->fail(SMTradeFunStockBSView::kOrderKey,
                                  {ZELErrorTextConnectionLost, ZELErrorCodeOutcomeUnknown}));
            modals.closeAll();
            buy("100");
            comesTheLock();
            MarksWriteFault failing(error, marksFile());
            auto& marks = TradeDataBase::sharedInstance().unknownOutcomes();
            auto answer = [&] {
                ASSERT_TRUE(
                    net->reply(SMTradeFunStockBSView::kOrderKey, {recordSet({"ordersno"}, {{"1001"}})}));
                foundation::RunLoop::main().poll();
            };
            if (at != At::Unlock && !failing.on()) GTEST_SKIP() << "the folder takes files whatever its mode";
            answer();
            if (at == At::Unlock) {
                if (!failing.on()) GTEST_SKIP() << "the folder takes files whatever its mode";
                unlock();
                EXPECT_EQ(modals.top()->message(), "委托已提交,委托序号为1001");
                modals.closeAll();
            }
            if (at == At::Leave) leave();
            EXPECT_FALSE(marks.isSaved()) << "the write failed";
            failing.off();
            if (at == At::Words) leave();
            // The customer starts a buy of the other order, and cancels at
            // its question.
            if (at == At::Unlock) {
                EXPECT_TRUE(asked("100", "000001").starts_with(unknown("网络连接中断")));
            }
            if (at == At::Leave)
                foundation::NotificationCenter::defaultCenter().post(QuorvelApplicationDidEnterBackground);
            EXPECT_TRUE(marks.isSaved());

            endTheRun();
            logInAgain();
            const std::string question = asked();
            if (at == At::Unlock) {
                EXPECT_EQ(question, "") << "shown: the buy goes at once";
            } else {
                EXPECT_TRUE(question.starts_with(booked)) << question;
            }
            EXPECT_TRUE(asked("100", "000001").starts_with(unknown("网络连接中断")));
        }
    }
}

// A counter's text of a megabyte (a refusal, or a failure status) that the
// lock sets aside leaves the marks file readable: its words are kept to
// their first two kilobytes, cut between characters, and the next start
// asks naming them, beside every other mark of the account.
TEST_F(CopiesUnderTheLockTest, AnAnswerOfAMegabyteIsKeptCutAndTheMarksFileStillOpens) {
    // Its first bytes of Latin letters, so that the cut falls inside a
    // character; as long as a binary property list keeps it, whatever the
    // characters, beyond what the file's reader takes.
    std::string words(TradeUnknownOutcomes::kMaxWordsBytes - 4, 'x');
    while (words.size() < 1'050'011)
        words += "可用资金不足 (insufficient funds) ";
    const std::pair<const char*, std::function<void()>> answers[] = {
        {"a refusal", [&] { ASSERT_TRUE(net->reply(SMTradeFunStockBSView::kOrderKey, {errorSet(words)})); }},
        {"a failure status",
         [&] {
             ASSERT_TRUE(net->fail(SMTradeFunStockBSView::kOrderKey, {words, ZELErrorCodeServer}));
         }},
    };
    for (const auto& [name, answer] : answers) {
        SCOPED_TRACE(name);
        startAfresh();
        buy("100", "000001");
        ASSERT_TRUE(net->fail(SMTradeFunStockBSView::kOrderKey,
                              {ZELErrorTextConnectionLost, ZELErrorCodeOutcomeUnknown}));
        modals.closeAll();
        buy("100");
        comesTheLock();
        answer();
        foundation::RunLoop::main().poll();
        endTheRun();
        logInAgain();

        const std::string question = asked();
        const std::string opening = "上一笔提交已收到答复：";
        EXPECT_TRUE(question.starts_with(opening)) << question.substr(0, 200);
        const std::string kept = question.starts_with(opening)
                                     ? question.substr(opening.size(), question.find('\n') - opening.size())
                                     : "";
        EXPECT_EQ(kept, words.substr(0, TradeUnknownOutcomes::kMaxWordsBytes - 4) + "…")
            << "cut before the character";
        EXPECT_TRUE(asked("100", "000001").starts_with(unknown("网络连接中断")));
    }
}
