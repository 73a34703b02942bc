// The company data page of the stock page against the demo server.
#include "support/ClientWait.h"
#include "detail/DetailTestSupport.h"
#include "DrawnInk.h"
#include "OneByteAnswers.h"
#include "../quote/RecordSetBuilder.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "market/detail/kpDetailPages.h"
#include "market/detail/kpPageControl.h"
#include "market/kpDetailSubPages.h"
#include "market/kpF10Controller.h"
#include "quote/ZELF10Info.h"
#include "quote/ZELMenuTree.h"
#include "quote/ZELRequestsInfo.h"
#include "gfx/Text.h"
#include "gfx/TextLines.h"
#include "ui/Button.h"
#include "ui/TextView.h"

namespace markettest {
namespace {

class F10PageTest : public DetailPageTest {
protected:
    void SetUp() override {
        DetailPageTest::SetUp();
        InstallDetailSubPages();
    }
    void TearDown() override {
        DetailPageTest::TearDown();
        kpDetailPages::shared() = {};
    }
    kpF10Controller* f10() { return dynamic_cast<kpF10Controller*>(page->pageController(kpShowGoodsController::PageF10)); }
    std::vector<firmsim::RequestLog::Entry> requests(const char* sfunc) { return server.log().entriesFor("504", sfunc); }
    std::string text() { return f10()->textView()->text(); }
    void openF10(std::vector<std::shared_ptr<ZELStock>> rows = threeRows()) {
        open(std::move(rows), 0);
        page->pageControl()->setCurrentPage(kpShowGoodsController::PageF10);
        page->changePage(nullptr);
        phone->advance(1);
        ASSERT_NE(f10(), nullptr);
        phone->window->layoutTree();
    }
    bool waitText(const std::string& part) {
        return waitFor([&] { return text().find(part) != std::string::npos; });
    }
};

TEST_F(F10PageTest, ColumnsFollowTheClassId) {
    struct Case {
        std::int32_t classId;
        std::vector<std::string> names;
    } cases[] = {{1, {"公司概况", "财务数据", "信息地雷"}}, {102, {"基金概况"}}, {103, {"基金概况"}},
                 {5, {"权证概况"}},  {104, {"债券概况"}}, {107, {"债券概况"}}, {108, {"公司概况", "财务数据", "信息地雷"}}};
    kpF10Controller page;
    for (const auto& c : cases) {
        page.setStock(stockSelf::stockSelfWithCode("600100", 2, c.classId, "华辰科技"));
        EXPECT_EQ(page.pNames(), c.names) << c.classId;
    }
}

TEST_F(F10PageTest, ButtonRowsOfFourAboveTheText) {
    const auto saved = F10MainTitles;
    for (int n : {8, 9}) {
        ZELInfoList list;
        for (int i = 0; i < n; ++i) {
            ZELInfoDictionary entry;
            entry.set("name", "栏目" + std::to_string(i + 1));
            entry.set("id", std::to_string(71 + i));
            list.push_back(entry);
        }
        F10MainTitles = list;
        auto controller = std::make_shared<kpF10Controller>();
        controller->setStock(stockSelf::stockSelfWithCode("600100", 2, 1, "华辰科技"));
        phone->window->setRootViewController(controller);
        phone->window->layoutTree();
        ASSERT_EQ(controller->buttons().size(), std::size_t(n));
        EXPECT_EQ(controller->textView()->frame().y(), n == 9 ? 66 : 44);
        EXPECT_EQ(controller->buttons()[5]->frame(), gfx::Rect(80, 22, 80, 22));
        EXPECT_TRUE(controller->buttons()[0]->isSelected());
    }
    F10MainTitles = saved;
}

TEST_F(F10PageTest, ColumnTextsAndTheInformationMine) {
    openF10();
    ASSERT_TRUE(waitText("成立日期"));
    EXPECT_NE(text().find("600100"), std::string::npos);
    const std::size_t sent = requests("20").size();
    // The current column again sends nothing.
    phone->driver->tap(f10()->buttons()[0].get());
    phone->advance(0.5);
    EXPECT_EQ(requests("20").size(), sent);
    phone->driver->tap(f10()->buttons()[1].get());
    EXPECT_EQ(f10()->nCurlm(), 1);
    EXPECT_TRUE(f10()->buttons()[1]->isSelected());
    EXPECT_FALSE(f10()->buttons()[0]->isSelected());
    ASSERT_TRUE(waitText("营业收入"));
    // The information mine answers with items; the first item's text follows.
    phone->driver->tap(f10()->buttons()[2].get());
    ASSERT_TRUE(waitText("信息地雷：演示公告全文"));
    ASSERT_FALSE(requests("11").empty());
    EXPECT_EQ(requests("11").back().envelope.value("stockcode").value_or(""), "600100");
}

// The column index used to outlive the step to a stock with fewer columns:
// the page then asked for no column at all and waited for good.
TEST_F(F10PageTest, SteppingToAStockWithFewerColumnsShowsItsFirstColumn) {
    auto fund = row("510010.2", "演示成长基金");
    fund->fields->push_back({"classid", "102"});
    openF10({row("600100.2", "华辰科技"), fund});
    ASSERT_TRUE(waitText("成立日期"));
    phone->driver->tap(f10()->buttons()[2].get());
    ASSERT_TRUE(waitText("信息地雷：演示公告全文"));
    page->stepStock(1);
    phone->window->layoutTree();
    EXPECT_EQ(f10()->nCurlm(), 0);
    ASSERT_EQ(f10()->buttons().size(), 1u);
    EXPECT_TRUE(f10()->buttons()[0]->isSelected());
    EXPECT_TRUE(waitText("基金类型"));
}

// The company data page lies beside the ticks page in the pager. A step to
// the next stock there left the stock before's company data on the page,
// which a swipe showed under the new stock's name before the page asked
// for its own; the words it failed with, likewise.
TEST_F(F10PageTest, AStepOnAnotherPageLeavesNoTextOfTheStockBefore) {
    openF10();
    ASSERT_TRUE(waitText("成立日期"));
    for (const bool failed : {false, true}) {
        SCOPED_TRACE(failed ? "failure words" : "a text");
        if (failed) {
            server.faults().add({firmsim::Fault(firmsim::FaultMode::Failure), "504", "20", -1, false});
            phone->driver->tap(f10()->buttons()[1].get());
            ASSERT_TRUE(waitFor([&] { return text() == "后台异常(7)"; }));
            server.faults().clear();
        }
        page->pageControl()->setCurrentPage(kpShowGoodsController::PageTicks);
        page->changePage(nullptr);
        const std::size_t asked = requests("20").size();
        page->stepStock(1);
        EXPECT_EQ(text(), kpF10Controller::kWaitingText);
        ASSERT_TRUE(testsupport::waitForIdle());
        EXPECT_EQ(requests("20").size(), asked); // asked when it shows
        EXPECT_EQ(text(), kpF10Controller::kWaitingText);

        page->pageControl()->setCurrentPage(kpShowGoodsController::PageF10);
        page->changePage(nullptr);
        ASSERT_TRUE(waitFor([&] { return requests("20").size() > asked && text() != kpF10Controller::kWaitingText; }));
        EXPECT_NE(text().find(page->stock()->strCode), std::string::npos);
    }
}

// The late answer of a column left for another used to replace the text of
// the column shown (answers were matched to the stock only). Neither a late
// text nor a late failure of that column shows.
TEST_F(F10PageTest, ALateAnswerOfAnotherColumnIsNotShown) {
    openF10();
    ASSERT_TRUE(waitText("成立日期"));
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "failure" : "text");
        auto gate = holdNextReply("504", "20", fails ? firmsim::FaultMode::NoReply : firmsim::FaultMode::Delay);
        const std::size_t asked = requests("20").size();
        phone->driver->tap(f10()->buttons()[1].get()); // 财务数据, held
        ASSERT_TRUE(waitFor([&] { return requests("20").size() > asked; }));
        phone->driver->tap(f10()->buttons()[0].get()); // 公司概况
        ASSERT_TRUE(waitText("成立日期"));
        if (fails)
            phone->advance(ZELManager::kGiveUpSeconds); // given up: a failure of 财务数据
        else
            gate->open();
        ASSERT_TRUE(testsupport::waitForIdle());
        EXPECT_NE(text().find("成立日期"), std::string::npos);
        EXPECT_EQ(text().find("营业收入"), std::string::npos);
        EXPECT_TRUE(f10()->buttons()[0]->isSelected());
    }
}

