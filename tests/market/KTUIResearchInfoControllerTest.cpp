// The research reports over the stock page, against the demo server.
#include "detail/DetailTestSupport.h"
#include "OneByteAnswers.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "gfx/Text.h"
#include "market/KTUIResearchInfoController.h"
#include "market/ResearchTitleView.h"
#include "ui/AlertMessageView.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"
#include "market/detail/kpDetailPages.h"
#include "market/kpDetailSubPages.h"
#include "quote/ZELRequestsInfo.h"

namespace markettest {
namespace {

class ResearchPageTest : public DetailPageTest {
protected:
    void SetUp() override {
        DetailPageTest::SetUp();
        InstallDetailSubPages();
    }
    void TearDown() override {
        DetailPageTest::TearDown();
        kpDetailPages::shared() = {};
    }
    KTUIResearchInfoController* research() {
        return dynamic_cast<KTUIResearchInfoController*>(page->researchOverlay());
    }
    std::size_t textRequests() { return server.log().entriesFor("504", "26").size(); }
    void openResearch() {
        open(threeRows(), 0);
        page->showResearchInfo();
        ASSERT_NE(research(), nullptr);
        ASSERT_TRUE(waitFor([&] { return research()->hasData(); }));
        phone->window->layoutTree();
    }
    void tapRow(int row) {
        ui::TableView& pane = research()->tableView()->tableViewTitle();
        const gfx::Rect r = pane.rectForRowAtIndexPath(ui::IndexPath::indexPathForRow(row, 0));
        phone->driver->tapAt(&pane, {r.midX(), r.midY() - pane.contentOffset().y});
    }
    std::string alertMessage() {
        const auto modals = phone->driver->modals();
        return modals.empty() ? "" : modals.back().message;
    }
    void closeAlert() {
        phone->driver->tapModalButton("关闭");
        phone->advance(1);
    }
};

TEST_F(ResearchPageTest, ListTitleAndColumns) {
    openResearch();
    auto* p = research();
    ASSERT_EQ(p->data().size(), 5u);
    EXPECT_EQ(p->data()[0]->level, "买入");
    EXPECT_EQ(p->data()[0]->source, "演示研究所");
    EXPECT_EQ(p->data()[0]->date, "2026-12-10");
    EXPECT_EQ(p->tableView()->tableViewTitle().numberOfRowsInSection(0), 5);
    EXPECT_EQ(p->tableView()->fields()[0].width, 213);
    EXPECT_EQ(p->tableView()->fields()[1].width, 107);
    EXPECT_EQ(server.log().entriesFor("504", "52").back().envelope.value("stockcode").value_or(""), "600100");
    EXPECT_FALSE(p->titlebar()->isHidden());
}

TEST_F(ResearchPageTest, TextOnDemandOnceAndNoSecondTapWhileWaiting) {
    openResearch();
    auto* p = research();
    const std::size_t before = textRequests();
    tapRow(0);
    EXPECT_EQ(p->selected(), 0);
    tapRow(1); // ignored: the first text is on its way
    ASSERT_TRUE(waitFor([&] { return p->selected() == -1; }));
    EXPECT_EQ(textRequests(), before + 1);
    EXPECT_NE(alertMessage().find("演示文章"), std::string::npos);
    EXPECT_TRUE(p->data()[0]->content.has_value());
    EXPECT_FALSE(p->data()[1]->content.has_value());
    closeAlert();
    tapRow(0); // shown again without a request
    phone->advance(0.5);
    EXPECT_EQ(textRequests(), before + 1);
    EXPECT_NE(alertMessage().find("演示文章"), std::string::npos);
}

TEST_F(ResearchPageTest, AFailedTextLeavesTheReportsFreeAndAListReplyIsNotATextReply) {
    openResearch();
    auto* p = research();
    tapRow(2);
    ASSERT_EQ(p->selected(), 2);
    // The text fails: the selection is given back, another report can load.
    auto failed = ZELRequest_StockReportsNews::requestWithObserver(p, 26, "503");
    failed->response = ZELBaseResponse::failure("超时");
    p->responds(*failed);
    EXPECT_EQ(p->selected(), -1);
    tapRow(3);
    EXPECT_EQ(p->selected(), 3);
    // The late text of report 2 does not land on report 3.
    ASSERT_TRUE(waitFor([&] { return p->data()[3]->content.has_value(); }));
    EXPECT_FALSE(p->data()[2]->content.has_value());
    closeAlert();
    // A text-shaped item answering the list request still reads as a list.
    auto list = ZELRequest_StockReports::requestWithObserver(p, "600100");
    auto answer = ZELResponse_StockReports::make();
    ZELInfoDictionary item;
    item.set("id", "900");
    item.set("title", "新报告");
    item.set("Content", "正文");
    answer->infolistArray = {item};
    list->response = answer;
    p->responds(*list);
    ASSERT_EQ(p->data().size(), 1u);
    EXPECT_EQ(p->data()[0]->title, "新报告");
    EXPECT_FALSE(p->data()[0]->content.has_value());
}

// A report of 2,000 bytes in one paragraph (an ordinary one) made its alert
// taller than the screen: "关闭" lay below the bottom edge, nothing
// scrolled, and the customer could not leave the report. "关闭" shows on
// screen and takes the tap, and the list is back for the next report.
TEST_F(ResearchPageTest, ALongReportClosesFromItsButtonOnScreen) {
    std::string text;
    while (text.size() < 2000)
        text += "公司业绩稳定增长，维持买入评级。";
    server.handlers().set("504", "26", [text](const firmsim::Call&) {
        firmsim::RecordSet set("get news content");
        set.column("ptitle", firmsim::FieldType::Unicode).column("psummurize", firmsim::FieldType::Unicode);
        set.row({std::string("研报"), text});
        return firmsim::Reply::ok({set});
    });
    openResearch();
    auto* p = research();
    tapRow(0);
    ASSERT_TRUE(waitFor([&] { return alertMessage() == text; }));
    phone->advance(1);
    auto* alert = dynamic_cast<ui::AlertView*>(phone->driver->topModal());
    ASSERT_NE(alert, nullptr);
    ui::Button* close = alert->buttonAtIndex(0);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->titleForState(ui::ControlState::Normal).value_or(""), "关闭");
    const gfx::Rect screen = phone->window->bounds();
    const gfx::Rect button = close->convertRectTo(close->bounds(), nullptr);
    EXPECT_TRUE(button.minX() >= 0 && button.minY() >= 0 && button.maxX() <= screen.width() &&
                button.maxY() <= screen.height())
        << "关闭 on screen";
    ASSERT_TRUE(phone->driver->tap(close));
    phone->advance(1);
    EXPECT_EQ(phone->driver->topModal(), nullptr);
    // The list takes the next touch.
    tapRow(1);
    ASSERT_TRUE(waitFor([&] { return p->selected() == -1 && p->data()[1]->content.has_value(); }));
    EXPECT_EQ(alertMessage(), text);
    closeAlert();
}

// A report whose title in the list is 2,000 bytes made its alert taller than
// the screen, 关闭 some 500 points below the bottom edge, upright and
// turned: the stock page behind could not be used. The alert stays on screen
// and closes from its button, upright and turned, with the title whole at
// the head of the scrolled text.
TEST_F(ResearchPageTest, ALongTitledReportClosesFromItsButtonOnScreen) {
    std::string title;
    while (title.size() < 2000)
        title += "深度报告：产能释放在即，中长期成长空间打开。";
    server.handlers().set("504", "52", [title](const firmsim::Call&) {
        firmsim::RecordSet set("get GongSiYanJiuSuLan");
        set.column("title", firmsim::FieldType::Unicode).column("pid", firmsim::FieldType::Int32);
        set.column("pdate", firmsim::FieldType::Text).column("psource", firmsim::FieldType::Unicode);
        set.column("typj", firmsim::FieldType::Unicode);
        set.row({title, std::int64_t(501), std::string("2026-12-10"), std::string("演示研究所"), std::string("买入")});
        return firmsim::Reply::ok({set});
    });
    const std::string text = "公司业绩稳定增长，维持买入评级。";
    server.handlers().set("504", "26", [text](const firmsim::Call&) {
        firmsim::RecordSet set("get news content");
        set.column("ptitle", firmsim::FieldType::Unicode).column("psummurize", firmsim::FieldType::Unicode);
        set.row({std::string("研报"), text});
        return firmsim::Reply::ok({set});
    });
    openResearch();
    ASSERT_EQ(research()->data().size(), 1u);
    for (auto orientation : {ui::InterfaceOrientation::Portrait, ui::InterfaceOrientation::LandscapeLeft}) {
        SCOPED_TRACE(orientation == ui::InterfaceOrientation::Portrait ? "upright" : "turned");
        phone->driver->rotate(orientation);
        foundation::RunLoop::main().poll();
        phone->window->layoutTree();
        // The row's top: the row is as tall as its title.
        ui::TableView& pane = research()->tableView()->tableViewTitle();
        const gfx::Rect r = pane.rectForRowAtIndexPath(ui::IndexPath::indexPathForRow(0, 0));
        ASSERT_TRUE(phone->driver->tapAt(&pane, {r.midX(), r.y() + 10 - pane.contentOffset().y}));
        ASSERT_TRUE(waitFor([&] { return alertMessage() == text; }));
        phone->advance(1);
        auto* alert = dynamic_cast<ui::AlertView*>(phone->driver->topModal());
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title(), title);
        EXPECT_EQ(alert->messageScrollView().text(), title + "\n\n" + text);
        const gfx::Rect screen = phone->window->bounds();
        const gfx::Rect box = alert->frame();
        EXPECT_TRUE(box.minY() >= 0 && box.maxY() <= screen.height()) << "the alert on screen";
        auto shots = std::filesystem::temp_directory_path() / "quorvel-subpages-shots";
        std::filesystem::create_directories(shots);
        const char* name = orientation == ui::InterfaceOrientation::Portrait ? "research-long-title.png"
                                                                               : "research-long-title-turned.png";
        phone->driver->renderPng((shots / name).string());
        ASSERT_TRUE(phone->driver->tap(alert->buttonAtIndex(0))) << "关闭 takes the tap";
        phone->advance(1);
        EXPECT_EQ(phone->driver->topModal(), nullptr);
    }
}

