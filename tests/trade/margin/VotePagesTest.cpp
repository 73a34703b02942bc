// The shareholder vote against the demo counter: a vote with its
// confirmation and reply, the lists of votes and proposals, the statistics
// that count it, the input checks of the form and of the statistics bar,
// the fields' typing rules, and a login without shareholder accounts.
#include "support/ClientWait.h"
#include "MarginOnFirmsim.h"

#include "foundation/Date.h"
#include "trade/framework/KTRichTitleBar.h"
#include "trade/margin/SMQueryVoteListView.h"
#include "trade/margin/SMQueryVoteResultView.h"
#include "trade/margin/SMQueryVoteView.h"
#include "trade/margin/SMVoteOrderView.h"
#include "trade/margin/UIVoteSelectDateView.h"
#include "ui/Button.h"
#include "ui/SegmentedControl.h"
#include "ui/TextField.h"

namespace {

using margintest::MarginOnFirmsim;

// The application's quote log-on comes before any trade request: its
// session request tells the server the session key, so that the first sealed
// request of a test is read, not answered "session expired" (after which a
// one-try request is never sent again).
template <class Wait>
void openSessionFirst(Wait&& waitFor) {
    auto& network = ZELNetwork::network();
    network.sendRequestWithObserver(&network, ZELNetworkRefreshSession, 0);
    // A fatal assertion returns only from this helper, so it has to stay the last step of SetUp;
    // GoogleTest then skips the test body, and no page opens without a session token.
    ASSERT_TRUE(waitFor([] { return ZELCurrentSessionToken().has_value(); }));
}

// Each test opens its pages through open(), drives them as a user would, and reads both ends: the
// page's own state, and the requests the counter received, through sent() (a field's value) and
// readable() (the requests of a kind). Function 213 carries a vote and 215 the statistics query.
class VotePagesTest : public MarginOnFirmsim {
protected:
    void SetUp() override {
        MarginOnFirmsim::SetUp();
        openSessionFirst(waitFor);
    }
    template <class Page, class... Args>
    std::shared_ptr<Page> open(Args... args) {
        // Extra arguments go to the page's constructor after the frame. The layout runs before the
        // page is returned, so that a test never works on an unplaced one. Taking the page off the
        // window again is left to the caller.
        auto page = std::make_shared<Page>(pageFrame, args...);
        phone.window->addSubview(page);
        phone.window->layoutIfNeeded();
        return page;
    }
    static std::string title(ui::Button& button) {
        // A button without a normal title reads as "", so a missing title fails the comparison
        // instead of throwing.
        return button.titleForState(ui::ControlState::Normal).value_or("");
    }
    // The index of the login's shareholder account of a market.
    static int accountOf(std::int32_t market) {
        // The result is a position in the account list, which is what setAccountTypeWithIndex()
        // takes, not the market code itself. With two accounts of one market the first is
        // returned.
        const auto& accounts = TradeDataBase::sharedInstance().account();
        for (std::size_t i = 0; i < accounts.size(); ++i)
            if (accounts[i].marketCode == market) return int(i);
        // No account of that market gives -1, which is no valid position; callers rely on the demo
        // login having one.
        return -1;
    }
    void query(SMQueryVoteResultView& page, const std::string& code, const std::string& proposal,
               int relation) {
        // The relation is a segment index, not the value sent: segment 0 ("是") travels as
        // haverelation 0 and segment 1 as 2. Both fields are set past the typing rules, so codes
        // the keyboard would refuse can be tried too.
        page.voteBar().voteCodeField().setText(code);
        page.voteBar().voteResultField().setText(proposal);
        page.voteBar().voteRelationControl().setSelectedSegmentIndex(relation);
        page.voteBar().queryData();
    }
    // Types one piece at the end of a field as the keyboard would.
    static bool type(ui::TextField& field, const std::string& piece) {
        // The field needs a delegate, since it alone decides about the piece. setText() runs only
        // after its consent, yet a refusal may still have changed the text: the delegate itself
        // turns "." in an empty field into "0.".
        auto* delegate = field.delegate();
        const std::size_t end = field.text().size();
        if (!delegate->shouldChangeCharactersInRange(field, {end, 0}, piece)) return false;
        field.setText(field.text() + piece);
        return true;
    }
};

// The steps build on one another: the vote placed first is the single row of the list and the
// shares counted by the statistics, so a step moved or dropped changes what the later pages must
// show.
TEST_F(VotePagesTest, AVoteIsListedAndCounted) {
    auto form = open<SMVoteOrderView>(0);
    EXPECT_EQ(title(form->m_bjBtn()), "同意");
    EXPECT_EQ(title(form->m_gxBtn()), "存在关系");
    shot("margin-vote-form");
    form->m_stockCodeField().setText("738114");
    form->m_stockPriceField().setText("1");
    // The account decides two fields of the vote at once: the Shanghai account gives market 1 and
    // secuid E055667788 below.
    form->setAccountTypeWithIndex(accountOf(firmsim::counter::kMarketShanghaiA));
    form->showListWithBtn(&form->m_bjBtn());
    // Choices count from 0 and the sent values from 1: the third opinion, index 2, leaves as
    // orderqty 3, and the second relation, index 1, as haverelation 2.
    ASSERT_TRUE(modals.choose(2));
    form->showListWithBtn(&form->m_gxBtn());
    ASSERT_TRUE(modals.choose(1));
    EXPECT_EQ(title(form->m_bjBtn()), "弃权");
    EXPECT_EQ(title(form->m_gxBtn()), "不存在关系");
    form->verifyInput();
    ASSERT_TRUE(modals.last());
    EXPECT_EQ(modals.last()->title(), "网上投票交易确认");
    // The text names the opinion but not the relation, so the relation can only be checked on the
    // button and in the request.
    EXPECT_EQ(modals.last()->message(),
              "操作类别:网上投票\n投票代码:738114\n议案代码:1\n投票议案:选举型\n表决意见:弃权\n\n"
              "是否确认以上网上投票委托?");
    EXPECT_EQ(modals.last()->buttons(), (std::vector<std::string>{"网上投票", "取消"}));
    ASSERT_TRUE(modals.press(0));
    ASSERT_TRUE(waitForAlert("网上投票委托已提交。委托序号为"));
    EXPECT_EQ(modals.last()->title(), "温馨提示");
    ASSERT_TRUE(modals.press("关闭"));
    const std::vector<std::pair<const char*, const char*>> pairs = {
        {"market", "1"},     {"secuid", "E055667788"}, {"stkcode", "738114"},
        {"orderprice", "1"}, {"orderqty", "3"},        {"haverelation", "2"}};
    for (const auto& [name, value] : pairs)
        EXPECT_EQ(sent("500", "213", name), value) << name;
    // Exactly one request shows that the confirmation sent the vote once and nothing repeated it.
    EXPECT_EQ(readable("500", "213").size(), 1u);
    EXPECT_EQ(form->stockCode(), "738114"); // the form keeps what was typed
    form->removeFromSuperview();

    auto votes = open<SMQueryVoteListView>();
    votes->prepareSomething();
    ASSERT_TRUE(waitFor([&] { return votes->rowCount() == 1; }));
    EXPECT_EQ(votes->record(0).at("opinion"), "弃权");
    EXPECT_EQ(votes->grid().getRowData(0)->at(0), "江临银行");
    votes->removeFromSuperview();

    auto proposals = open<SMQueryVoteView>();
    proposals->prepareSomething();
    ASSERT_TRUE(waitFor([&] { return proposals->rowCount() > 0; }));
    // The code stands first in the counter's set yet shows in the locked column.
    EXPECT_EQ(proposals->grid().lockTitleBar()->titles(), (std::vector<std::string>{"证券名称"}));
    EXPECT_EQ(proposals->grid().getRowData(0)->at(1), proposals->record(0).at("stkcode"));
    shot("margin-vote-proposals");
    proposals->removeFromSuperview();

    auto result = open<SMQueryVoteResultView>();
    result->prepareSomething();
    // A missing request proves nothing until the page has had time to send one, so the loop runs
    // on for a second and the client comes to rest before the count is read.
    foundation::RunLoop::main().advance(1);
    ASSERT_TRUE(testsupport::waitForIdle());
    EXPECT_EQ(readable("500", "215").size(), 0u); // nothing until "查询"
    // Segment 1 is the relation the vote was cast with. The other segment would find no shares, as
    // the last query of this test shows.
    query(*result, "738114", "1", 1);
    ASSERT_TRUE(waitFor([&] { return result->rowCount() == 1; }));
    const std::vector<std::pair<const char*, std::string>> asked = {
        {"rzrq", "1"},
        {"market", ""},
        {"stkcode", "738114"},
        {"orderprice", "1"},
        {"haverelation", "2"},
        {"enddate", std::to_string(UISelectDateView::todayNumber())},
        {"begindate", UISelectDateView::getTodayDate(false).substr(0, 8)}};
    for (const auto& [name, value] : asked)
        EXPECT_EQ(sent("500", "215", name), value) << name;
    EXPECT_EQ(result->record(0).at("abstainqty"), "2000"); // the shares the account holds
    shot("margin-vote-result");

    // Related parties ("是") voted nothing on it.
    query(*result, "738114", "1", 0);
    // The first query already counts as one, so the second is awaited as a total of 2.
    ASSERT_TRUE(waitForAnswer([&] { return readable("500", "215").size() == 2; }));
    EXPECT_EQ(sent("500", "215", "haverelation"), "0");
    // The grid still holds the row of the first query, with 2000, until the new answer is taken
    // in; the wait is therefore for the value and not for a row count.
    ASSERT_TRUE(waitFor([&] { return result->record(0).at("abstainqty") == "0"; }));
}

// Each input goes through both pages, because their checks differ. The form is answered first and
// its dialog closed, then the same input goes to the statistics bar.
TEST_F(VotePagesTest, InputsAreCheckedBeforeAnythingIsSent) {
    struct Case {
        const char* code;
        const char* proposal;
        const char* onForm;   // the form's refusal (empty: confirmation)
        const char* onResult; // the statistics bar's refusal (empty: sent)
    };
    // A code of five digits is refused by both pages, one of seven only by the form. An empty
    // proposal is likewise refused by both, "0.00" only by the form; the bar sends it.
    const std::vector<Case> cases = {
        {"", "1", "请输入投票代码", "请输入投票代码"},
        {"73811", "1", "输入的投票代码有误", "输入的投票代码有误"},
        {"7381140", "1", "输入的投票代码有误", ""},
        {"738114", "", "请输入议案代码", "请输入议案代码"},
        {"738114", "0.00", "请输入议案代码", ""},
    };
    auto form = open<SMVoteOrderView>(0);
    auto result = open<SMQueryVoteResultView>();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " / " + c.proposal);
        // Clearing first makes last() belong to this case; otherwise a dialog of the case before
        // could satisfy the checks.
        modals.clear();
        form->m_stockCodeField().setText(c.code);
        form->m_stockPriceField().setText(c.proposal);
        form->verifyInput();
        ASSERT_TRUE(modals.last());
        if (*c.onForm) {
            EXPECT_EQ(modals.last()->title(), "温馨提示");
            EXPECT_EQ(modals.last()->message(), c.onForm);
            EXPECT_EQ(modals.last()->buttons(), (std::vector<std::string>{"关闭"}));
        } else {
            EXPECT_EQ(modals.last()->title(), "网上投票交易确认");
        }
        // The last button never places a vote: a refusal has only "关闭", at index 0, and a
        // confirmation has "取消" at index 1. Pressing index 0 throughout would send a vote in the
        // confirmed case.
        modals.press(modals.last()->buttons().size() - 1);