// A column taken and never answered: the line goes silent and is made
// again every 15 s, and each time the page asked again and put
// "信息下载中....." back, so that the words of the wait never came. They come
// within the answer wait and stay while the page goes on asking, until the
// column's text takes their place.
TEST_F(F10PageTest, AColumnNeverAnsweredEndsInWordsThatStayWhileItIsAskedAgain) {
    openF10();
    ASSERT_TRUE(waitText("成立日期"));
    server.faults().add({firmsim::Fault(firmsim::FaultMode::NoReply), "504", "20", -1, false});
    const auto swallowed = testsupport::requestsOf("ZELRequestF10");
    auto& loop = foundation::RunLoop::main();
    phone->driver->tap(f10()->buttons()[1].get()); // 财务数据
    const double asked = loop.now();
    EXPECT_EQ(text(), kpF10Controller::kWaitingText);
    ASSERT_TRUE(testsupport::passUntil([&] { return text() == ZELManager::kGivenUpText; },
                                       ZELManager::kGiveUpSeconds + 1, swallowed));
    EXPECT_LE(loop.now() - asked, ZELManager::kGiveUpSeconds + 0.5);
    const std::size_t told = requests("20").size();
    EXPECT_FALSE(testsupport::passUntil([&] { return text() != ZELManager::kGivenUpText; }, 40, swallowed));
    EXPECT_TRUE(waitFor([&] { return requests("20").size() > told; }));

    server.faults().clear();
    std::set<std::string> unanswered;
    if (const auto* line = ZELNetwork::network().connection(); line && line->context())
        for (const auto& package : line->context()->mailbox())
            unanswered.insert(package->identifier);
    EXPECT_TRUE(testsupport::passUntil([&] { return text().find("营业收入") != std::string::npos; }, 70,
                                       [&](const std::string& id) { return unanswered.count(id) > 0; }));
}