// Report A is touched, its text fails while its request is still out, and
// report B is touched: A's text, come late, is neither drawn nor kept under
// B, nor does it end B's wait; B's own text is.
TEST_F(ResearchPageTest, ATextIsDrawnOnlyForTheReportItWasAskedFor) {
    // Each text names the report it is for.
    server.handlers().set("504", "26", [](const firmsim::Call& call) {
        firmsim::RecordSet set("get news content");
        set.column("ptitle", firmsim::FieldType::Unicode).column("psummurize", firmsim::FieldType::Unicode);
        set.row({std::string("研报"), "正文 " + call.envelope.value("newsid").value_or("")});
        return firmsim::Reply::ok({set});
    });
    openResearch();
    auto* p = research();
    const std::string a = p->data()[2]->rid.value_or(""), b = p->data()[3]->rid.value_or("");
    ASSERT_NE(a, b);
    const auto asked = [&](const std::string& rid) {
        for (const auto& request : manager.requestQueue()) {
            auto* text = dynamic_cast<ZELRequest_StockReportsNews*>(request.get());
            if (text && text->newsID == rid) return true;
        }
        return false;
    };
    auto gateA = holdNextReply("504", "26");
    auto gateB = holdNextReply("504", "26");
    const std::size_t before = textRequests();
    tapRow(2);
    ASSERT_TRUE(waitFor([&] { return textRequests() == before + 1; }));
    auto failed = ZELRequest_StockReportsNews::requestWithObserver(p, 26, a);
    failed->response = ZELBaseResponse::failure("超时");
    p->responds(*failed);
    tapRow(3);
    ASSERT_EQ(p->selected(), 3);
    ASSERT_TRUE(waitFor([&] { return textRequests() == before + 2; }));

    gateA->open();
    ASSERT_TRUE(waitFor([&] { return !asked(a); }));
    foundation::RunLoop::main().poll();
    EXPECT_FALSE(p->data()[3]->content.has_value());
    EXPECT_FALSE(p->data()[2]->content.has_value());
    EXPECT_EQ(alertMessage(), "");
    EXPECT_TRUE(p->isWaiting()) << "B's text is still on its way";

    gateB->open();
    ASSERT_TRUE(waitFor([&] { return !asked(b); }));
    foundation::RunLoop::main().poll();
    EXPECT_EQ(p->data()[3]->content, "正文 " + b);
    EXPECT_EQ(alertMessage(), "正文 " + b);
    EXPECT_FALSE(p->isWaiting());
}

