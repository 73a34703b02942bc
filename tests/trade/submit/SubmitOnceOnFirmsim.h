#pragma once

// Submit pages against the demo counter when the line fails after the
// counter has booked the request: the request reached the counter once, the
// books moved once, and the page told the customer. One fixture serves the
// ordinary customer (张明) and, on a credit login, the margin customer (李华);
// a table test starts it afresh for each case.

#include "firmsim/Faults.h"
#include "firmsim/counter/FundBook.h"
#include "foundation/Date.h"
#include "foundation/PropertyList.h"
#include "kit/ZELNetMessage.h"
#include "trade/framework/SMTradeBaseView.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/framework/TradePageRegistry.h"
#include "trade/framework/TradeUnknownOutcomes.h"
#include "trade/fund/FundTradePages.h"
#include "trade/margin/MarginTradeMenu.h"
#include "trade/stock/StockTradePages.h"
#include "trade/support/DamagedFile.h"
#include "trade/support/ResubmitQuestion.h"
#include "trade/support/TradeOnFirmsim.h"
#include "ui/Button.h"
#include "ui/View.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace submittest {

using firmsim::counter::Counter;
using firmsim::counter::Customer;

class SubmitOnceOnFirmsim : public tradetest::TradeOnFirmsim {
protected:
    // The customer the next SetUp logs in: the margin one on a credit login.
    bool margin = false;

    void SetUp() override {
        TradeOnFirmsim::SetUp();
        RegisterStockTradePages();
        RegisterFundTradePages();
        RegisterMarginTradeMenu();
        startSession();
        logInCustomer();
    }
    // The log-on's session request first, as in the application: the
    // server knows the session key before the first sealed request.
    void startSession() {
        auto& network = ZELNetwork::network();
        network.sendRequestWithObserver(&network, ZELNetworkRefreshSession, 0);
        ASSERT_TRUE(waitFor([] { return ZELCurrentSessionToken().has_value(); }));
    }
    // The fixture's customer logs in (the margin one on a credit login).
    void logInCustomer() {
        if (!margin) {
            logIn();
            return;
        }
        // After the ordinary login of the set-up (or of a restart: the home
        // keeps its marks).
        TradeDataBase::sharedInstance().restartForTesting();
        logInMargin();
    }
    // The margin customer logs in to the credit account, after a logout, as
    // the margin login does.
    void logInMargin() {
        std::vector<AccountInfo> credit, ordinary;
        std::string session;
        books->with([&](Counter& c) {
            const auto& customer = marginCustomerOf(c);
            session = c.erString(customer, 1);
            for (const auto& a : customer.accounts)
                (a.secuidType == 1 ? credit : ordinary)
                    .push_back({a.secuid, firmsim::counter::marketName(a.market), customer.name,
                                customer.custid, a.market});
        });
        auto& store = TradeDataBase::sharedInstance();
        store.clearDataBase();
        store.setErString(session, credit);
        store.setErStringPT(ordinary);
    }
    void TearDown() override {
        // Alerts left open would cover the next case's page.
        modals.closeAll();
        if (page) page->removeFromSuperview();
        page.reset();
        modals.clear();
        TradePageRegistry::resetForTesting();
        TradeOnFirmsim::TearDown();
    }
    // The app is quit while the server runs on, and started again on the
    // same home: the page, the run's submits, the connection and what the
    // trade store held in memory go; the customer logs in again.
    void quitAndStartAgain() {
        modals.closeAll();
        if (page) page->removeFromSuperview();
        page.reset();
        TradeDataBase::sharedInstance().restartForTesting();
        ZELNetwork::resetNetworkForTesting();
        manager.resetForTesting();
        ZELResetSessionForTesting();
        ASSERT_TRUE(testsupport::connectKitTo(server, manager, waitFor));
        startSession();
        logInCustomer();
        modals.clear();
    }
    // Starts again from a fresh server and login.
    void restart(bool marginLogin) {
        TearDown();
        server.log().clear(); // package ids start again with the new network
        margin = marginLogin;
        SetUp();
    }

    static Customer& marginCustomerOf(Counter& c) {
        for (auto& customer : c.customers())
            if (customer.margin) return customer;
        return c.customers().front();
    }
    // The logged-in customer's books, read under the counter's lock.
    template <class Fn>
    auto onBooks(Fn fn) {
        return books->with(
            [&](Counter& c) { return fn(c, margin ? marginCustomerOf(c) : c.customers().front()); });
    }
    firmsim::counter::Money cash(std::size_t account = 0, const char* moneytype = "0") {
        return onBooks([&](Counter&, Customer& who) {
            const auto found = who.fundAccounts.at(account).cash.find(moneytype);
            return found == who.fundAccounts.at(account).cash.end() ? firmsim::counter::Money(0)
                                                                    : found->second.balance;
        });
    }