TEST_F(F10PageTest, AnIndexHasNoCompanyData) {
    auto index = row("399001.1", "深证成指");
    index->fields->push_back({"classid", "2"});
    openF10({index, row("600100.2", "华辰科技")});
    ASSERT_TRUE(waitFor([&] { return !requests("20").empty(); }));
    // Whatever the server answers, once its answer is in.
    ASSERT_TRUE(waitFor([&] { return f10()->jsonArray().empty() && text() == kpF10Controller::kNoInfoText; }));
    ASSERT_TRUE(testsupport::waitForIdle());
    EXPECT_EQ(text(), kpF10Controller::kNoInfoText);
}

TEST_F(F10PageTest, FailuresAndEmptyAnswers) {
    openF10();
    ASSERT_TRUE(waitText("成立日期"));
    auto* p = f10();
    auto reply = [&](std::shared_ptr<ZELBaseResponse> answer) {
        auto request = ZELRequest_F10::requestWithObserver(p, F10MenuId, 71, "600100", 2, "20261212");
        ASSERT_NE(request, nullptr);
        request->response = std::move(answer);
        p->responds(*request);
    };
    struct Case {
        std::shared_ptr<ZELBaseResponse> answer;
        std::string shown;
    };
    auto blocks = [](std::vector<std::pair<std::string, std::string>> items) {
        auto a = ZELResponse_F10::make();
        for (auto& [date, nr] : items) {
            ZELInfoDictionary d;
            if (!date.empty()) d.set("date", date);
            d.set("nr", nr);
            a->infoContent.push_back(d);
        }
        return a;
    };
    Case cases[] = {{ZELBaseResponse::failure("服务忙"), "服务忙"},
                    {ZELBaseResponse::failure(""), kpF10Controller::kFailedText},
                    {ZELResponse_F10::make(), kpF10Controller::kNoInfoText},
                    {blocks({{"", "第一段"}, {"", "第二段"}}), "第一段\n第二段\n"},
                    {blocks({{"2026-12-01", "公告"}}), "2026-12-01\n公告\n"},
                    {ZELResponse_XXLD::make(), kpF10Controller::kNoInfoText}};
    for (auto& c : cases) {
        reply(c.answer);
        EXPECT_EQ(text(), c.shown);
    }
}