// A list that never came left the overlay's "请稍候..." for good, and the
// late list of the stock shown before ended the wait for the stock shown.
TEST_F(ResearchPageTest, AnEarlierStocksListIsDroppedAndALostListEndsInWords) {
    open(threeRows(), 0);
    page->cancelRefresh();
    auto gate = holdNextReply("504", "52");
    // Then no list at all, also when the silent line is made again.
    server.faults().add(firmsim::FaultPlan::Entry{firmsim::Fault(firmsim::FaultMode::NoReply), "504", "52", -1, false});
    page->showResearchInfo();
    auto* p = research();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(waitFor([&] { return server.log().entriesFor("504", "52").size() == 1; }));
    page->stepStock(1); // the next stock's list never comes
    ASSERT_TRUE(waitFor([&] { return server.log().entriesFor("504", "52").size() == 2; }));
    gate->open();
    ASSERT_TRUE(waitFor([&] { return manager.requestQueue().size() == 1; }));
    foundation::RunLoop::main().poll();
    EXPECT_TRUE(p->isWaiting());
    EXPECT_FALSE(p->hasData());

    phone->advance(ZELManager::kGiveUpSeconds);
    ASSERT_TRUE(waitFor([&] { return !p->isWaiting(); }));
    EXPECT_EQ(p->waitingSign().words(), ZELManager::kGivenUpText);
    EXPECT_FALSE(p->hasData());
    // The title bar's back button stays in use.
    phone->window->layoutTree();
    EXPECT_NE(phone->driver->findByText(ZELManager::kGivenUpText), nullptr);
}