    template <class Page, class... Args>
    std::shared_ptr<Page> show(Args&&... args) {
        auto made = std::make_shared<Page>(std::forward<Args>(args)...);
        page = made;
        phone.window->addSubview(made);
        phone.window->layoutIfNeeded();
        return made;
    }
    static std::string title(const ui::Button& button) {
        return button.titleForState(ui::ControlState::Normal).value_or("");
    }

    // An alert that tells the customer the outcome is unknown (the kit's
    // words, whatever happened).
    bool toldOutcomeUnknown() const {
        for (const auto& shown : modals.shown())
            if (shown.message().find(ZELErrorTextOutcomeUnknownTail) != std::string::npos) return true;
        return false;
    }
    // Waits until the client has its connection back and nothing queued or
    // waiting for a reply: a request it still meant to write has gone.
    bool settled() {
        return waitFor([] {
            auto& network = ZELNetwork::network();
            return network.isConnected() && network.connection()->context() &&
                   network.connection()->context()->isIdle();
        });
    }
    // The requests of the function the counter received, each id once.
    std::size_t receivedOnce(const char* mfunc, const char* sfunc) {
        const auto entries = server.log().entriesFor(mfunc, sfunc);
        for (const auto& entry : entries)
            EXPECT_EQ(server.log().receivedWithPackageId(entry.envelope.packageId), 1u);
        return entries.size();
    }

    // Fatal failures of the running test so far (a table case stops at its
    // own, not at an earlier case's).
    static int fatalFailures() {
        const auto* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
        int count = 0;
        for (int i = 0; i < result->total_part_count(); ++i)
            count += result->GetTestPartResult(i).fatally_failed() ? 1 : 0;
        return count;
    }

    struct Case {
        const char* name;
        bool margin;
        const char *mfunc, *sfunc;
        // Opens the page, fills it and confirms the submit.
        std::function<void()> submit;
        // A measure of the books the submit moves, and by how much.
        std::function<std::int64_t()> books;
        std::int64_t moves;
        // What the page tells the customer, when it has its own words.
        const char* told = nullptr;
        // Puts on the books what the submit acts on (before the fault is
        // set, so its own requests pass).
        std::function<void()> prepare = {};
    };

