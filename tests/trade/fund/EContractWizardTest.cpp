// The e-contract signing wizard against the demo counter: the steps it
// chooses, a whole signing from questionnaire to signature, and each step's
// own rules (the confirmation waits for its reply, the account form's
// checks and escaped request, the documents read in order with the tick).
#include "support/ClientWait.h"
#include "EContractOnFirmsim.h"

#include "firmsim/counter/CounterReplies.h"
#include "foundation/Text.h"
#include "quote/HeldBytes.h"
#include "quote/RecordSetBuilder.h"
#include "trade/fund/econtract/EContractProcessOpenAccountView.h"
#include "trade/fund/econtract/EContractProcessPromiseView.h"
#include "trade/fund/econtract/EContractProcessRiskView.h"
#include "trade/fund/econtract/EContractProcessSignView.h"
#include "trade/fund/econtract/EContractProcessTipView.h"
#include "trade/fund/econtract/EContractSignView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ProgressHUD.h"
#include "ui/TextField.h"
#include "ui/TextView.h"
#include "ui/WebView.h"

using econtracttest::EContractOnFirmsim;

namespace {

// The tests drive a step by calling its own methods, and tell which step is current by the type of
// the wizard's selected view.
class EContractWizardTest : public EContractOnFirmsim {
protected:
    // The list includes the opening step list page when the wizard has one, so step 1 is then at
    // index 1.
    std::vector<std::string> titles(const EContractSignController& wizard) {
        std::vector<std::string> out;
        for (const auto& step : wizard.showViewArray()) out.push_back(step.title);
        return out;
    }
    // Null when another kind of step is selected, so the result serves both as a check and as
    // access to the step. The pointer owns nothing: fetch it again after the wizard moves on or is
    // replaced.
    template <class Step>
    Step* stepOnScreen(const EContractSignController& wizard) {
        return dynamic_cast<Step*>(wizard.selectedView());
    }
    // The wizard's record of a listed fund, as the list page builds it.
    EContractSignController::Record recordOf(const std::string& ofcode) {
        // A new page for each call, so the record reflects what the counter's books say now and
        // not what an earlier list showed. The record is returned by value and outlives the page.
        auto list = std::make_shared<EContractSignView>(pageFrame);
        list->prepareSomething();
        EXPECT_TRUE(waitFor([&] { return !list->ccDataArray().empty(); }));
        for (std::size_t row = 0; row < list->ccDataArray().size(); ++row)
            if (list->ccDataArray()[row].at("ofcode") == ofcode) return list->wizardRecord(int(row));
        // A fund that is not listed gives an empty record, on which the callers' at() throws.
        return {};
    }
};

TEST_F(EContractWizardTest, StepsFollowTheRecord) {
    struct Case {
        EContractSignController::Record record;
        std::vector<std::string> steps; // after the step list page, when there is one
    };
    const std::string sign = "签署电子合同";
    // The cases also show how absent fields count. With "riskexam" 0, the confirmation is left out
    // when "riskinvest" is 0 but comes when it is missing, as in the third case. Without
    // "riskexam", a "riskinvest" of 1 brings no risk step at all. Absent "dzhetype" and "iskh" add
    // no step. The last case has each of them due, which makes four steps.
    const Case cases[] = {
        {{{"riskexam", "0"}, {"riskinvest", "0"}, {"iskh", "1"}, {"ofcode", "990101"}}, {"第一步：" + sign}},
        {{{"riskinvest", "1"}, {"dzhetype", "0"}, {"ofcode", "990101"}}, {"第一步：" + sign}},
        {{{"riskexam", "0"}, {"ofcode", "990101"}}, {"第一步：签署客户投资确认书", "第二步：" + sign}},
        {{{"riskexam", "1"}, {"riskinvest", "0"}, {"dzhetype", "1"}, {"iskh", "0"}, {"ofcode", "990101"}},
         {"第一步：风险承受能力测评", "第二步：签署电子签名约定书", "第三步：基金账户开户", "第四步：" + sign}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps.back() + " of " + std::to_string(c.steps.size()));
        auto wizard = pushWizard(c.record);
        std::vector<std::string> expected = c.steps;
        // A single step is shown at once; from two steps on, the step list page "签署向导" comes first
        // and gives the wizard its opening title.
        if (c.steps.size() > 1) expected.insert(expected.begin(), "签署向导");
        EXPECT_EQ(titles(*wizard), expected);
        EXPECT_EQ(wizard->title(), expected.front());
        EXPECT_EQ(stepOnScreen<EContractProcessTipView>(*wizard) != nullptr, c.steps.size() > 1);
        if (c.steps.size() == 4) shot("econtract-wizard-steps");
        // Closing returns to the root page, so the next case starts from a clean navigation stack,
        // and it reports one false end, counted after the loop.
        wizard->clickClose();
        EXPECT_EQ(nav->topViewController(), nav->viewControllers().front().get());
    }
    EXPECT_EQ(ends.ends, std::vector<bool>(4, false)); // closed every time, from any step
    // Numerals exist up to 5; 0 and 6, just outside the range, give an empty text.
    EXPECT_EQ(EContractSignController::getChineseStepString(0), "");
    EXPECT_EQ(EContractSignController::getChineseStepString(5), "第五步");
    EXPECT_EQ(EContractSignController::getChineseStepString(6), "");
}

// Each step's title in the bar: the text drawn (a shrunk font where the
// room is short) stays clear of the "关闭" button.
TEST_F(EContractWizardTest, StepTitlesStayClearOfTheCloseButton) {
    auto wizard = pushWizard({{"riskexam", "1"}, {"dzhetype", "1"}, {"iskh", "0"}, {"ofcode", "990101"}});
    ui::NavigationBar& bar = nav->navigationBar();
    for (const auto& step : wizard->showViewArray()) {
        SCOPED_TRACE(step.title);
        // The titles are set by hand, so the bar can be measured for each step without walking
        // through the wizard and its requests.
        wizard->setTitle(step.title);
        phone.window->layoutIfNeeded();
        ASSERT_NE(bar.rightButtonView(), nullptr);
        ASSERT_EQ(bar.rightButtonView()->displayedText(), "关闭");
        const gfx::Rect button = bar.rightButtonView()->frame();
        // The superview is compared as well as the text, so that a label with the same words
        // elsewhere in the window is not taken for the bar's title.
        auto* title = phone.driver->find<ui::Label>(
            [&](ui::Label& l) { return l.text() == step.title && l.superview() == &bar; });
        ASSERT_NE(title, nullptr);
        // The label's frame may be wider than its words, so the text itself is measured.
        const gfx::Rect text = title->textRectForBounds(title->bounds(), 1);
        // The text is taken as centred in its label. A label at x 60 and 200 wide with a text 120
        // wide would draw from 60 + (200 - 120) / 2 = 100 to 220.
        const double left = title->frame().x() + (title->bounds().width() - text.width()) / 2;
        const gfx::Rect drawn{left, title->frame().y() + text.y(), text.width(), text.height()};
        EXPECT_FALSE(drawn.intersects(button)) << "text " << drawn.minX() << ".." << drawn.maxX() << ", button "
                                               << button.minX() << ".." << button.maxX();
        EXPECT_GE(drawn.minX(), 0);
        // Without a lower limit, a title shrunk to nothing would pass the overlap check.
        EXPECT_GE(title->effectiveFont().size(), 14); // still readable
    }
    wizard->setTitle(wizard->showViewArray()[2].title);
    shot("econtract-wizard-header");
    wizard->clickClose();
}

// A customer without a grade, an agreement or an account at the fund's
// company signs the contract of a high-risk fund: every step, in order.
TEST_F(EContractWizardTest, ACustomerGoesThroughEveryStepAndSigns) {
    // Must come before the record is read: the list then reports "iskh" as 0 and the wizard
    // includes the account step.
    closeTaAccount("05");
    auto record = recordOf("990301"); // 汀澜增长混合, high risk
    EXPECT_EQ(record.at("riskexam"), "1");
    EXPECT_EQ(record.at("dzhetype"), "1");
    EXPECT_EQ(record.at("iskh"), "0");
    EXPECT_EQ(record.at("taname"), "汀澜基金");
    auto wizard = pushWizard(record);
    // The step list page and four steps.
    ASSERT_EQ(wizard->showViewArray().size(), 5u);
    ASSERT_NE(stepOnScreen<EContractProcessTipView>(*wizard), nullptr);
    stepOnScreen<EContractProcessTipView>(*wizard)->okClick();

    // 1. The questionnaire, answered cautiously: the fund is too risky, so
    // the counter's notice and confirmation show and "接受" goes on.
    auto* risk = stepOnScreen<EContractProcessRiskView>(*wizard);
    ASSERT_NE(risk, nullptr);
    EXPECT_EQ(wizard->title(), "第一步：风险承受能力测评");
    EXPECT_EQ(risk->m_bState(), EContractProcessRiskView::kStateIntroduction);
    shot("econtract-step-risk-intro");
    // The same method serves two states: from the introduction it fetches the questions, and from
    // the confirmation, further down, it accepts and moves on.
    risk->startTest();
    ASSERT_TRUE(waitFor([&] { return risk->m_bState() == EContractProcessRiskView::kStateQuestions; }));
    // Each loaded question gets the choice at index 1, however many the counter sends.
    for (int q = 0; q < int(risk->questions().count()); ++q) risk->questions().choose({q, 1});
    shot("econtract-step-risk-questions");
    risk->riskTestSubmit();
    ASSERT_TRUE(waitFor([&] { return risk->m_bState() == EContractProcessRiskView::kStateConfirmation; }));
    // The fund's code and company, taken from the wizard's record, go out with the confirmation
    // request.
    EXPECT_EQ(sent("500", "244", "ofcode"), "990301");
    EXPECT_EQ(sent("500", "244", "tacode"), "05");
    const std::string notice = risk->m_testTextView().text();
    EXPECT_TRUE(notice.starts_with("风险提示：汀澜增长混合的风险等级为高风险")) << notice;
    EXPECT_NE(notice.find("客户确认："), std::string::npos);
    // The notice takes the place of the questions in the same step: the text area is back and the
    // full-screen question view hidden.
    EXPECT_FALSE(risk->m_descriptView().isHidden());
    EXPECT_TRUE(risk->m_questionFullView().isHidden());
    shot("econtract-step-risk-notice");
    risk->startTest();

    // 2. The agreement as a text; "我接受" signs it and goes on.
    auto* promise = stepOnScreen<EContractProcessPromiseView>(*wizard);
    ASSERT_NE(promise, nullptr);
    // The button is made only when the agreement has arrived; until then it is null.
    ASSERT_TRUE(waitFor([&] { return promise->acceptButton() != nullptr; }));
    // Centred on a page 320 wide, (320 - 100) / 2 = 110, with 5 left below it: 45 from the bottom
    // less its height of 40.
    EXPECT_EQ(promise->acceptButton()->frame(), (gfx::Rect{110, wizard->view()->bounds().height() - 45, 100, 40}));
    shot("econtract-step-promise");
    promise->okClick();
    // Accepting sends a request, and the account step follows its reply, so the change of step has
    // to be waited for.
    ASSERT_TRUE(waitFor([&] { return stepOnScreen<EContractProcessOpenAccountView>(*wizard) != nullptr; }));
    EXPECT_EQ(answered("500", "217"), 1);

    // 3. The fund account: the counter's data, a contact address with
    // characters a request text cannot carry as they are.
    auto* account = stepOnScreen<EContractProcessOpenAccountView>(*wizard);
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(wizard->title(), "第三步：基金账户开户");
    ASSERT_TRUE(waitFor([&] { return !account->accountNameLabel().text().empty(); }));
    EXPECT_EQ(account->accountNameLabel().text(), "张明");
    EXPECT_EQ(account->faxField().text(), "021-68881234");  // the counter's telno
    EXPECT_EQ(account->phoneField().text(), "13800138000"); // its mobileno
    EXPECT_EQ(account->billDateButton().currentTitle(), "按月寄送");
    EXPECT_EQ(account->scrollView().frame().y(), 0);
    shot("econtract-step-account");
    const std::string address = "上海 A&B=1%+#路8号";
    // The text holds a space, &, =, %, + and #. Left as they are, & and = would split the request
    // into wrong pairs. The confirmation shows the text as typed, and only the request carries it
    // escaped.
    account->addressField().setText(address);
    // Index 1 is the second delivery way: "邮寄" in the confirmation, and the value 2 in the
    // request.
    account->setBillModeIndex(1);
    account->okClick();
    ASSERT_TRUE(modals.top());
    EXPECT_EQ(modals.top()->title(), "委托确认提示");
    EXPECT_EQ(modals.top()->tag(), EContractProcessOpenAccountView::kConfirmTag);
    EXPECT_NE(modals.top()->message().find("联系地址:" + address + "\n"), std::string::npos);
    EXPECT_NE(modals.top()->message().find("对账单寄送方式:邮寄\n"), std::string::npos);
    shot("econtract-step-account-confirm");
    // The form's okClick only asks; the request goes out when the first button of the confirmation
    // is pressed.
    modals.press(0);
    ASSERT_TRUE(waitFor([&] { return stepOnScreen<EContractProcessSignView>(*wizard) != nullptr; }));
    EXPECT_EQ(sent("500", "251", "addr"), foundation::text::percentEscape(address));
    EXPECT_EQ(sent("500", "251", "name"), foundation::text::percentEscape("张明"));
    // The numbers change names on their way: the reply's "telno" fills the fax field and is sent
    // as "fax", while its "mobileno" fills the phone field and is sent as "telno".
    EXPECT_EQ(sent("500", "251", "telno"), "13800138000");
    EXPECT_EQ(sent("500", "251", "fax"), "021-68881234");
    EXPECT_EQ(sent("500", "251", "deliverway"), "2");
    // Read from the counter's own book, which shows that the account closed at the start of the
    // test was opened again.
    EXPECT_TRUE(hasTaAccount("05"));

    // 4. The documents in turn; the tick shows on the last and signing needs it.
    auto* sign = stepOnScreen<EContractProcessSignView>(*wizard);
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(wizard->title(), "第四步：签署电子合同");
    ASSERT_TRUE(waitFor([&] { return sign->okButton() != nullptr; }));
    ASSERT_EQ(sign->documents().size(), 2u);
    // With two documents, the first shows no tick. okClick means "next document" there and signs
    // only on the last.
    EXPECT_TRUE(sign->selectButton()->isHidden());
    EXPECT_TRUE(waitFor([&] { return !sign->webView()->isLoading(); }));
    EXPECT_EQ(sign->webView()->lastError(), "");
    shot("econtract-step-documents");
    sign->okClick();
    EXPECT_EQ(sign->webView()->url(), sign->documents().field(1, "webaddr"));
    EXPECT_FALSE(sign->selectButton()->isHidden());
    EXPECT_FALSE(sign->tipLabel()->isHidden());
    sign->okClick(); // not ticked: nothing, no message
    // The tick is a toggle, so two clicks leave it off and the okClick after them must again do
    // nothing.
    sign->selectClick();
    sign->selectClick(); // ticked and unticked again
    sign->okClick();
    // A signature wrongly sent would need time to arrive. Letting the clock run and the client
    // fall idle gives the zero count below its meaning.
    phone.advance(1);
    ASSERT_TRUE(testsupport::waitForIdle());
    EXPECT_EQ(answered("500", "248"), 0);
    EXPECT_EQ(modals.top(), nullptr);
    sign->selectClick();
    EXPECT_TRUE(waitFor([&] { return !sign->webView()->isLoading(); }));
    shot("econtract-step-documents-ticked");
    sign->okClick();
    // The end is reported after the signature's reply, not from within okClick, so it is waited
    // for.
    ASSERT_TRUE(waitFor([&] { return !ends.ends.empty(); }));
    EXPECT_EQ(ends.ends, std::vector<bool>{true});
    // The wizard took itself off the stack; nobody closed it here. The test's own shared pointer
    // keeps it alive for the check of its indicator below.
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(sent("500", "248", "fundcode"), "990301");
    EXPECT_EQ(sent("500", "248", "signrisknotic"), "1");
    EXPECT_EQ(sent("500", "248", "action"), "A");
    EXPECT_EQ(wizard->HUD(), nullptr);

    // The list now knows the customer: only the contract step would be due.
    const auto again = recordOf("990102");
    // The questionnaire and the agreement belong to the customer, so another fund shows them as
    // done. The account belongs to a fund company, so "iskh" is read from the fund just signed.
    EXPECT_EQ(again.at("riskexam"), "0");
    EXPECT_EQ(again.at("dzhetype"), "0");
    EXPECT_EQ(recordOf("990301").at("iskh"), "1");
}

TEST_F(EContractWizardTest, TheConfirmationWaitsForTheCounter) {
    grade("保守型"); // up to 中低风险
    struct Case {
        const char* ofcode;
        bool matches;
    };
    // Fund 990202 is within the customer's grade and 990102 above it. Both wizards have the
    // confirmation as step 1 after the step list page and go apart only at the reply.
    for (const Case& c : {Case{"990202", true}, Case{"990102", false}}) {
        SCOPED_TRACE(c.ofcode);
        // Taken anew for each case, since the count keeps growing over the test.
        const int before = answered("500", "244");
        auto wizard = pushWizard({{"riskexam", "0"}, {"riskinvest", "1"}, {"ofcode", c.ofcode}, {"tacode", "98"}});
        ASSERT_NE(stepOnScreen<EContractProcessTipView>(*wizard), nullptr);
        stepOnScreen<EContractProcessTipView>(*wizard)->okClick();
        auto* risk = stepOnScreen<EContractProcessRiskView>(*wizard);
        ASSERT_NE(risk, nullptr);
        // The confirmation uses the same view class as the questionnaire, so its type has to be
        // checked too.
        EXPECT_EQ(risk->type(), EContractProcessRiskView::kTypeConfirmation);
        // Before the reply "接受" is not there, and a tap would end nothing.
        EXPECT_TRUE(risk->m_startBtnView().isHidden());
        // Tapped before the reply: the index stays at 1, the confirmation, because 0 is the step
        // list page.
        risk->startTest();
        EXPECT_EQ(wizard->showIndex(), 1u);
        ASSERT_TRUE(waitForAnswer([&] { return answered("500", "244") > before; }));
        phone.advance(0.5);
        if (c.matches) {
            // A matching fund needs no consent: the reply itself moves the wizard on, with no call
            // of startTest.
            EXPECT_TRUE(waitFor([&] { return stepOnScreen<EContractProcessSignView>(*wizard) != nullptr; }));
        } else {
            ASSERT_TRUE(waitFor([&] { return !risk->m_startBtnView().isHidden(); }));
            EXPECT_FALSE(risk->m_testTextView().text().empty());
            shot("econtract-step-confirmation");
            // For a fund above the grade the step waits for "接受". That tap sends nothing to wait
            // for, so the next step is checked at once.
            risk->startTest();
            EXPECT_NE(stepOnScreen<EContractProcessSignView>(*wizard), nullptr);
        }
        wizard->clickClose();
    }

    // A mismatch of two sets only (no texts): the step stays, "接受" hidden;
    // one without the notice set's field shows the confirmation text alone.
    using firmsim::counter::textRow;
    struct Reply {
        std::vector<firmsim::RecordSet> sets;
        std::string text;
    };
    // The first reply ends after the set with "fxpys", so there is no confirmation text and the
    // step shows nothing. In the second, the middle set lacks "fxpys" but the third brings
    // "khqrs", so the text is just "K" and the button appears.
    for (const Reply& r : {Reply{{textRow({{"type", "1"}}), textRow({{"fxpys", "A"}})}, ""},
                           Reply{{textRow({{"type", "1"}}), textRow({{"other", "x"}}), textRow({{"khqrs", "K"}})}, "K"}}) {
        server.handlers().setReply("500", "244", firmsim::Reply::ok(r.sets));
        const int before = answered("500", "244");
        auto wizard = pushWizard({{"riskexam", "0"}, {"ofcode", "990102"}, {"tacode", "98"}});
        ASSERT_NE(stepOnScreen<EContractProcessTipView>(*wizard), nullptr);
        stepOnScreen<EContractProcessTipView>(*wizard)->okClick();
        auto* risk = stepOnScreen<EContractProcessRiskView>(*wizard);
        ASSERT_NE(risk, nullptr);
        ASSERT_TRUE(waitForAnswer([&] { return answered("500", "244") > before; }));
        phone.advance(0.5);
        // Button and text go together: nothing can be accepted without a text on the screen.
        EXPECT_EQ(risk->m_startBtnView().isHidden(), r.text.empty());
        EXPECT_EQ(risk->m_testTextView().text(), r.text);
        wizard->clickClose();
    }
}

TEST_F(EContractWizardTest, AccountFormChecksItsEntries) {
    auto wizard = pushWizard({{"iskh", "0"}, {"tacode", "05"}, {"taname", "汀澜基金"}, {"ofcode", "990301"}});
    ASSERT_NE(stepOnScreen<EContractProcessTipView>(*wizard), nullptr);
    stepOnScreen<EContractProcessTipView>(*wizard)->okClick();
    auto* account = stepOnScreen<EContractProcessOpenAccountView>(*wizard);
    ASSERT_NE(account, nullptr);
    // A filled e-mail field shows that the counter's data has reached the form. Changing entries
    // earlier would let the reply overwrite them.
    ASSERT_TRUE(waitFor([&] { return !account->mailField().text().empty(); }));

    struct Case {
        std::function<void(EContractProcessOpenAccountView&)> change;
        std::string message;
    };
    // Makes a change out of a field accessor and a text. Both are captured by value, so the table
    // of cases can hold the result after this call has returned.
    auto set = [](ui::TextField& (EContractProcessOpenAccountView::*field)() const, std::string text) {
        return [field, text](EContractProcessOpenAccountView& v) { (v.*field)().setText(text); };
    };
    using V = EContractProcessOpenAccountView;
    // Each case spoils one entry of a form that is otherwise complete, so the message can be about
    // that entry only. The postcode "20012" is one digit short of six. The e-mail endings "c" and
    // "abcde" have one and five letters, and the last address has a space.
    const Case cases[] = {
        {set(&V::addressField, ""), "请输入联系地址"},
        {set(&V::zipCodeField, ""), "请输入邮政编码"},
        {set(&V::zipCodeField, "20012"), "请输入正确邮政编码"},
        {set(&V::faxField, ""), "请输入传真"},
        {set(&V::phoneField, ""), "请输入电话号码"},
        {set(&V::mailField, ""), "请输入电子邮件"},
        {set(&V::mailField, "a@b.c"), "请输入正确电子邮件"},
        {set(&V::mailField, "a@b.abcde"), "请输入正确电子邮件"},
        {set(&V::mailField, "a b@c.cn"), "请输入正确电子邮件"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The entries are saved and put back around each case; otherwise the first spoilt field
        // would go on causing the message in the cases after it.
        const std::string mail = account->mailField().text(), zip = account->zipCodeField().text();
        const std::string fax = account->faxField().text(), phoneText = account->phoneField().text();
        const std::string address = account->addressField().text();
        c.change(*account);
        account->okClick();
        EXPECT_EQ(alertTitled("温馨提示"), c.message);
        account->mailField().setText(mail);
        account->zipCodeField().setText(zip);
        account->faxField().setText(fax);
        account->phoneField().setText(phoneText);
        account->addressField().setText(address);
    }
    // The good addresses cover endings of two, four and three letters, a capital letter, the signs
    // . - + % before the @ and a hyphen in the domain.
    for (const char* mail : {"a.b-c+d%e@x-y.cn", "Z@b.info", "x@y.com"}) EXPECT_TRUE(V::isValidateEmail(mail)) << mail;

    // Typing, judged by the inserted text's last character.
    struct Key {
        ui::TextField& (V::*field)() const;
        const char* before;
        const char* typed;
        bool accepted;
    };
    // Only the last character counts, so "ab1" passes where "a" does not. A sixth postcode digit
    // is taken and a seventh refused, but an empty insertion, which is a deletion, passes even
    // when the field is full. The fax takes "-" after "021" but not at the start. A line break
    // passes in the phone field, and e-mail and address take the signs tried here.
    for (const Key& k : {Key{&V::zipCodeField, "20012", "0", true}, Key{&V::zipCodeField, "200120", "1", false},
                         Key{&V::zipCodeField, "", "a", false}, Key{&V::zipCodeField, "", "ab1", true},
                         Key{&V::zipCodeField, "200120", "", true}, Key{&V::faxField, "", "-", false},
                         Key{&V::faxField, "021", "-", true}, Key{&V::phoneField, "138", "x", false},
                         Key{&V::phoneField, "138", "\n", true}, Key{&V::mailField, "", "@", true},
                         Key{&V::addressField, "", "号", true}}) {
        SCOPED_TRACE(std::string(k.before) + " + " + k.typed);
        ui::TextField& field = (account->*k.field)();
        field.setText(k.before);
        // The field is set afresh for each key, so no result depends on the key before it.
        EXPECT_EQ(account->shouldChangeCharactersInRange(field, {}, k.typed), k.accepted);
    }

    // Editing lifts the form; the return key walks the fields down to the
    // e-mail, whose return puts the form back.
    account->textFieldDidBeginEditing(account->addressField());
    EXPECT_EQ(account->scrollView().frame().y(), -140);
    // The first return moves on to the postcode field. The e-mail field is the last, so its return
    // gives up the focus and brings the form from -140 back to 0.
    account->textFieldShouldReturn(account->addressField());
    EXPECT_TRUE(account->zipCodeField().isFirstResponder());
    account->textFieldShouldReturn(account->mailField());
    EXPECT_FALSE(account->mailField().isFirstResponder());
    EXPECT_EQ(account->scrollView().frame().y(), 0);

    // The choice lists: closing one keeps the choice, a row changes it.
    account->showBillDate();
    ASSERT_NE(modals.topList(), nullptr);
    EXPECT_EQ(modals.topList()->items(), (std::vector<std::string>{"按月寄送", "按季寄送", "按年寄送"}));
    shot("econtract-step-account-list");
    modals.closeList();
    // Index 0 was chosen when the reply arrived; closing the list must not clear it or move it.
    EXPECT_EQ(account->billDateIndex(), 0);
    account->showBillDate();
    modals.choose(2);
    EXPECT_EQ(account->billDateIndex(), 2);
    EXPECT_EQ(account->billDateButton().currentTitle(), "按年寄送");
    wizard->clickClose();

    // Without the choices in the reply nothing is chosen.
    firmsim::RecordSet person;
    // A reply with the person's data alone, without the sets that carry the delivery choices.
    for (const char* name : {"custname", "addr", "postid", "telno", "mobileno", "email"})
        person.column(name, firmsim::FieldType::Unicode);
    person.row({std::string("张明"), std::string("x"), std::string("200120"), std::string("1"), std::string("2"),
                std::string("a@b.cn")});
    server.handlers().setReply("500", "250", firmsim::Reply::ok({person}));
    // The new wizard takes the old one's place in the variable, so `account` still points to a
    // step of the closed wizard until it is fetched again below.
    wizard = pushWizard({{"iskh", "0"}, {"tacode", "05"}, {"ofcode", "990301"}});
    ASSERT_NE(stepOnScreen<EContractProcessTipView>(*wizard), nullptr);
    stepOnScreen<EContractProcessTipView>(*wizard)->okClick();
    account = stepOnScreen<EContractProcessOpenAccountView>(*wizard);
    ASSERT_NE(account, nullptr);
    ASSERT_TRUE(waitFor([&] { return account->accountNameLabel().text() == "张明"; }));
    // The button keeps its caption, as there is no choice to show. The person's entries are all
    // acceptable, so the first thing the form complains about is the missing delivery time.
    EXPECT_EQ(account->billDateButton().currentTitle(), "对帐单寄送时间");
    account->okClick();
    EXPECT_EQ(alertTitled("温馨提示"), "请选择对账单寄送时间");
    wizard->clickClose();
}

TEST_F(EContractWizardTest, AgreementStepFollowsTheReplyType) {
    struct Case {
        const char* type;
        bool webAddress;
        bool web;
        bool button;
    };
    // Only type W with an address gives a page to read and a button to accept it. W without an
    // address, and the type X in spite of its address, leave the step with neither, so an
    // agreement that was not shown cannot be accepted.
    for (const Case& c : {Case{"W", true, true, true}, Case{"W", false, false, false}, Case{"X", true, false, false}}) {
        SCOPED_TRACE(std::string(c.type) + (c.webAddress ? " with address" : ""));
        firmsim::RecordSet set;
        for (const char* name : {"type", "title", "content", "webaddr"}) set.column(name, firmsim::FieldType::Unicode);
        set.row({std::string(c.type), std::string(), std::string(),
                 c.webAddress ? "http://127.0.0.1:" + std::to_string(server.port()) + "/web/agreement.html" : std::string()});
        server.handlers().setReply("500", "301", firmsim::Reply::ok({set}));
        const int before = answered("500", "301");
        auto wizard = pushWizard({{"dzhetype", "1"}, {"ofcode", "990101"}});
        ASSERT_NE(stepOnScreen<EContractProcessTipView>(*wizard), nullptr);
        stepOnScreen<EContractProcessTipView>(*wizard)->okClick();
        auto* promise = stepOnScreen<EContractProcessPromiseView>(*wizard);
        ASSERT_NE(promise, nullptr);
        ASSERT_TRUE(waitForAnswer([&] { return answered("500", "301") > before; }));
        // Lets the step handle the reply; without it the two cases that expect null would pass
        // merely because nothing had been built yet.
        phone.advance(0.5);
        EXPECT_EQ(promise->webView() != nullptr, c.web);
        EXPECT_EQ(promise->acceptButton() != nullptr, c.button);
        if (c.web) {
            ASSERT_NE(promise->webView(), nullptr);
            const double h = wizard->view()->bounds().height();
            // The page leaves 50 free at the bottom for the button. In a view 400 high it would
            // end at 350.
            EXPECT_EQ(promise->webView()->frame(), (gfx::Rect{0, 0, 320, h - 50}));
        }
        wizard->clickClose();
    }
}

TEST_F(EContractWizardTest, AnInstitutionIsSentToItsBranchForTheAccount) {
    // The flag is kept in a shared object and not in the wizard's record, so it has to be set
    // before the wizard comes to the account step.
    TradeDataBase::sharedInstance().setSingleflag("1");
    auto wizard = pushWizard({{"iskh", "0"}, {"tacode", "05"}, {"ofcode", "990301"}});
    ASSERT_NE(stepOnScreen<EContractProcessTipView>(*wizard), nullptr);
    stepOnScreen<EContractProcessTipView>(*wizard)->okClick();
    // The refusal comes before the change of step, so the step list page is still selected under
    // the alert.
    EXPECT_NE(stepOnScreen<EContractProcessTipView>(*wizard), nullptr); // the step is not shown
    EXPECT_EQ(alertTitled("温馨提示"), "不支持机构帐户自助开户，请咨询开户营业部办理机构户基金帐户开户。");
    // Once the alert is pressed away the wizard has ended as not completed and left the stack. The
    // zero count below shows that the account data was not even requested.
    EXPECT_EQ(ends.ends, std::vector<bool>{false});
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(answered("500", "250"), 0);
}

// A reply whose second set's kRecords records are all `record`, naming
// stretches of one extension area: "delivertype", "about:blank" and a text
// of 256 KiB (oneLongText()).
namespace longtext {

using B = RecordSetBuilder;
// With 200 records and a text of 256 KiB, one copy per record would take 50 MiB for a single
// field, far above the limit the tests set.
constexpr std::uint32_t kRecords = 200;
constexpr std::size_t kText = std::size_t(256) << 10;
const std::string kHeads = "delivertypeabout:blank";
// Each is an offset and a length in the extension area: 11 characters of "delivertype", 11 of
// "about:blank" from 11 on, and the long text from 22. They depend on kHeads, so a change to its
// words must be followed here.
const B::Reference kId{0, 11}, kBlank{11, 11}, kLong{22, std::int32_t(kText)};

// The letters run through the alphabet again and again, so a text that was cut or shifted would
// differ from the expected one, which a single repeated letter might hide.
std::string oneLongText() {
    std::string text;
    for (std::size_t i = 0; i < kText; ++i) text.push_back(char('a' + i % 26));
    return text;
}

// `first` holds the bytes of the sets that go before the long one, and is empty when the long set
// is the only one. The extension area starts with kHeads, as the offsets above require.
firmsim::Reply reply(B::Bytes first, const std::vector<B::Placed>& columns, const std::vector<B::RecordCell>& record) {
    B::Bytes ext(kHeads.begin(), kHeads.end());
    const std::string text = oneLongText();
    ext.insert(ext.end(), text.begin(), text.end());
    // The records repeat only the references; the text itself is in the reply once. That makes a
    // small reply that would grow about two hundredfold if its fields were copied out.
    const B::Bytes set = B::referring(columns, std::vector<std::vector<B::RecordCell>>(kRecords, record), ext);
    first.insert(first.end(), set.begin(), set.end());
    firmsim::Reply r;
    r.body = std::move(first);
    return r;
}

// The bytes allocated since `before`, in multiples of the reply.
std::size_t held(std::size_t before, const firmsim::Reply& reply) {
    // The smaller value is subtracted so that a drop in memory gives 0 and does not wrap round to
    // a huge unsigned number. The division rounds down: growth of 4.5 replies counts as 4.
    const std::size_t now = quotetest::heldBytes();
    return (now - std::min(before, now)) / reply.body->size();
}

} // namespace longtext

// The delivery choices may all name one long text: the step keeps the
// reply's records, not a copy of the text per record, and still shows and
// sends the text whole.
TEST_F(EContractWizardTest, DeliveryChoicesNamingOneLongTextCostTheReplysBytes) {
    using namespace longtext;
    const auto person = B().column("custname", B::WText).row({std::string("张明")}).bytes();
    // The person's set comes first and the choices second. The columns lie 8 bytes apart in a
    // record. The id reads "delivertype", and the other three fields all name the long text.
    const auto account = reply(person,
                               {{"id", B::Text, 0}, {"name", B::Text, 8}, {"iterm", B::Text, 16},
                                {"iterm_name", B::Text, 24}},
                               {kId, kLong, kLong, kLong});
    server.handlers().setReply("500", "250", account);
    auto wizard = pushWizard({{"iskh", "0"}, {"tacode", "05"}, {"ofcode", "990301"}});
    ASSERT_NE(stepOnScreen<EContractProcessTipView>(*wizard), nullptr);
    // Taken when the wizard and the prepared reply already exist, so the difference covers what
    // the account step adds.
    const std::size_t before = quotetest::heldBytes();
    stepOnScreen<EContractProcessTipView>(*wizard)->okClick();
    auto* form = stepOnScreen<EContractProcessOpenAccountView>(*wizard);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(waitFor([&] { return form->billDateArray().size() == kRecords; }));
    // What the step keeps of the reply (before its button lays out the text).
    EXPECT_LE(held(before, account), 16u) << "times the reply";
    // Built after the measurement, so that the test's own copy is not counted.
    const std::string text = oneLongText();
    EXPECT_EQ(form->billDateIndex(), 0);
    EXPECT_EQ(form->billDateButton().currentTitle(), text);
    // The text has only small letters, so it appears unescaped in the request, and the & after it
    // proves that its end was not cut off.
    EXPECT_NE(form->submitPairs().find("delivertype=" + text + "&"), std::string::npos);
    wizard->clickClose();
}

// So may the documents.
TEST_F(EContractWizardTest, DocumentsNamingOneLongTextCostTheReplysBytes) {
    using namespace longtext;
    // No set goes before this one. The titles all name the long text, while the address is
    // "about:blank", so nothing has to be loaded from the server.
    const auto documents = reply({}, {{"title", B::Text, 0}, {"webaddr", B::Text, 8}}, {kLong, kBlank});
    server.handlers().setReply("500", "246", documents);
    // Taken before the push: signing is the only step here, so the wizard asks for the documents
    // as soon as it is shown, with no step list page in between.
    const std::size_t before = quotetest::heldBytes();
    auto wizard = pushWizard({{"ofcode", "990101"}});
    auto* sign = stepOnScreen<EContractProcessSignView>(*wizard);
    ASSERT_NE(sign, nullptr);
    ASSERT_TRUE(waitFor([&] { return sign->okButton() != nullptr; }));
    EXPECT_LE(held(before, documents), 16u) << "times the reply";
    ASSERT_EQ(sign->documents().size(), kRecords);
    // The last record is read to show that the shared text can still be reached from the far end
    // of the set.
    EXPECT_EQ(sign->documents().field(kRecords - 1, "title"), oneLongText());
    EXPECT_EQ(sign->webView()->url(), "about:blank");
    wizard->clickClose();
}

TEST_F(EContractWizardTest, DocumentsWithoutRecordsLeaveTheStepBlank) {
    // The columns are there but no row, so the reply is a success with nothing to show and not an
    // error.
    firmsim::RecordSet none;
    none.column("title", firmsim::FieldType::Unicode).column("webaddr", firmsim::FieldType::Unicode);
    server.handlers().setReply("500", "246", firmsim::Reply::ok({none}));
    auto wizard = pushWizard({{"ofcode", "990101"}});
    auto* sign = stepOnScreen<EContractProcessSignView>(*wizard);
    ASSERT_NE(sign, nullptr);
    ASSERT_TRUE(waitForAnswer([&] { return answered("500", "246") == 1; }));
    // Gives the step time to handle the reply, so that the missing button and page are its answer
    // to an empty list and not just early.
    phone.advance(0.5);
    EXPECT_EQ(sign->okButton(), nullptr);
    EXPECT_EQ(sign->webView(), nullptr);
    // A blank step can still be left: closing works and reports the end as not completed.
    wizard->clickClose();
    EXPECT_EQ(ends.ends, std::vector<bool>{false});
}

TEST_F(EContractWizardTest, TheIndicatorHidesWhenTheLastRequestEnds) {
    auto wizard = pushWizard({{"ofcode", "990101"}});
    // The step's own request must be over first; if it were still under way, it would count along
    // with the two started below.
    ASSERT_TRUE(waitForAnswer([&] { return wizard->HUD() == nullptr && answered("500", "246") == 1; }));
    // The indicator counts requests: two calls make 2, the first end leaves 1 and the overlay
    // stays, the second leaves 0 and it goes.
    wizard->showWaitingHud();
    wizard->showWaitingHud();
    ASSERT_NE(wizard->HUD(), nullptr);
    EXPECT_EQ(wizard->HUD()->detailsLabelText(), "请稍候...");
    wizard->hudWasHidden();
    EXPECT_NE(wizard->HUD(), nullptr); // one still under way
    wizard->hudWasHidden();
    EXPECT_EQ(wizard->HUD(), nullptr);

    // A request that never ends: the overlay goes after a minute.
    wizard->showWaitingHud();
    // At 59 seconds the overlay is still there and at 61 it is gone, though hudWasHidden was not
    // called for this request.
    phone.advance(59);
    EXPECT_NE(wizard->HUD(), nullptr);
    phone.advance(2);
    EXPECT_EQ(wizard->HUD(), nullptr);
    wizard->clickClose();
}

} // namespace