TEST_F(ResearchPageTest, NoReportsSaysSo) {
    openResearch();
    auto* p = research();
    auto list = ZELRequest_StockReports::requestWithObserver(p, "600100");
    list->response = ZELResponse_StockReports::make();
    p->responds(*list);
    EXPECT_EQ(alertMessage(), KTUIResearchInfoController::kNoReportsMessage);
    EXPECT_EQ(p->data().size(), 5u);
}

// Opened in landscape, the list kept its rows' landscape heights after the
// phone was turned upright: the titles, wrapped on the narrower column, were
// cut. Every title shows whole at the width it is shown at.
TEST_F(ResearchPageTest, TitlesStayWholeAfterTurningThePhone) {
    open(threeRows(), 0);
    phone->driver->rotate(ui::InterfaceOrientation::LandscapeLeft);
    foundation::RunLoop::main().poll();
    page->showResearchInfo();
    ASSERT_NE(research(), nullptr);
    ASSERT_TRUE(waitFor([&] { return research()->hasData(); }));
    int wrapsDifferently = 0;
    std::map<std::string, double> landscapeWidth; // of each title's label
    for (auto orientation : {ui::InterfaceOrientation::LandscapeLeft, ui::InterfaceOrientation::Portrait}) {
        phone->driver->rotate(orientation);
        foundation::RunLoop::main().poll();
        phone->driver->renderer().render();
        ui::TableView& pane = research()->tableView()->tableViewTitle();
        const auto cells = pane.visibleCells();
        ASSERT_FALSE(cells.empty());
        for (ui::TableViewCell* cell : cells) {
            auto* row = dynamic_cast<ResearchTitleView*>(cell->contentView().viewWithTag(KTUITableView::kRowViewTag));
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->frame().width(), pane.bounds().width());
            ui::Label& title = row->title();
            const double needed = gfx::measureText(title.text(), title.font(), title.bounds().width(),
                                                   gfx::LineBreak::CharWrap)
                                      .height;
            EXPECT_GE(title.bounds().height(), needed) << title.text();
            EXPECT_LE(title.frame().maxY(), cell->bounds().height()) << title.text();
            if (orientation != ui::InterfaceOrientation::Portrait)
                landscapeWidth[title.text()] = title.bounds().width();
            else if (landscapeWidth.count(title.text()) &&
                     needed > gfx::measureText(title.text(), title.font(), landscapeWidth[title.text()],
                                               gfx::LineBreak::CharWrap)
                                  .height)
                ++wrapsDifferently;
        }
    }
    // The demo's titles take more lines upright: the case is met.
    EXPECT_GT(wrapsDifferently, 0);
}