    // The case begun afresh: its login, and what it acts on put on the
    // books. False, the failure reported, when that did not succeed.
    bool begin(const Case& c) {
        restart(c.margin);
        if (!c.prepare) return true;
        const int failed = fatalFailures();
        c.prepare();
        if (fatalFailures() > failed) return false;
        if (!settled()) {
            ADD_FAILURE() << "still busy after putting on the books what the submit acts on";
            return false;
        }
        modals.clear();
        return true;
    }
    // Submits the case's request with the fault applied to it; the page
    // must end showing `told`, the counter having received the function
    // `arrivals` times (each package once).
    void run(const Case& c, firmsim::FaultMode mode = firmsim::FaultMode::Close,
             std::string told = ZELErrorTextConnectionLost, std::size_t arrivals = 1, int faults = 1) {
        if (c.told) told = c.told;
        SCOPED_TRACE(std::string(c.name) + ", " + firmsim::faultModeName(mode));
        if (!begin(c)) return;
        const int failed = fatalFailures();
        server.faults().add(firmsim::FaultPlan::Entry{firmsim::Fault(mode), c.mfunc, c.sfunc, faults, false});
        const std::size_t earlier = server.log().entriesFor(c.mfunc, c.sfunc).size();
        const std::int64_t before = c.books();
        c.submit();
        if (fatalFailures() > failed) return;
        EXPECT_TRUE(waitAdvancing([&] { return shows(told); })) << lastMessage();
        ASSERT_TRUE(settled());
        EXPECT_EQ(receivedOnce(c.mfunc, c.sfunc) - earlier, arrivals);
        EXPECT_EQ(c.books() - before, c.moves);
        if (mode == firmsim::FaultMode::Close || mode == firmsim::FaultMode::NoRows) {
            shot(std::string(mode == firmsim::FaultMode::Close ? "submit-once-" : "submit-no-row-") +
                 c.mfunc + "-" + c.sfunc);
        }
    }
    // What becomes of a submit's page while the submit waits for its answer.
    enum class Leaving {
        LateAnswer,   // the page goes; the answer comes after
        NoAnswer,     // the page goes; no answer ever comes
        Quit,         // no answer comes; the app is quit and started again
        SecondSubmit, // the page stays; the same submit again from another page, then the answer
    };
    static const char* leavingName(Leaving how) {
        switch (how) {
        case Leaving::LateAnswer:
            return "late answer";
        case Leaving::NoAnswer:
            return "no answer";
        case Leaving::Quit:
            return "quit";
        case Leaving::SecondSubmit:
            return "a second submit";
        }
        return "";
    }
    // The case's submit reaches the counter, which books it, and its answer
    // waits (or never comes); meanwhile its page goes (another page takes
    // its place) or the app is quit. The counter received it once and
    // booked it once, and the customer is told: the answer over whatever is
    // on show, or that its outcome is unknown. Unless the answer came, the
    // same submit again (`same`: the case's own submit names the same
    // order) asks first, naming it, and "取消" sends nothing.
    //
    // A second submit of the same order while the first waits (from a page
    // of its own; the first page stays) asks first, naming the first as
    // waiting for its answer; "取消" sends nothing and leaves the first as it
    // was: its answer is told, the counter booked it once, and nothing is
    // owed on the order any more.
    void runLeaving(const Case& c, Leaving how, bool same = true) {
        if (how == Leaving::SecondSubmit && !same) return;
        SCOPED_TRACE(std::string(c.name) + ", " + leavingName(how));
        if (!begin(c)) return;
        const int failed = fatalFailures();
        auto gate = std::make_shared<firmsim::Gate>();
        const bool answered = how == Leaving::LateAnswer || how == Leaving::SecondSubmit;
        firmsim::Fault fault(answered ? firmsim::FaultMode::Delay : firmsim::FaultMode::NoReply);
        fault.gate = gate;
        server.faults().add(firmsim::FaultPlan::Entry{fault, c.mfunc, c.sfunc, 1, false});
        const std::size_t earlier = server.log().entriesFor(c.mfunc, c.sfunc).size();
        const std::int64_t before = c.books();
        c.submit();
        if (fatalFailures() > failed) return;
        ASSERT_TRUE(waitFor([&] { return server.log().entriesFor(c.mfunc, c.sfunc).size() > earlier; }));
        modals.closeAll();
        modals.clear();
        switch (how) {
        case Leaving::SecondSubmit:
            c.submit();
            if (fatalFailures() > failed) return;
            EXPECT_TRUE(modals.question().starts_with(tradetest::unknown("尚未收到答复")))
                << modals.question();
            ASSERT_TRUE(modals.press("取消"));
            modals.closeAll();
            modals.clear();
            gate->open();
            EXPECT_TRUE(waitFor([&] { return modals.last() != nullptr; })) << "no word of the answer";
            break;
        case Leaving::Quit:
            leavePage();
            quitAndStartAgain();
            if (fatalFailures() > failed) return;
            break;
        case Leaving::LateAnswer:
            leavePage();
            gate->open();
            EXPECT_TRUE(waitFor([&] { return modals.last() != nullptr; })) << "no word of the answer";
            EXPECT_EQ(lastTitle(), "温馨提示") << lastMessage();
            break;
        case Leaving::NoAnswer:
            leavePage();
            EXPECT_TRUE(waitAdvancing([&] { return shows(ZELErrorTextNoReply); })) << lastMessage();
            break;
        }
        ASSERT_TRUE(settled());
        EXPECT_EQ(receivedOnce(c.mfunc, c.sfunc) - earlier, 1u);
        EXPECT_EQ(c.books() - before, c.moves);
        const bool marked = !TradeDataBase::sharedInstance().unknownOutcomes().empty();
        EXPECT_EQ(marked, !answered);
        if (answered || !same) return;
        SCOPED_TRACE("the same submit again");
        modals.closeAll();
        modals.clear();
        const std::size_t sent = server.log().entriesFor(c.mfunc, c.sfunc).size();
        c.submit();
        if (fatalFailures() > failed) return;
        // Its outcome is unknown: no answer came, or none had come yet when
        // the app went.
        const std::string question = modals.question();
        EXPECT_TRUE(question.starts_with("上一笔提交的结果未知（")) << question;
        EXPECT_EQ(question.starts_with(tradetest::unknown("尚未收到答复")), how == Leaving::Quit) << question;
        modals.press("取消");
        ASSERT_TRUE(settled());
        EXPECT_EQ(server.log().entriesFor(c.mfunc, c.sfunc).size(), sent);
    }
    // A reply body as it may come: cut inside the header of its first set
    // or where a set loses an area its cells need; or whole, with bytes after
    // it that form no set (they end the split), with zero bytes after it
    // (read as an empty set: nothing is missing), or behind a set without
    // columns that counts more records than bytes follow (they take none).
    // A refusal is the counter's: it books nothing.
    struct ReplyShape {
        const char* name;
        bool refused;
        std::function<void(std::vector<std::uint8_t>& body)> reshape;
        bool whole;
    };
    static std::vector<ReplyShape> replyShapes() {
        return {
            {"a refusal cut in its first set's descriptors", true, [](auto& body) { body.resize(12); },
             false},
            {"a refusal cut in its extension area", true, [](auto& body) { body.pop_back(); }, false},
            {"an answer followed by a set cut in its descriptors", false,
             [](auto& body) {
                 const std::vector<std::uint8_t> head(body.begin(), body.begin() + 12);
                 body.insert(body.end(), head.begin(), head.end());
             },
             true},
            {"a whole answer with 4 zero bytes after it", false,
             [](auto& body) { body.insert(body.end(), 4, 0); }, true},
            {"a whole answer with 01 00 00 00 after it", false,
             [](auto& body) {
                 body.insert(body.end(), {1, 0, 0, 0});
             },
             true},
            {"an answer followed by a set of one column counting no records, its areas missing", false,
             [](auto& body) {
                 body.insert(body.end(), {1, 0, 0, 0, 4, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
             },
             true},
            {"an answer behind a set without columns counting 1000 records", false,
             [](auto& body) {
                 body.insert(body.begin(), {0, 0, 0, 0, 0xe8, 0x03, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
             },
             true},
        };
    }
    // The case's submit, refused or booked by the counter, answered with the
    // reply reshaped: a reply that came cut is told as one that cannot be
    // read, whatever it would have read as, its outcome is unknown and
    // `unchanged` holds (what an answer would change in the session); the
    // same submit again after a refusal asks first, and "取消" sends nothing.
    // A whole one is the counter's answer, `answered`.
    void runReshaped(const Case& c, const ReplyShape& shape, const std::string& answered,
                     const std::function<bool()>& unchanged) {
        SCOPED_TRACE(std::string(c.name) + ", " + shape.name);
        if (!begin(c)) return;
        const int failed = fatalFailures();
        firmsim::Fault fault(shape.refused ? firmsim::FaultMode::Refused : firmsim::FaultMode::Reshaped);
        fault.message = "原交易密码错误";
        fault.reshape = shape.reshape;
        server.faults().add(firmsim::FaultPlan::Entry{fault, c.mfunc, c.sfunc, 1, false});
        const std::size_t earlier = server.log().entriesFor(c.mfunc, c.sfunc).size();
        const std::int64_t before = c.books();
        c.submit();
        if (fatalFailures() > failed) return;
        const std::string told = shape.whole ? answered : std::string(ZELErrorTextUnreadableReply);
        EXPECT_TRUE(waitAdvancing([&] { return shows(told); })) << lastMessage();
        ASSERT_TRUE(settled());
        EXPECT_EQ(receivedOnce(c.mfunc, c.sfunc) - earlier, 1u);
        EXPECT_EQ(c.books() - before, shape.refused ? 0 : c.moves);
        EXPECT_EQ(TradeDataBase::sharedInstance().unknownOutcomes().empty(), shape.whole);
        if (shape.whole) return;
        EXPECT_TRUE(unchanged()) << "changed by a reply that came cut";
        if (!shape.refused) return;
        modals.closeAll();
        modals.clear();
        c.submit();
        if (fatalFailures() > failed) return;
        EXPECT_TRUE(modals.question().starts_with("上一笔提交的结果未知（应答无法读取）"))
            << modals.question();
        modals.press("取消");
        ASSERT_TRUE(settled());
        EXPECT_EQ(server.log().entriesFor(c.mfunc, c.sfunc).size(), earlier + 1);
    }
    // The customer goes elsewhere: the page on show is taken down (a
    // fixture whose pages stand elsewhere takes them down itself).
    virtual void leavePage() {
        ASSERT_NE(page, nullptr);
        page->removeFromSuperview();
        page.reset();
    }
    // A submit sent again ("再次提交") after the question, and what becomes
    // of it and of the submit the question was about.
    enum class Copy {
        Refused,           // the first's line was lost; the counter refuses the copy
        FailureStatus,     // the first's line was lost; the copy meets a failure status
        Booked,            // the first's line was lost; the counter books the copy
        FirstUnknownLater, // the first waits; the copy is booked; the first never hears
        CopyWithoutRows,   // the first waits; the copy's reply has no rows; the first is booked
        CopyFailureStatus, // the first waits; the copy meets a failure status; the first is booked
        CopyNoReply,       // the first waits; the copy hears nothing; the first is booked
        FirstBookedLater,  // the first waits; the copy is booked; the first is booked; the app starts again
    };
    static const char* copyName(Copy how) {
        switch (how) {
        case Copy::Refused:
            return "a copy refused";
        case Copy::FailureStatus:
            return "a copy failing with a status";
        case Copy::Booked:
            return "a copy booked";
        case Copy::FirstUnknownLater:
            return "the first unknown after its copy was booked";
        case Copy::CopyWithoutRows:
            return "a copy's reply without rows, then the first booked";
        case Copy::CopyFailureStatus:
            return "a copy failing with a status, then the first booked";
        case Copy::CopyNoReply:
            return "a copy unanswered, the first booked";
        case Copy::FirstBookedLater:
            return "a copy booked, then the first booked, and a restart";
        }
        return "";
    }
    // The case's submit goes, and the same submit again after the question
    // ("再次提交"), from a page of its own (the first page stays, unless
    // `gone`: then both go once the copy went, and the keeper tells each
    // outcome). The counter receives each once and books what it takes;
    // then the same submit again asks first exactly while one of them has
    // an unknown outcome that no booked copy settled, naming the latest of
    // them whose outcome is least known (no answer before a failure status),
    // and goes at once otherwise. `answered`: the words of the
    // counter's answer to the case's submit.
    void runCopy(const Case& c, Copy how, bool gone, const std::string& answered) {
        using firmsim::FaultMode;
        SCOPED_TRACE(std::string(c.name) + ", " + copyName(how) +
                     (gone ? ", the pages gone" : ", on the page"));
        if (!begin(c)) return;
        const int failed = fatalFailures();
        constexpr const char* kRefusal = "可用资金不足";
        const bool firstWaits = how == Copy::FirstUnknownLater || how == Copy::CopyWithoutRows ||
                                how == Copy::CopyFailureStatus || how == Copy::CopyNoReply ||
                                how == Copy::FirstBookedLater;
        auto gate = std::make_shared<firmsim::Gate>();
        firmsim::Fault first(firstWaits ? FaultMode::Delay : FaultMode::Close);
        if (how == Copy::FirstUnknownLater) first = firmsim::Fault(FaultMode::NoReply);
        if (first.mode == FaultMode::Delay) first.gate = gate;
        firmsim::Fault copy;
        if (how == Copy::Refused) {
            copy = firmsim::Fault(FaultMode::Refused);
            copy.message = kRefusal;
        }
        if (how == Copy::FailureStatus || how == Copy::CopyFailureStatus)
            copy = firmsim::Fault(FaultMode::Failure);
        if (how == Copy::CopyWithoutRows) copy = firmsim::Fault(FaultMode::NoRows);
        if (how == Copy::CopyNoReply) copy = firmsim::Fault(FaultMode::NoReply);
        server.faults().add(firmsim::FaultPlan::Entry{first, c.mfunc, c.sfunc, 1, false});
        if (copy.mode != FaultMode::None)
            server.faults().add(firmsim::FaultPlan::Entry{copy, c.mfunc, c.sfunc, 1, false});
        const std::size_t earlier = server.log().entriesFor(c.mfunc, c.sfunc).size();
        const std::int64_t before = c.books();
        c.submit();
        if (fatalFailures() > failed) return;
        const std::shared_ptr<ui::View> firstPage = page;
        if (firstWaits) {
            ASSERT_TRUE(waitFor([&] { return server.log().entriesFor(c.mfunc, c.sfunc).size() > earlier; }));
        } else {
            EXPECT_TRUE(waitAdvancing([&] { return shows(ZELErrorTextConnectionLost); })) << lastMessage();
            ASSERT_TRUE(settled());
        }
        modals.closeAll();
        modals.clear();
        c.submit();
        if (fatalFailures() > failed) return;
        EXPECT_TRUE(
            modals.question().starts_with(tradetest::unknown(firstWaits ? "尚未收到答复" : "网络连接中断")))
            << modals.question();
        ASSERT_TRUE(modals.press("再次提交"));
        if (gone) {
            firstPage->removeFromSuperview();
            leavePage();
        }
        switch (how) {
        case Copy::Refused:
            EXPECT_TRUE(waitFor([&] { return shows(kRefusal); })) << lastMessage();
            break;
        case Copy::FailureStatus:
            EXPECT_TRUE(waitFor([&] { return shows("后台异常(7)"); })) << lastMessage();
            break;
        case Copy::Booked:
            EXPECT_TRUE(waitFor([&] { return shows(answered); })) << lastMessage();
            break;
        case Copy::FirstUnknownLater:
            EXPECT_TRUE(waitFor([&] { return shows(answered); })) << lastMessage();
            EXPECT_TRUE(waitAdvancing([&] { return shows(ZELErrorTextNoReply); })) << lastMessage();
            break;
        case Copy::CopyWithoutRows:
            ASSERT_TRUE(
                waitFor([&] { return server.log().entriesFor(c.mfunc, c.sfunc).size() == earlier + 2; }));
            EXPECT_TRUE(waitFor([&] { return modals.last() != nullptr; })) << "no word of the copy";
            gate->open();
            EXPECT_TRUE(waitFor([&] { return shows(answered); })) << lastMessage();
            break;
        case Copy::CopyFailureStatus:
            EXPECT_TRUE(waitFor([&] { return shows("后台异常(7)"); })) << lastMessage();
            gate->open();
            EXPECT_TRUE(waitFor([&] { return shows(answered); })) << lastMessage();
            break;
        case Copy::CopyNoReply:
            ASSERT_TRUE(
                waitFor([&] { return server.log().entriesFor(c.mfunc, c.sfunc).size() == earlier + 2; }));
            gate->open();
            EXPECT_TRUE(waitFor([&] { return shows(answered); })) << lastMessage();
            EXPECT_TRUE(waitAdvancing([&] { return shows(ZELErrorTextNoReply); })) << lastMessage();
            break;
        case Copy::FirstBookedLater:
            EXPECT_TRUE(waitFor([&] { return shows(answered); })) << lastMessage();
            modals.closeAll();
            modals.clear();
            gate->open();
            EXPECT_TRUE(waitFor([&] { return shows(answered); })) << "the first's own answer";
            break;
        }
        ASSERT_TRUE(settled());
        EXPECT_EQ(receivedOnce(c.mfunc, c.sfunc) - earlier, 2u);
        EXPECT_EQ(c.books() - before, (how == Copy::Refused ? 1 : 2) * c.moves);

        SCOPED_TRACE("the same submit again");
        std::string asked;
        switch (how) {
        case Copy::Refused:
        case Copy::FailureStatus: // the first's outcome is still unknown
            asked = tradetest::unknown("网络连接中断");
            break;
        case Copy::CopyFailureStatus:
            asked = "上一笔提交已收到答复：后台异常(7)\n";
            break;
        case Copy::Booked:
        case Copy::FirstBookedLater:
            break;
        case Copy::FirstUnknownLater:
        case Copy::CopyNoReply:
            asked = tradetest::unknown("15秒内未收到应答");
            break;
        case Copy::CopyWithoutRows:
            asked = tradetest::unknown("应答中没有处理结果");
            break;
        }
        // Every submit of the order was answered: the next start keeps
        // nothing of it.
        if (how == Copy::FirstBookedLater) {
            quitAndStartAgain();
            if (fatalFailures() > failed) return;
        }
        modals.closeAll();
        modals.clear();
        const std::size_t sent = server.log().entriesFor(c.mfunc, c.sfunc).size();
        c.submit();
        if (fatalFailures() > failed) return;
        if (asked.empty()) {
            EXPECT_TRUE(modals.question().empty()) << modals.question();
            EXPECT_TRUE(waitFor([&] { return shows(answered); })) << lastMessage();
        } else {
            EXPECT_TRUE(modals.question().starts_with(asked)) << modals.question();
            ASSERT_TRUE(modals.press("取消"));
        }
        ASSERT_TRUE(settled());
        EXPECT_EQ(server.log().entriesFor(c.mfunc, c.sfunc).size(), sent + (asked.empty() ? 1 : 0));
    }
    // Every way of runCopy, on the page and with the pages gone.
    void runCopies(const Case& c, const std::string& answered) {
        for (const Copy how : {Copy::Refused, Copy::FailureStatus, Copy::Booked, Copy::FirstUnknownLater,
                               Copy::CopyWithoutRows, Copy::CopyFailureStatus, Copy::CopyNoReply,
                               Copy::FirstBookedLater})
            for (const bool gone : {false, true})
                runCopy(c, how, gone, answered);
    }
    // Every case of a table so; `again`: the cases whose own submit, run
    // again, is the same order (not a cancel of another new order, nor a
    // step the page no longer offers).
    void runLeavingAll(const std::vector<Case>& cases, Leaving how, const std::set<std::string>& again) {
        for (const auto& c : cases)
            runLeaving(c, how, again.count(c.name) != 0);
    }
    // Two submits from pages of the same function: one business of one
    // thing, or two businesses of one code.
    struct Pair {
        const char* name;
        bool margin;
        const char *mfunc, *sfunc;
        std::function<void()> first, second;
        bool same; // the same order
    };
    // The first meets a line that closes once the counter booked it. The
    // second, from the other page, then asks first when it is the same order
    // ("取消": nothing goes); another business goes at once, and the first's
    // mark stays: the first again still asks.
    void runPair(const Pair& p) {
        SCOPED_TRACE(p.name);
        restart(p.margin);
        const int failed = fatalFailures();
        server.faults().add(
            firmsim::FaultPlan::Entry{firmsim::Fault(firmsim::FaultMode::Close), p.mfunc, p.sfunc, 1, false});
        p.first();
        if (fatalFailures() > failed) return;
        ASSERT_TRUE(waitAdvancing([&] { return shows(ZELErrorTextConnectionLost); })) << lastMessage();
        ASSERT_TRUE(settled());
        modals.closeAll();
        modals.clear();
        const std::size_t sent = server.log().entriesFor(p.mfunc, p.sfunc).size();
        p.second();
        if (fatalFailures() > failed) return;
        if (p.same) {
            EXPECT_TRUE(modals.question().starts_with(tradetest::unknown("网络连接中断")))
                << modals.question();
            modals.press("取消");
            ASSERT_TRUE(settled());
            EXPECT_EQ(server.log().entriesFor(p.mfunc, p.sfunc).size(), sent);
            return;
        }
        EXPECT_EQ(modals.question(), "");
        modals.press("取消");
        ASSERT_TRUE(waitFor([&] { return server.log().entriesFor(p.mfunc, p.sfunc).size() == sent + 1; }));
        ASSERT_TRUE(settled());
        modals.closeAll();
        modals.clear();
        SCOPED_TRACE("the first again");
        p.first();
        if (fatalFailures() > failed) return;
        EXPECT_TRUE(modals.question().starts_with(tradetest::unknown("网络连接中断"))) << modals.question();
        modals.press("取消");
        ASSERT_TRUE(settled());
        EXPECT_EQ(server.log().entriesFor(p.mfunc, p.sfunc).size(), sent + 1);
    }
    std::string lastTitle() const { return modals.last() ? modals.last()->title() : "<no alert>"; }

    // A page's answer to a reply without a row: its text, and what it does
    // after such a reply, when the test looks.
    struct Rowless {
        const char* name; // the case of the table
        std::string told;
        // The menu's entry the question names, and a line of the order it
        // names.
        const char* checkIn;
        const char* line;
        std::function<bool()> followed = {};
        // The same submit again, when not the case's own (which may make
        // another order: a cancel of a new order).
        std::function<void()> again = {};
    };
    // The counter books the named case's submit and answers it with its sets
    // but no row: the page says the outcome is unknown, the counter has the
    // request once, and the next submit of the order, from a page built
    // anew (or the same page, when the case says so), asks first, naming the
    // order and where to check it; "取消" sends nothing more.
    void runWithoutRow(const std::vector<Case>& cases, const Rowless& rowless) {
        const auto found = std::find_if(cases.begin(), cases.end(),
                                        [&](const Case& c) { return std::string(c.name) == rowless.name; });
        ASSERT_NE(found, cases.end()) << rowless.name;
        Case c = *found;
        c.told = nullptr;
        const int failed = fatalFailures();
        run(c, firmsim::FaultMode::NoRows, rowless.told);
        if (fatalFailures() > failed) return;
        SCOPED_TRACE(std::string(c.name) + ", the next submit");
        if (rowless.followed) {
            EXPECT_TRUE(rowless.followed());
        }
        const std::size_t sent = server.log().entriesFor(c.mfunc, c.sfunc).size();
        modals.closeAll();
        modals.clear();
        if (rowless.again)
            rowless.again();
        else
            c.submit();
        if (fatalFailures() > failed) return;
        EXPECT_TRUE(tradetest::asksAbout(modals.question(), tradetest::unknown("应答中没有处理结果"),
                                         rowless.line, rowless.checkIn))
            << modals.question();
        ASSERT_TRUE(modals.press("取消"));
        ASSERT_TRUE(settled());
        EXPECT_EQ(server.log().entriesFor(c.mfunc, c.sfunc).size(), sent);
    }
    // True while the page on show is a Page that passes the check.
    template <class Page>
    std::function<bool()> onPage(std::function<bool(Page&)> check) {
        return [this, check] {
            auto* shown = dynamic_cast<Page*>(page.get());
            return shown && check(*shown);
        };
    }
    bool shows(const std::string& text) const {
        for (const auto& shown : modals.shown())
            if (shown.message().find(text) != std::string::npos) return true;
        return false;
    }
    std::string lastMessage() const { return modals.last() ? modals.last()->message() : "<no alert>"; }
    // Waits while moving the virtual clock on, past the reply time-out.
    static bool waitAdvancing(const std::function<bool()>& done) {
        auto& loop = foundation::RunLoop::main();
        for (int step = 0; step < 60; ++step) {
            if (loop.runUntil(done, 0.1)) return true;
            loop.advance(0.5);
        }
        return done();
    }

    std::int64_t orders() {
        return onBooks([](Counter&, Customer& who) { return std::int64_t(who.orders.size()); });
    }
    std::int64_t cancelledOrders() {
        return onBooks([](Counter&, Customer& who) {
            return std::int64_t(std::count_if(who.orders.begin(), who.orders.end(),
                                              [](const auto& o) { return o.cancelled > 0; }));
        });
    }
    std::int64_t fundHolding(const std::string& ofcode) {
        return onBooks([&](Counter& c, Customer& who) {
            auto* holding = firmsim::counter::FundBook::of(c).of(who).holding(ofcode);
            return holding ? std::int64_t(holding->available) : std::int64_t(-1);
        });
    }
    std::int64_t frozenCash() {
        return onBooks([](Counter&, Customer& who) { return std::int64_t(who.mainFund().cash["0"].frozen); });
    }
    std::int64_t available() {
        return onBooks(
            [](Counter&, Customer& who) { return std::int64_t(who.mainFund().cash["0"].available); });
    }
    std::int64_t held(const std::string& secuid, const std::string& code) {
        return onBooks([&](Counter&, Customer& who) {
            for (const auto& p : who.positions)
                if (p.secuid == secuid && p.stkcode == code) return p.quantity;
            return std::int64_t(0);
        });
    }
    // What of a position can still be sold or moved.
    std::int64_t usable(const std::string& secuid, const std::string& code) {
        return onBooks([&](Counter&, Customer& who) {
            const auto* p = who.position(secuid, code);
            return p ? p->available : std::int64_t(0);
        });
    }
    std::int64_t fundOrders() {
        return onBooks([](Counter& c, Customer& who) {
            return std::int64_t(firmsim::counter::FundBook::of(c).of(who).orders.size());
        });
    }

    // The case's submit is booked by the counter and gets no reply (told
    // unknown, marked), and the app quits; meanwhile the account's marks
    // file is damaged. After the start and the login the same submit does
    // not go at once: the question says that the earlier outcomes on this
    // device cannot be read and where to check (the entry); "取消" sends
    // nothing, and the file stays aside, never written over. Started again
    // before the customer went on, it asks again; "继续提交" sends it once
    // and the page tells the counter's answer (told). From then on the
    // account's marks start afresh: after another start it goes at once.
    // (The package ids start again with each start: the arrivals are
    // counted as the server logged them.)
    void runWithUnreadableMarks(const Case& c, const tradetest::FileDamage& damage, const std::string& checkIn,
                                const std::string& told) {
        SCOPED_TRACE(std::string(c.name) + ", the marks file " + damage.name);
        restart(c.margin);
        const int failed = fatalFailures();
        server.faults().add(
            firmsim::FaultPlan::Entry{firmsim::Fault(firmsim::FaultMode::NoReply), c.mfunc, c.sfunc, 1, false});
        const std::size_t earlier = server.log().entriesFor(c.mfunc, c.sfunc).size();
        const std::int64_t before = c.books();
        c.submit();
        if (fatalFailures() > failed) return;
        ASSERT_TRUE(waitAdvancing([&] { return shows(ZELErrorTextNoReply); })) << lastMessage();
        ASSERT_TRUE(settled());
        const std::string file = TradeUnknownOutcomes::pathFor(TradeDataBase::sharedInstance().outcomeAccount());
        const auto kept = foundation::readFile(file);
        ASSERT_TRUE(kept) << "marked";
        const foundation::Bytes damaged = damage.apply(*kept);
        modals.closeAll();
        TradeDataBase::sharedInstance().restartForTesting();
        ASSERT_TRUE(foundation::writeFileAtomically(file, damaged));
        quitAndStartAgain();
        if (fatalFailures() > failed) return;

        auto asked = [&](const char* answer) {
            modals.clear();
            c.submit();
            if (fatalFailures() > failed) return;
            EXPECT_EQ(modals.question(), tradetest::earlierUnreadable(checkIn));
            if (std::string(answer) == "取消") shot(std::string("submit-ask-unreadable-") + c.mfunc + "-" + c.sfunc);
            ASSERT_TRUE(modals.press(answer));
        };
        asked("取消");
        if (fatalFailures() > failed) return;
        ASSERT_TRUE(settled());
        EXPECT_EQ(server.log().entriesFor(c.mfunc, c.sfunc).size() - earlier, 1u) << "nothing more went";
        EXPECT_EQ(c.books() - before, c.moves);
        EXPECT_FALSE(std::filesystem::exists(file)) << "nothing written over it";
        EXPECT_EQ(foundation::readFile(file + ".unreadable"), damaged) << "kept aside";

        quitAndStartAgain();
        if (fatalFailures() > failed) return;
        asked("继续提交");
        if (fatalFailures() > failed) return;
        EXPECT_TRUE(waitForAlert(told)) << lastMessage();
        ASSERT_TRUE(settled());
        EXPECT_EQ(server.log().entriesFor(c.mfunc, c.sfunc).size() - earlier, 2u);
        EXPECT_EQ(c.books() - before, 2 * c.moves);
        EXPECT_EQ(foundation::readFile(file + ".unreadable-1"), damaged) << "still kept aside";

        quitAndStartAgain();
        if (fatalFailures() > failed) return;
        c.submit();
        if (fatalFailures() > failed) return;
        EXPECT_EQ(modals.question(), "");
        EXPECT_TRUE(waitForAlert(told)) << lastMessage();
        ASSERT_TRUE(settled());
        EXPECT_EQ(server.log().entriesFor(c.mfunc, c.sfunc).size() - earlier, 3u);
        EXPECT_EQ(c.books() - before, 3 * c.moves);
    }

    std::shared_ptr<ui::View> page;
};

} // namespace submittest
