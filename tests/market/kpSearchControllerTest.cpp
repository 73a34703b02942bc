// The stock search against the demo server: typing rules and the search
// delay on the virtual clock, results and the recently viewed list, adding
// to the watch list, opening a stock, and the search as the stock page's
// page 0.
#include "support/ClientWait.h"
#include "detail/DetailTestSupport.h"
#include "DrawnInk.h"
#include "OneByteAnswers.h"
#include "quote/RecordSetBuilder.h"

#include <filesystem>

#include "device/Accelerometer.h"
#include "foundation/NotificationCenter.h"
#include "market/detail/kpDetailPages.h"
#include "market/detail/kpPageControl.h"
#include "market/kpDetailSubPages.h"
#include "market/kpSearchController.h"
#include "quote/ZELRequestsQuote.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Renderer.h"

namespace markettest {
namespace {

// Drives the search screen in two settings: presented over a navigation stack by present(), or as
// a page inside the stock page. The helpers read what was sent from the server's log and what is
// shown from the table's cells, so the tests check the effects on both sides.
class SearchTest : public DetailPageTest {
protected:
    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<kpSearchController> search;

    void TearDown() override {
        // The screens are let go before the shared page table is emptied and the base fixture
        // takes down what they ran on.
        search.reset();
        root.reset();
        kpDetailPages::shared() = {};
        DetailPageTest::TearDown();
    }