// A list of one 8-bit title column, a record per byte, builds the most per
// byte. The page made a record per report and measured every title (some
// 380 times the answer's bytes, seconds on the main loop at 1 MiB): the
// reports are shown, as tall as their titles, and held within 32 times the
// answer's bytes.
TEST_F(ResearchPageTest, ALongListIsShownAndHeldWithinItsBytes) {
    openResearch();
    auto* p = research();
    constexpr std::uint32_t kReports = 1 << 18;
    const auto body = oneByteRecords("get GongSiYanJiuSuLan", "title", kReports);
    auto list = ZELRequest_StockReports::requestWithObserver(p, "600100");
    phone->driver->renderer().render(); // the window drawn once before
    const std::size_t before = quotetest::heldBytes();
    readInto(*list, body);
    p->responds(*list);
    list->response.reset();
    phone->window->layoutTree();
    phone->driver->renderer().render();
    const std::size_t after = quotetest::heldBytes();
    const std::size_t held = after > before ? after - before : 0;

    ui::TableView& pane = p->tableView()->tableViewTitle();
    ASSERT_EQ(p->data().size(), kReports);
    EXPECT_EQ(pane.numberOfRowsInSection(0), int(kReports));
    EXPECT_EQ(p->tableView()->tableViewField().numberOfRowsInSection(0), int(kReports));
    const auto cells = pane.visibleCells();
    ASSERT_FALSE(cells.empty());
    StockResearchRecord sample;
    sample.title = "7";
    const double rowHeight = std::floor(sample.calcHeight());
    for (ui::TableViewCell* cell : cells) {
        auto* row = dynamic_cast<ResearchTitleView*>(cell->contentView().viewWithTag(KTUITableView::kRowViewTag));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->title().text(), "7");
        EXPECT_EQ(cell->bounds().height(), rowHeight);
    }
    const auto last = ui::IndexPath::indexPathForRow(int(kReports) - 1, 0);
    EXPECT_EQ(pane.rectForRowAtIndexPath(last).maxY() - pane.rectForRowAtIndexPath(ui::IndexPath::indexPathForRow(0, 0)).y(),
              rowHeight * kReports);
    EXPECT_EQ(p->data()[kReports - 1]->title, "7");
    EXPECT_LE(held, kMostHeldTimes * body.size()) << double(held) / double(body.size()) << " times";
    auto dir = std::filesystem::temp_directory_path() / "quorvel-subpages-shots";
    std::filesystem::create_directories(dir);
    std::string error;
    EXPECT_TRUE(phone->driver->renderPng((dir / "research-long.png").string(), &error)) << error;
}