// The answers that make the most of a long text per byte: blocks of one
// 8-bit column, a block per byte (a line each), and one text in one
// paragraph. The text view laid the whole text out at once (hundreds of
// times its bytes, and minutes on the main loop at 1 MiB): the text is
// shown whole, as tall as its lines once the loop has laid it out, its first
// lines drawn as the text alone draws them, and the page holds it within 32
// times the answer's bytes.
TEST_F(F10PageTest, ALongTextIsShownAndHeldWithinItsBytes) {
    std::string paragraph;
    for (int i = 0; paragraph.size() < (1u << 20); ++i)
        paragraph += "The company's revenue in year " + std::to_string(i) + " grew to 12,345.67 million yuan. ";
    constexpr std::uint32_t kBlocks = 1 << 15;
    std::string blocks;
    for (std::uint32_t i = 0; i < kBlocks; ++i)
        blocks += "7\n";
    const struct {
        const char* name;
        std::vector<std::uint8_t> body;
        std::string shown;
        double height; // of the text, in lines (0: not counted)
    } cases[] = {
        // Each block's line, and the empty line after the last line feed.
        {"a line per block", oneByteRecords("", "content", kBlocks), blocks, kBlocks + 1.0},
        {"one paragraph",
         RecordSetBuilder().column("content", RecordSetBuilder::WText).row({paragraph}).bytes(), paragraph + "\n",
         0},
    };
    openF10();
    ASSERT_TRUE(waitText("成立日期"));
    auto* p = f10();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = ZELRequest_F10_XXLD_Content::requestWithObserver(p, "600100", 2, "9", "20261212");
        phone->driver->renderer().render(); // the window drawn once before
        const std::size_t before = quotetest::heldBytes();
        readInto(*request, c.body);
        p->responds(*request);
        request->response.reset();
        phone->window->layoutTree();
        phone->driver->renderer().render();
        ui::TextView& view = *p->textView();
        ASSERT_TRUE(waitFor([&] { return view.isLaidOut(); }));
        phone->window->layoutTree();
        phone->driver->renderer().render();
        const std::size_t after = quotetest::heldBytes();
        const std::size_t held = after > before ? after - before : 0;

        ASSERT_EQ(text(), c.shown);
        const gfx::Font& font = view.font();
        if (c.height > 0) {
            EXPECT_DOUBLE_EQ(view.textHeight(), c.height * font.lineHeight());
        }
        EXPECT_DOUBLE_EQ(view.contentSize().height, view.textHeight() + 2 * ui::TextView::kInset);
        // What the view draws of its first lines is what they draw alone.
        const double w = view.bounds().width(), h = view.bounds().height();
        const double wrap = w - 2 * ui::TextView::kInset;
        std::string firstLines = c.shown.substr(0, 4096);
        while ((firstLines.back() & 0xC0) == 0x80)
            firstLines.pop_back();
        firstLines.pop_back();
        auto drawn = drawnOn(w, h, [&](gfx::Context& ctx) { view.drawRect(ctx, view.bounds()); });
        auto alone = drawnOn(w, h, [&](gfx::Context& ctx) {
            gfx::drawWrapped(ctx, firstLines, {ui::TextView::kInset, ui::TextView::kInset, wrap, h}, font,
                             view.textColor(), view.textAlignment(), gfx::LineBreak::WordWrap);
        });
        const auto ink = inkIn(*drawn, 0, w, 0, h);
        EXPECT_EQ(ink, inkIn(*alone, 0, w, 0, h));
        EXPECT_GT(*std::max_element(ink.begin(), ink.end()), 0.5f);
        EXPECT_LE(held, kMostHeldTimes * c.body.size()) << double(held) / double(c.body.size()) << " times";
    }
    auto dir = std::filesystem::temp_directory_path() / "quorvel-subpages-shots";
    std::filesystem::create_directories(dir);
    std::string error;
    EXPECT_TRUE(phone->driver->renderPng((dir / "f10-long.png").string(), &error)) << error;
}