        modals.clear();
        // Earlier cases may have sent queries, so the count is compared with its value just before
        // this one.
        const std::size_t before = readable("500", "215").size();
        query(*result, c.code, c.proposal, 0);
        if (*c.onResult) {
            ASSERT_TRUE(modals.last());
            EXPECT_EQ(modals.last()->message(), c.onResult);
            modals.press(0);
            foundation::RunLoop::main().advance(1);
            ASSERT_TRUE(testsupport::waitForIdle());
            EXPECT_EQ(readable("500", "215").size(), before);
        } else {
            // Sent: the counter answers for the code it knows, refuses the other.
            ASSERT_TRUE(waitForAnswer([&] { return readable("500", "215").size() == before + 1; }));
            // Gives the page time to take in the answer, and to show a refusal, before the next
            // case clears the dialogs.
            foundation::RunLoop::main().advance(1);
        }
    }
    EXPECT_EQ(readable("500", "213").size(), 0u);
}

// The form and the statistics bar must type alike, so one sequence runs over both pairs of fields.
// A code takes digits only, a proposal a number with at most two decimals.
TEST_F(VotePagesTest, FieldsTakeCodesAndProposalsOfTwoDecimals) {
    auto form = open<SMVoteOrderView>(0);
    auto result = open<SMQueryVoteResultView>();
    for (auto [code, proposal] :
         {std::pair{&form->m_stockCodeField(), &form->m_stockPriceField()},
          std::pair{&result->voteBar().voteCodeField(), &result->voteBar().voteResultField()}}) {
        code->setText("");
        proposal->setText("");
        EXPECT_TRUE(type(*code, "7"));
        EXPECT_FALSE(type(*code, "a"));
        EXPECT_FALSE(type(*code, "."));
        EXPECT_FALSE(type(*proposal, ".")); // the field reads "0." instead
        EXPECT_EQ(proposal->text(), "0.");
        // From "0." the text grows to "0.1" and "0.12"; a third decimal and a second point are
        // then refused, and the refusals must leave "0.12" as it is.
        EXPECT_TRUE(type(*proposal, "1"));
        EXPECT_TRUE(type(*proposal, "2"));
        EXPECT_FALSE(type(*proposal, "3"));
        EXPECT_FALSE(type(*proposal, "."));
        EXPECT_EQ(proposal->text(), "0.12");
    }
    // The other fields of the form take nothing.
    EXPECT_FALSE(type(form->m_stockVolumnField(), "1"));
}

TEST_F(VotePagesTest, ALoginWithoutShareholderAccountsSendsNone) {
    // The session is copied out before the reset and put back after it, so that the login stays
    // usable while its account list is empty.
    const std::string session = *TradeDataBase::sharedInstance().erString();
    TradeDataBase::sharedInstance().resetForTesting();
    TradeDataBase::sharedInstance().setErString(session, {});
    ASSERT_TRUE(TradeDataBase::sharedInstance().account().empty());
    auto form = open<SMVoteOrderView>(0);
    form->m_stockCodeField().setText("738114");
    form->m_stockPriceField().setText("2");
    form->verifyInput();
    // The form confirms even without an account. The vote does go out, with market 0 and a blank
    // secuid, and the counter is the one to refuse it.
    ASSERT_TRUE(modals.press(0));
    // Waiting for the title tells the counter's refusal from the confirmation, which was the last
    // dialog until now.
    ASSERT_TRUE(waitFor([&] { return modals.last() && modals.last()->title() == "错误提示"; }));
    EXPECT_EQ(modals.last()->message(), "股东代码不正确");
    EXPECT_EQ(sent("500", "213", "market"), "0");
    EXPECT_EQ(sent("500", "213", "secuid"), "");
}

} // namespace