// A long list keeps one height for rows alike and a height per row once
// they differ: every row stands as tall as its own title, whichever comes
// first, and after the phone is turned.
TEST_F(ResearchPageTest, ALongListsRowsAreAsTallAsTheirOwnTitles) {
    openResearch();
    auto* p = research();
    const std::string shortTitle = "短", longTitle = std::string(60, 'W') + "研究报告";
    struct Case {
        const char* name;
        std::vector<std::size_t> longRows; // the rest short
    } cases[] = {{"alike", {}}, {"one differs midway", {150}}, {"the first and last differ", {0, 299}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto answer = ZELResponse_StockReports::make();
        for (std::size_t i = 0; i < 300; ++i) {
            ZELInfoDictionary entry;
            entry.set("id", std::to_string(i));
            const bool isLong = std::find(c.longRows.begin(), c.longRows.end(), i) != c.longRows.end();
            entry.set("title", isLong ? longTitle : shortTitle);
            answer->infolistArray.push_back(entry);
        }
        auto list = ZELRequest_StockReports::requestWithObserver(p, "600100");
        list->response = answer;
        p->responds(*list);
        for (auto orientation : {ui::InterfaceOrientation::LandscapeLeft, ui::InterfaceOrientation::Portrait}) {
            phone->driver->rotate(orientation);
            foundation::RunLoop::main().poll();
            phone->window->layoutTree();
            const double width = ui::Screen::mainScreen().applicationFrame().width();
            for (std::size_t row : {0, 1, 149, 150, 151, 298, 299}) {
                const bool isLong = std::find(c.longRows.begin(), c.longRows.end(), row) != c.longRows.end();
                const double expected = std::floor(StockResearchRecord::heightFor(isLong ? longTitle : shortTitle, width));
                for (ui::TableView* pane : {&p->tableView()->tableViewTitle(), &p->tableView()->tableViewField()})
                    EXPECT_EQ(pane->rectForRowAtIndexPath(ui::IndexPath::indexPathForRow(int(row), 0)).height(), expected)
                        << row << " at width " << width;
            }
        }
    }
}

// Reports titled by a long text (200 KB of one line, of short lines, of no
// spaces), 20 naming one title: each row was as tall as its whole title
// (tens of thousands of points, the whole laid out for it, and its ten
// lines centred out of sight). A row is as tall as the ten lines its title
// shows, the title's label draws them with "…" at the end of the tenth,
// and no more of the title is laid out than ten lines hold.
TEST_F(ResearchPageTest, ALongTitleSizesItsRowToTheLinesItShows) {
    openResearch();
    auto* p = research();
    auto numbered = [](const std::string& piece, bool spaced) {
        std::string text;
        for (int i = 0; text.size() < 200 * 1024; ++i)
            text += std::to_string(i) + (spaced ? " " : "") + piece;
        return text;
    };
    const gfx::Font font = gfx::Font::boldSystem(15);
    for (const std::string& title : {numbered("公司业绩稳定增长，维持买入评级。", true), numbered("研报 R4\n", true),
                                     numbered("abcdefghijklmnopqrstuvwxyz0123456789", false)}) {
        SCOPED_TRACE(title.substr(0, 20));
        auto answer = ZELResponse_StockReports::make();
        for (std::size_t i = 0; i < 20; ++i) {
            ZELInfoDictionary entry;
            entry.set("id", std::to_string(i));
            entry.set("title", title);
            answer->infolistArray.push_back(entry);
        }
        auto list = ZELRequest_StockReports::requestWithObserver(p, "600100");
        list->response = answer;
        gfx::resetTextLayoutStats();
        p->responds(*list);
        phone->window->layoutTree();
        phone->driver->renderer().render();
        const gfx::TextLayoutStats stats = gfx::textLayoutStats();
        const double width = ui::Screen::mainScreen().applicationFrame().width();
        const double most = std::ceil(StockResearchRecord::kTitleLines * font.lineHeight()) + 30;
        ui::TableView& pane = p->tableView()->tableViewTitle();
        EXPECT_LE(pane.rectForRowAtIndexPath(ui::IndexPath::indexPathForRow(0, 0)).height(), most);
        EXPECT_EQ(pane.rectForRowAtIndexPath(ui::IndexPath::indexPathForRow(19, 0)).height(),
                  std::floor(StockResearchRecord::heightFor(title, width)));
        EXPECT_LE(stats.mostBytes, gfx::mostShownBytes(font, width / 3 * 2 - 12, StockResearchRecord::kTitleLines));
        EXPECT_GE(stats.cutsMarked, 1u) << "a title cut ends in …";
        ASSERT_FALSE(pane.visibleCells().empty());
        auto* row = dynamic_cast<ResearchTitleView*>(
            pane.visibleCells().front()->contentView().viewWithTag(KTUITableView::kRowViewTag));
        ASSERT_NE(row, nullptr);
        EXPECT_LE(row->title().text().size(), StockResearchRecord::titleShownBytes());
        EXPECT_EQ(row->title().text(), title.substr(0, row->title().text().size()));
        if (title.compare(2, 12, "公司业绩") == 0) {
            auto dir = std::filesystem::temp_directory_path() / "quorvel-subpages-shots";
            std::filesystem::create_directories(dir);
            std::string error;
            EXPECT_TRUE(phone->driver->renderPng((dir / "research-long-title.png").string(), &error)) << error;
        }
    }
}

// The same, for a list read from a reply, whose rows of one title count as
// alike from their bytes: a title that differs, or the same words sent in
// another place of the reply, stands at its own row.
TEST_F(ResearchPageTest, ALongListReadFromAReplyHasRowsAsTallAsTheirOwnTitles) {
    openResearch();
    auto* p = research();
    const std::string shortTitle = "Short", longTitle = std::string(60, 'W') + " report";
    // The extension area: the short title, the long one, the short one again.
    const std::string ext = shortTitle + longTitle + shortTitle;
    const std::uint32_t kShort = 0, kLong = std::uint32_t(shortTitle.size()), kShortAgain = kLong + std::uint32_t(longTitle.size());
    struct Case {
        const char* name;
        std::map<std::size_t, std::uint32_t> rows; // where a row's title lies, the rest kShort
    } cases[] = {{"alike", {}},
                 {"one differs midway", {{150, kLong}}},
                 {"the first and last differ", {{0, kLong}, {299, kLong}}},
                 {"the same words elsewhere, then another title", {{149, kShortAgain}, {150, kLong}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> body;
        auto put32 = [&body](std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                body.push_back(std::uint8_t(v >> (8 * i)));
        };
        for (std::uint32_t v : {1u, 9u, 8u, 0u, 300u})
            put32(v);
        for (std::size_t i = 0; i < 300; ++i) {
            const auto at = c.rows.find(i);
            const std::uint32_t offset = at == c.rows.end() ? kShort : at->second;
            put32(offset);
            put32(std::uint32_t(offset == kLong ? longTitle.size() : shortTitle.size()));
        }
        const std::string text = std::string("0get GongSiYanJiuSuLan") + '\0' + '\0' + "title" + '\0' + '\0';
        put32(std::uint32_t(text.size()));
        body.insert(body.end(), text.begin(), text.end());
        put32(std::uint32_t(ext.size()));
        body.insert(body.end(), ext.begin(), ext.end());
        auto list = ZELRequest_StockReports::requestWithObserver(p, "600100");
        readInto(*list, body);
        ASSERT_TRUE(list->response);
        p->responds(*list);
        list->response.reset();
        ASSERT_EQ(p->data().size(), 300u);
        for (auto orientation : {ui::InterfaceOrientation::LandscapeLeft, ui::InterfaceOrientation::Portrait}) {
            phone->driver->rotate(orientation);
            foundation::RunLoop::main().poll();
            phone->window->layoutTree();
            const double width = ui::Screen::mainScreen().applicationFrame().width();
            for (std::size_t row : {0, 1, 148, 149, 150, 151, 298, 299}) {
                const auto at = c.rows.find(row);
                const bool isLong = at != c.rows.end() && at->second == kLong;
                const double expected = std::floor(StockResearchRecord::heightFor(isLong ? longTitle : shortTitle, width));
                for (ui::TableView* pane : {&p->tableView()->tableViewTitle(), &p->tableView()->tableViewField()})
                    EXPECT_EQ(pane->rectForRowAtIndexPath(ui::IndexPath::indexPathForRow(int(row), 0)).height(), expected)
                        << row << " at width " << width;
            }
        }
    }
}

// A copy of a long list's records measures its titles from its own
// entries, also once the list it was copied from is gone.
TEST_F(ResearchPageTest, ACopiedListReadsItsOwnTitles) {
    openResearch();
    const std::string shortTitle = "短", longTitle = std::string(60, 'W') + "研究报告";
    ZELInfoList entries;
    for (std::size_t i = 0; i < 300; ++i) {
        ZELInfoDictionary entry;
        entry.set("title", i == 150 ? longTitle : shortTitle);
        entries.push_back(entry);
    }
    auto first = std::make_unique<StockResearchRecords>(entries);
    const double width = ui::Screen::mainScreen().applicationFrame().width();
    EXPECT_EQ(first->height(0), std::floor(StockResearchRecord::heightFor(shortTitle, width)));
    const StockResearchRecords copy = *first;
    first.reset();
    EXPECT_EQ(copy.height(150), std::floor(StockResearchRecord::heightFor(longTitle, width)));
    EXPECT_EQ(copy.height(151), std::floor(StockResearchRecord::heightFor(shortTitle, width)));
}

TEST_F(ResearchPageTest, Shot) {
    openResearch();
    auto dir = std::filesystem::temp_directory_path() / "quorvel-subpages-shots";
    std::filesystem::create_directories(dir);
    std::string error;
    EXPECT_TRUE(phone->driver->renderPng((dir / "research.png").string(), &error)) << error;
    tapRow(0);
    ASSERT_TRUE(waitFor([&] { return !alertMessage().empty(); }));
    phone->advance(1);
    EXPECT_TRUE(phone->driver->renderPng((dir / "research-text.png").string(), &error)) << error;
}

} // namespace
} // namespace markettest