// A column's entries joined into its text: each entry's text and a line
// feed, the whole of what the list reads of each, however many entries and
// however long the join: entries that name one long text many times over
// join as far as the kit holds their texts (the first whole, those past the
// answer's allowance cut by the kit), and an answer whose texts the kit
// keeps whole joins whole, past what any fixed cut of the join would let
// through (5 entries naming one text of 5 MiB: the first four whole, 20 MiB).
TEST(F10JoinedText, EntriesJoinAsWholeAsTheListReadsThem) {
    using B = RecordSetBuilder;
    auto rows = [](const B::Bytes& body, std::size_t count) {
        auto sets = ZELTCRS::buildMuTableTCRSWithData(body);
        EXPECT_TRUE(sets && !sets->empty());
        return ZELInfoList(std::make_shared<ZELInfoRows>(sets->front(), ZELF10Info::layout(), count));
    };
    EXPECT_EQ(kpF10Controller::joinedText(rows(B().column("content", B::WText).row({std::string("公司概况")}).row(
                                                   {std::string("")}).row({std::string("主营业务")}).bytes(),
                                               3)),
              "公司概况\n\n主营业务\n");
    const std::string cutMark = "…";
    struct Case {
        const char* name;
        std::uint32_t entries;
        std::size_t textBytes;
        const char* piece;     // the text's bytes over and over
        std::size_t utf8Bytes; // each byte's in UTF-8
    } cases[] = {
        {"200 entries naming one text of 128 KiB", 200, 128 * 1024, "概况", 2},
        {"5 entries naming one text of 5 MiB", 5, 5 << 20, "a", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const B::Bytes body = B::oneTextForAll(std::vector<std::string>{"content"}, c.entries, c.textBytes, c.piece);
        const ZELInfoList list = rows(body, c.entries);
        const std::string joined = kpF10Controller::joinedText(list);
        std::string read;
        for (std::size_t i = 0; i < c.entries; ++i)
            read += list.text(i, "nr") + "\n";
        EXPECT_TRUE(joined == read) << joined.size() << " bytes joined of " << read.size() << " read";
        const std::string first = rows(body, 1).text(0, "nr");
        EXPECT_EQ(first.size(), c.utf8Bytes * c.textBytes);
        EXPECT_EQ(joined.compare(0, first.size() + 1, first + "\n"), 0) << "the first entry whole";
        const std::string last = list.text(c.entries - 1, "nr");
        EXPECT_TRUE(last.size() >= cutMark.size() &&
                    last.compare(last.size() - cutMark.size(), cutMark.size(), cutMark) == 0)
            << "the kit cut the last entry's text, past the answer's allowance";
        EXPECT_LE(joined.size(), 64 * body.size()) << "in proportion to the answer";
    }
}

TEST_F(F10PageTest, Shot) {
    openF10();
    ASSERT_TRUE(waitText("成立日期"));
    auto dir = std::filesystem::temp_directory_path() / "quorvel-subpages-shots";
    std::filesystem::create_directories(dir);
    std::string error;
    EXPECT_TRUE(phone->driver->renderPng((dir / "f10.png").string(), &error)) << error;
}

} // namespace
} // namespace markettest