    // Presents the search over a navigation stack, its field focused.
    void present(bool forAdd = false) {
        // Builds a new root, navigation stack and search on each call, so one test can present the
        // search twice, as the add mode test does.
        root = std::make_shared<ui::ViewController>();
        nav = show(root);
        search = std::make_shared<kpSearchController>();
        search->setBForAdd(forAdd);
        root->presentViewController(search, false);
        // The field takes the focus only after a short delay on the virtual clock. Typing goes to
        // the focused field, so the focus is asserted before any test types.
        phone->advance(0.2);
        phone->window->layoutTree();
        ASSERT_TRUE(search->SearchBar()->textField()->isFirstResponder());
    }
    std::vector<firmsim::RequestLog::Entry> searches() { return server.log().entriesFor("31000", "10"); }
    std::string pattern(std::size_t i) {
        const auto all = searches();
        // A request that was not sent, or one without a pattern, reads as an empty text, so a
        // failing test reports a mismatch instead of reading past the end of the log.
        return i < all.size() ? all[i].envelope.value("pattern").value_or("") : "";
    }
    bool waitResults() {
        // A failed search ends the wait as well as a successful one. A test that needs one of the
        // two outcomes has to check which it got.
        return waitFor([&] { return search->stockArray() || search->bSearchErrorStatus(); });
    }
    std::string field() { return search->SearchBar()->textField()->text(); }
    ui::TableViewCell* cell(int row) {
        auto* table = search->TableView();
        // Scrolls the row to the top and lays the table out first, so that a row further down has
        // a cell to return. The table's scroll position changes as a side effect.
        table->scrollToRowAtIndexPath(ui::IndexPath::indexPathForRow(row, 0), ui::TableViewScrollPosition::Top, false);
        phone->window->layoutTree();
        return table->cellForRowAtIndexPath(ui::IndexPath::indexPathForRow(row, 0));
    }
    std::string rowText(int row) {
        auto* c = cell(row);
        auto* label = c ? dynamic_cast<ui::Label*>(c->contentView().viewWithTag(kpSearchController::kNameLabelTag)) : nullptr;
        return label ? label->text() : "";
    }
    ui::Button* addButton(int row) {
        auto* c = cell(row);
        // The add button has no tag used here and is found as the last subview of the cell's
        // content. A view added after it in the cell would break this lookup.
        return c ? dynamic_cast<ui::Button*>(c->contentView().subviews().back().get()) : nullptr;
    }
    int rowOf(const std::string& text) {
        // Compares the full label, name and code together, and returns -1 when no row matches.
        // Each row is scrolled into view on the way, so the table is left at the row found or at
        // the last one.
        for (int r = 0; r < int(search->shownCount()); ++r)
            if (rowText(r) == text) return r;
        return -1;
    }
};

TEST_F(SearchTest, TypingSchedulesOneSearchTwoSecondsAfterTheLastEdit) {
    present();
    phone->driver->type("60");
    // Three seconds is longer than the search delay, so a search scheduled for two characters
    // would have been sent by now.
    phone->advance(3);
    EXPECT_TRUE(searches().empty()) << "one or two characters send nothing";
    phone->driver->type("0");
    // The two steps of 1.9 seconds add up to 3.8 since the third character but only 1.9 since the
    // fourth. If an edit did not restart the delay, a request for "600" would already be in the
    // log. The last 0.2 brings the wait to 2.1 seconds.
    phone->advance(1.9);
    phone->driver->type("1");
    phone->advance(1.9);
    EXPECT_TRUE(searches().empty()) << "each edit moves the search";
    phone->advance(0.2);
    ASSERT_TRUE(waitFor([&] { return searches().size() == 1; }));
    EXPECT_EQ(pattern(0), "6001");
    EXPECT_EQ(searches()[0].envelope.value("type").value_or(""), "1");
    EXPECT_EQ(searches()[0].envelope.value("count").value_or(""), "100");

    // The sixth character sends at once and withdraws the scheduled search.
    phone->driver->type("0");
    phone->driver->type("0");
    ASSERT_TRUE(waitFor([&] { return searches().size() == 2; }));
    EXPECT_EQ(pattern(1), "600100");
    // Waits beyond the delay and lets the client go idle, so that a search left scheduled from the
    // fourth or fifth character would show up as a third request.
    phone->advance(3);
    ASSERT_TRUE(testsupport::waitForIdle());
    EXPECT_EQ(searches().size(), 2u);
    ASSERT_TRUE(waitFor([&] { return search->stockArray() && search->stockArray()->size() == 1; }));
    EXPECT_EQ(rowText(0), "华辰科技(600100)");
    EXPECT_TRUE(search->tabtitlebar()->isHidden());
}

TEST_F(SearchTest, DeletingAfterASchedulingEditStillSends) {
    present();
    phone->driver->type("600");
    phone->advance(1);
    // Deleting leaves the running schedule in place. The search falls due two seconds after "600"
    // was typed, which is one second after the deletion, and it sends what the field holds at that
    // moment: "60", although typing two characters alone schedules nothing.
    phone->driver->backspace();
    phone->advance(1.5);
    ASSERT_TRUE(waitFor([&] { return searches().size() == 1; }));
    EXPECT_EQ(pattern(0), "60");
    phone->driver->backspace(2);
    phone->advance(3);
    // The predicate is never true, so the loop runs for the full 0.2 seconds. That gives a request
    // sent by mistake time to reach the server's log before it is counted.
    foundation::RunLoop::main().runUntil([] { return false; }, 0.2);
    EXPECT_EQ(searches().size(), 1u) << "an empty field sends nothing";
}

TEST_F(SearchTest, TheSearchTypeFollowsTheLastCharacterAndLettersGoUpperCase) {
    present();
    struct Case {
        const char* typed;
        const char* pattern;
        const char* type;
    } cases[] = {{"hck", "HCK", "2"}, {"60a", "60A", "2"}, {"bk0", "BK0", "1"}, {"a6001", "A6001", "1"}};
    // The server's log keeps growing over the cases, so this is both the number of requests so far
    // and the index of the one the current case adds.
    std::size_t sent = 0;
    for (const auto& c : cases) {
        // Starts each case from an empty field, since the characters of the last case would
        // otherwise count towards the six allowed.
        search->SearchBar()->clearInput();
        phone->driver->type(c.typed);
        EXPECT_EQ(field(), c.typed) << "the field shows what was typed";
        phone->advance(2.1);
        ASSERT_TRUE(waitFor([&] { return searches().size() == sent + 1; })) << c.typed;
        EXPECT_EQ(pattern(sent), c.pattern);
        EXPECT_EQ(searches()[sent].envelope.value("type").value_or(""), c.type) << c.typed;
        ++sent;
    }
}

TEST_F(SearchTest, OnlySixLettersOrDigitsCanBeEntered) {
    present();
    struct Case {
        const char* start;
        const char* input;
        bool paste;
        const char* shown;
    } cases[] = {
        {"", "6001001", false, "600100"}, {"", "60&a=1", true, ""},   {"", "60%", false, "60"},
        {"", "6 0", false, "60"},         {"60", "0100", true, "600100"}, {"600", "1001", true, "600"},
        {"", "华辰", false, ""},           {"", "hc=kj", false, "hckj"},
    };
    // Typed characters are judged one by one, so "6001001" loses only its seventh and "hc=kj" only
    // its sign. A paste is taken or refused as a whole: "0100" after "60" makes six and fits,
    // while "1001" after "600" would make seven and leaves "600" as it was.
    for (const auto& c : cases) {
        search->SearchBar()->textField()->setText(c.start);
        if (c.paste)
            phone->driver->paste(c.input);
        else
            phone->driver->type(c.input);
        EXPECT_EQ(field(), c.shown) << c.input;
    }
    // Nothing but letters and digits reaches a request, whatever the field holds.
    search->SearchBar()->textField()->setText("60&x=1");
    // Text set directly passes by the rules for typing, and the notification is posted by hand to
    // announce it as an edit. The delayed search and the direct sendPackage() below then both meet
    // a field with forbidden characters.
    foundation::NotificationCenter::defaultCenter().post(ui::kTextFieldTextDidChangeNotification,
                                                         search->SearchBar()->textField());
    phone->advance(2.1);
    search->sendPackage();
    foundation::RunLoop::main().runUntil([] { return false; }, 0.3);
    for (const auto& entry : searches()) EXPECT_TRUE(kpSearchBar::isAllowedText(entry.envelope.value("pattern").value_or("")));
}

TEST_F(SearchTest, RecentlyViewedUntilResultsAndAgainWhenEmptied) {
    AddRecentStock(stockSelf::stockSelfWithCode("002111", 1, 0, "北岳能源").get());
    // The stock added last comes first in the recently viewed list, so this one is expected at row
    // 0 and 002111 below it.
    AddRecentStock(stockSelf::stockSelfWithCode("600114", 2, 0, "江临银行").get());
    present();
    EXPECT_FALSE(search->tabtitlebar()->isHidden());
    ASSERT_EQ(search->TableView()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(rowText(0), "江临银行(600114)");
    EXPECT_EQ(search->TableView()->frame().y(), 112);

    phone->driver->type("hckj");
    phone->advance(2.1);
    ASSERT_TRUE(waitResults());
    EXPECT_TRUE(search->tabtitlebar()->isHidden());
    // The table moves up from 112 to 68 when results arrive, taking over the 44 points of the
    // hidden title bar.
    EXPECT_EQ(search->TableView()->frame().y(), 68);
    EXPECT_EQ(rowText(0), "华辰科技(600100)");

    // Four deletions empty the field. The results go at once, without a step of the clock, and an
    // unset stockArray() is what brings the recently viewed list back.
    phone->driver->backspace(4);
    EXPECT_FALSE(search->stockArray());
    EXPECT_FALSE(search->tabtitlebar()->isHidden());
    EXPECT_EQ(rowText(0), "江临银行(600114)");
}

TEST_F(SearchTest, AFailedSearchShowsTheErrorRowUntilTheNextReply) {
    present();
    phone->driver->type("zzz");
    phone->advance(2.1);
    ASSERT_TRUE(waitResults());
    ASSERT_TRUE(search->bSearchErrorStatus());
    // The error takes the place of the rows as a single row of its own, so the table is not empty
    // and that row can be tapped.
    ASSERT_EQ(search->TableView()->numberOfRowsInSection(0), 1);
    EXPECT_NE(phone->driver->findByText(kpSearchController::kErrorText), nullptr);
    EXPECT_TRUE(search->tabtitlebar()->isHidden());
    phone->driver->tap(cell(0));
    EXPECT_NE(root->presentedViewController(), nullptr) << "the error row opens nothing";

    phone->driver->backspace(3);
    // This differs from emptying the field after a successful search, which drops the results at
    // once. The error state is cleared by the next good answer instead.
    EXPECT_TRUE(search->bSearchErrorStatus()) << "emptying the field keeps the error row";
    phone->driver->type("hck");
    phone->advance(2.1);
    ASSERT_TRUE(waitFor([&] { return !search->bSearchErrorStatus(); }));
    EXPECT_EQ(rowText(0), "华辰科技(600100)");
}

// A search answered late used to replace the results of the text typed
// since: only the answer for the text in the field is shown.
TEST_F(SearchTest, TheAnswerForATextTypedBeforeIsNotShown) {
    present();
    // The gate must be in place before the search is sent. It holds back the answer for "000"
    // while the answer for "000001" comes in, which puts the two replies in the wrong order on
    // every run.
    auto gate = holdNextReply("31000", "10");
    phone->driver->type("000");
    phone->advance(2.1);
    ASSERT_TRUE(waitFor([&] { return searches().size() == 1; }));
    phone->driver->type("001"); // a full code: asked at once
    ASSERT_TRUE(waitFor([&] { return search->stockArray().has_value(); }));
    // The row count of the newer answer is taken before the gate opens. The late answer for "000"
    // would bring other rows, so an unchanged count together with the code in each row shows that
    // it was dropped.
    const std::size_t shown = search->stockArray()->size();
    ASSERT_GE(shown, 1u);
    gate->open();
    // The late answer has to be fully handled before the rows are checked, or the test would pass
    // simply because it had not arrived yet.
    ASSERT_TRUE(testsupport::waitForIdle());
    ASSERT_EQ(search->stockArray()->size(), shown);
    for (int r = 0; r < int(shown); ++r)
        EXPECT_NE(rowText(r).find("000001"), std::string::npos) << rowText(r);
}

TEST_F(SearchTest, AddButtonsJoinTheWatchListAtItsFront) {
    present();
    phone->driver->type("000");
    phone->advance(2.1);
    ASSERT_TRUE(waitResults());
    // The seed index 000001 is in the watch list already.
    const int seed = rowOf("上证指数(000001)");
    ASSERT_GE(seed, 0);
    EXPECT_TRUE(addButton(seed)->isHidden());
    EXPECT_FALSE(cell(seed)->contentView().viewWithTag(kpSearchController::kAddedLabelTag)->isHidden());

    // A sector's code is shown and added from its first digit on.
    const int sector = rowOf("半导体板块(0001)");
    ASSERT_GE(sector, 0);
    ASSERT_FALSE(addButton(sector)->isHidden());
    phone->driver->tap(addButton(sector));
    // The watch list takes the sector's code without its leading letters, and the market number 99
    // tells it from a stock with similar digits.
    EXPECT_EQ(WatchList().front().strCode, "0001");
    EXPECT_EQ(WatchList().front().market, 99);
    EXPECT_TRUE(addButton(sector)->isHidden());

    // The wide button over the right third adds too.
    const int other = rowOf("沪深300(000300)");
    ASSERT_GE(other, 0);
    // The tag of the wide button is a base plus the row index, so the button is looked up with the
    // row it belongs to.
    auto* wide = cell(other)->contentView().viewWithTag(kpSearchController::kWideAddButtonBase + other);
    ASSERT_NE(wide, nullptr);
    phone->driver->tap(wide);
    EXPECT_EQ(WatchList().front().strCode, "000300");
    EXPECT_EQ(WatchList().front().goodsName.value_or(""), "沪深300");
    EXPECT_EQ(root->presentedViewController(), search.get()) << "adding keeps the screen";
}

TEST_F(SearchTest, AddModeTakesASingleAnswerToAFullCode) {
    present(true);
    phone->driver->type("600100");
    // No row is tapped. In add mode the single answer to a six-character code is added and the
    // search closes by itself.
    ASSERT_TRUE(waitFor([&] { return root->presentedViewController() == nullptr; }));
    EXPECT_EQ(WatchList().front().strCode, "600100");
    EXPECT_EQ(WatchList().front().market, 2);

    // Two answers show the list and add nothing until a tap.
    firmsim::RecordSet two("hq.search");
    two.column("code", firmsim::FieldType::Text).column("name", firmsim::FieldType::Unicode);
    two.column("exchid", firmsim::FieldType::Int32);
    // Both rows carry the same code and differ in exchange and name. Even a full code is then
    // ambiguous, and the screen must leave the choice to the user.
    two.row({std::string("600114"), std::string("江临银行"), std::int64_t{2}});
    two.row({std::string("600114"), std::string("江临银行B"), std::int64_t{1}});
    server.handlers().setReply("31000", "10", firmsim::Reply::ok({two}));
    // Taken after the first half has added its stock, so the comparison at the end covers only the
    // second search.
    const std::size_t watched = WatchList().size();
    present(true);
    phone->driver->type("600114");
    ASSERT_TRUE(waitFor([&] { return search->stockArray() && search->stockArray()->size() == 2; }));
    EXPECT_EQ(root->presentedViewController(), search.get());
    EXPECT_EQ(WatchList().size(), watched);
}

TEST_F(SearchTest, ARowOpensTheStockPageWithTheListShown) {
    AddRecentStock(stockSelf::stockSelfWithCode("002111", 1, 0, "北岳能源").get());
    AddRecentStock(stockSelf::stockSelfWithCode("600114", 2, 0, "江临银行").get());
    present();
    // Row 1 holds the older entry, 002111. Opening it closes the search and puts the stock page on
    // the navigation stack that was underneath.
    phone->driver->tap(cell(1));
    ASSERT_EQ(root->presentedViewController(), nullptr);
    auto* opened = dynamic_cast<kpShowGoodsController*>(nav->topViewController());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->stock()->strCode, "002111");
    EXPECT_EQ(opened->current(), 1);
    // Next walks the recently viewed list as it was shown: back to the first.
    auto next = ui::Button::buttonWithType(ui::ButtonType::Custom);
    // The page's handler is called directly with a button carrying the tag for next. From index 1
    // of a list of two, the step wraps round to index 0, which is 600114.
    next->setTag(kpShowGoodsController::kNextTag);
    opened->navBtnTouchDown(next.get());
    EXPECT_EQ(opened->stock()->strCode, "600114");

    nav->popToRootViewControllerAnimated(false);
    present();
    phone->driver->type("000");
    phone->advance(2.1);
    ASSERT_TRUE(waitResults());
    const int row = rowOf("沪深300(000300)");
    ASSERT_GE(row, 0);
    // Taps near the left edge of the row, because the wide button over the right third would add
    // the stock instead of opening it.
    phone->driver->tapAt(cell(row), {20, 22});
    auto* fromResults = dynamic_cast<kpShowGoodsController*>(nav->topViewController());
    ASSERT_NE(fromResults, nullptr);
    EXPECT_EQ(fromResults->stock()->strCode, "000300");
    EXPECT_EQ(fromResults->current(), row);
    EXPECT_EQ(fromResults->stockArray().size(), search->stockArray()->size());
}

TEST_F(SearchTest, CancelEmptiesAndCloses) {
    present();
    phone->driver->type("hck");
    phone->advance(2.1);
    ASSERT_TRUE(waitResults());
    phone->driver->tap(search->SearchBar()->cancelButton());
    // The field and the results are checked on the closed search as well, since cancelling has to
    // empty it and not just hide it.
    EXPECT_EQ(field(), "");
    EXPECT_FALSE(search->stockArray());
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(SearchTest, AShakeClosesTheSearchAsCancelDoes) {
    present();
    phone->driver->type("hck");
    auto& accelerometer = device::Accelerometer::shared();
    // The search has made itself the accelerometer's delegate on being presented, which is how the
    // shake below reaches it.
    EXPECT_EQ(accelerometer.delegate(), search.get());
    // Turning the phone is not a shake.
    search->accelerometerDidAccelerate(accelerometer, {0.7, -0.7, -0.2, 0});
    EXPECT_EQ(root->presentedViewController(), search.get());
    accelerometer.shake();
    EXPECT_EQ(field(), "");
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(accelerometer.delegate(), nullptr) << "a closed search hears no more shakes";
    // Goes past the search delay: "hck" was typed and scheduled before the shake, and closing the
    // screen has to withdraw it.
    phone->advance(2.1);
    EXPECT_TRUE(searches().empty()) << "the typed search went with the screen";
}

TEST_F(SearchTest, AsTheStockPagesFirstPage) {
    // The sub pages are installed before the stock page opens, so that the page can create the
    // search as one of them.
    InstallDetailSubPages();
    open(threeRows(), 0);
    // Moves to the K-line page first. Cancel must then return to the page that was left, and a
    // fixed return to the intraday page would be caught.
    page->pageControl()->setCurrentPage(kpShowGoodsController::PageKline);
    page->changePage(nullptr);
    phone->advance(1);
    page->showSearchPage();
    phone->advance(0.2);
    phone->window->layoutTree();
    auto* pageZero = dynamic_cast<kpSearchController*>(page->pageController(kpShowGoodsController::PageSearch));
    ASSERT_NE(pageZero, nullptr);
    // This shared pointer points to the search but shares ownership of the stock page, so the
    // helpers can use it without a second owner deleting the search. It keeps the whole page alive
    // until TearDown resets it.
    search = std::shared_ptr<kpSearchController>(page, pageZero); // held by the page
    EXPECT_EQ(page->currentPage(), kpShowGoodsController::PageSearch);

    // Cancel goes back to the page shown before.
    phone->driver->tap(search->SearchBar()->cancelButton());
    EXPECT_EQ(page->currentPage(), kpShowGoodsController::PageKline);

    page->showSearchPage();
    phone->advance(0.2);
    phone->window->layoutTree();
    ASSERT_TRUE(search->SearchBar()->textField()->becomeFirstResponder());
    // Six characters are sent at once, so no step of the clock is needed before the wait.
    phone->driver->type("600128");
    ASSERT_TRUE(waitFor([&] { return search->stockArray() && !search->stockArray()->empty(); }));
    phone->driver->tap(cell(0));
    EXPECT_EQ(page->stock()->strCode, "600128");
    // Choosing a stock leads to the intraday page, unlike Cancel, which goes back to the K-line
    // page that was shown before.
    EXPECT_EQ(page->currentPage(), kpShowGoodsController::PageIntraday);
    EXPECT_EQ(field(), "");
    EXPECT_EQ(page->stockArray().size(), 3u) << "the page keeps walking its own list";
}

// Ten securities whose names run to 200,000 bytes: each row's label laid
// out its whole name (several hundred times its bytes, held by the text
// layouts, and seconds on the main loop). Each row shows the start of its
// name as the whole name draws, the screen holds the answer within a small
// multiple of its bytes, and a row added to the watch list takes its whole
// name.
TEST_F(SearchTest, LongNamesAreShownAsTheyDrawWithinTheirBytes) {
    using B = RecordSetBuilder;
    B rows;
    rows.column("code", B::Text).column("name", B::WText).column("exchid", B::Int32);
    std::vector<std::string> names;
    for (int r = 0; r < 10; ++r) {
        std::string name = std::to_string(r) + "号";
        // Each name starts with its row number and is then repeated up to at least 200,000 bytes,
        // so the ten names differ and the start of a label tells which row it belongs to.
        while (name.size() < 200000)
            name += "演示股份有限公司 Demo Holdings ";
        names.push_back(name);
        rows.row({std::string("60010" + std::to_string(r)), name, std::int64_t{1}});
    }
    const auto body = B::body({rows});
    present();
    // The field must hold the text of the request built below, because an answer for any other
    // text is not shown.
    search->SearchBar()->textField()->setText("600100");
    auto request = ZELRequest_Search::requestWithObserver(search.get(), "600100");
    request->count = kpSearchController::kSearchCount;
    phone->driver->renderer().render(); // the screen drawn once before
    const std::size_t before = quotetest::heldBytes();
    // The answer is read and handed over in place, without the server, so the difference in held
    // bytes comes from the reader and the screen.
    readInto(*request, body);
    search->responds(*request);
    // Lets go of the request's own hold on the answer, so that what is still held afterwards is
    // what the screen keeps.
    request->response.reset();
    phone->window->layoutTree();
    phone->driver->renderer().render();
    // Scrolls to the end and draws again, so that the lower rows are laid out and counted too.
    search->TableView()->setContentOffset({0, search->TableView()->contentSize().height});
    phone->window->layoutTree();
    phone->driver->renderer().render();
    const std::size_t after = quotetest::heldBytes();
    // The sizes are unsigned, so a drop in held memory is counted as 0 instead of wrapping round
    // to a huge number.
    const std::size_t held = after > before ? after - before : 0;
    EXPECT_LE(held, kMostHeldTimes * body.size()) << double(held) / double(body.size()) << " times";

    ASSERT_TRUE(search->stockArray());
    ASSERT_EQ(search->shownCount(), 10u);
    auto* label = dynamic_cast<ui::Label*>(cell(3)->contentView().viewWithTag(kpSearchController::kNameLabelTag));
    ASSERT_NE(label, nullptr);
    EXPECT_LT(label->text().size(), 4096u);
    // Leaves out the last bytes of the label, as many as the code in brackets takes, and compares
    // the rest with the start of the full name.
    EXPECT_EQ(names[3].compare(0, label->text().size() - std::string("(600103)").size(),
                               label->text(), 0, label->text().size() - std::string("(600103)").size()),
              0)
        << "the name's start";
    // A second label with the same frame, font and colours but the whole text serves as the
    // reference. Equal ink over the full bounds means that the shortened text looks no different
    // on screen.
    auto whole = ui::View::create<ui::Label>(label->frame());
    whole->setFont(label->font());
    whole->setTextColor(label->textColor());
    whole->setBackgroundColor(label->backgroundColor());
    whole->setText(names[3] + "(600103)");
    const double w = label->bounds().width(), h = label->bounds().height();
    const auto shown = drawnOn(w, h, [&](gfx::Context& ctx) { label->drawRect(ctx, label->bounds()); });
    const auto alone = drawnOn(w, h, [&](gfx::Context& ctx) { whole->drawRect(ctx, whole->bounds()); });
    EXPECT_EQ(inkIn(*shown, 0, w, 0, h), inkIn(*alone, 0, w, 0, h)) << "drawn as the whole name draws";

    phone->driver->tap(addButton(3));
    EXPECT_EQ(WatchList().front().strCode, "600103");
    // The watch list must get the name from the stock itself. Taking it from the label would store
    // the shortened text.
    EXPECT_EQ(WatchList().front().goodsName.value_or(""), names[3]);
}

// A search answered with rows of many more columns of a type the record
// set's format does not know than rows: each reads as the empty text, and
// every row shows (the reader refused the answer for what its columns
// would build, showing the error row).
TEST_F(SearchTest, ColumnsOfAnUnknownTypeAreReadAsEmptyAndEveryRowShows) {
    std::vector<std::uint8_t> body;
    // Appends a number as four bytes, lowest first, so 50 becomes 50, 0, 0, 0. The body is put
    // together by hand in a fixed order: column descriptions, records, column names, then the text
    // data the records point into.
    auto put = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            body.push_back(std::uint8_t(v >> (8 * i)));
    };
    constexpr std::uint32_t kRows = 100, kUnknown = 20000, kWidth = 20;
    std::string ext;
    put(3 + kUnknown);
    // code and name: 8-bit texts; exchid: a 32-bit integer; then columns of
    // type 50 at the records' end.
    for (std::uint32_t v : {9u, 8u, 0u, 9u, 8u, 8u, 4u, 4u, 16u})
        put(v);
    // Each of these columns claims four bytes at offset 16, the place exchid already uses. All
    // 20,000 share it, so a record stays 20 bytes long and the answer has a huge number of columns
    // but little data.
    for (std::uint32_t c = 0; c < kUnknown; ++c) {
        put(50);
        put(4);
        put(kWidth - 4);
    }
    put(kRows);
    // A text is stored as its offset and length in the shared text data. The first record holds 0,
    // 6, 6, 5 and 1: "600000" at 0, "Demo0" at 6, then the exchange. The second record's code
    // starts at 11.
    for (std::uint32_t r = 0; r < kRows; ++r) {
        const std::string code = std::to_string(600000 + r), name = "Demo" + std::to_string(r);
        put(std::uint32_t(ext.size()));
        put(std::uint32_t(code.size()));
        put(std::uint32_t(ext.size() + code.size()));
        put(std::uint32_t(name.size()));
        put(1);
        ext += code + name;
    }
    // Each name is followed by two zero bytes. They are added as single characters, because a zero
    // inside a string literal would end the text there.
    std::string text = std::string("0") + '\0' + '\0' + "code" + '\0' + '\0' + "name" + '\0' + '\0' + "exchid" +
                       '\0' + '\0';
    for (std::uint32_t c = 0; c < kUnknown; ++c)
        text += "u" + std::to_string(c) + '\0' + '\0';
    put(std::uint32_t(text.size()));
    body.insert(body.end(), text.begin(), text.end());
    put(std::uint32_t(ext.size()));
    body.insert(body.end(), ext.begin(), ext.end());

    firmsim::Fault wide(firmsim::FaultMode::Reshaped);
    // The server's reply is replaced as a whole by the prepared body, which the function holds as
    // its own copy.
    wide.reshape = [body](std::vector<std::uint8_t>& reply) { reply = body; };
    server.faults().add(firmsim::FaultPlan::Entry{wide, "31000", "10", 1, false});
    present();
    phone->driver->type("600");
    phone->advance(2.1);
    ASSERT_TRUE(waitResults());
    EXPECT_FALSE(search->bSearchErrorStatus());
    ASSERT_EQ(search->shownCount(), kRows);
    EXPECT_EQ(rowText(0), "Demo0(600000)");
    // The last row is checked as well as the first: its offsets depend on the texts of the 99
    // records before it, so a reader that lost its place would show a wrong name here.
    EXPECT_EQ(rowText(99), "Demo99(600099)");
}

// Writes pictures of the recently viewed list and of the results to the temporary directory for
// viewing. It checks that both can be drawn and saved, not what they look like.
TEST_F(SearchTest, Shot) {
    AddRecentStock(stockSelf::stockSelfWithCode("002111", 1, 0, "北岳能源").get());
    present();
    auto dir = std::filesystem::temp_directory_path() / "quorvel-subpages-shots";
    std::filesystem::create_directories(dir);
    phone->window->layoutTree();
    ASSERT_TRUE(phone->driver->renderPng((dir / "search-recent.png").string()));
    phone->driver->type("000");
    phone->advance(2.1);
    ASSERT_TRUE(waitResults());
    phone->window->layoutTree();
    ASSERT_TRUE(phone->driver->renderPng((dir / "search-results.png").string()));
}

} // namespace
} // namespace markettest
