// The news tab against the demo server: columns, headlines with their new
// markers and read state, paging by pulling, the column popover and an
// empty column.
#include <gtest/gtest.h>

#include "support/ClientWait.h"
#include "NewsFirmsimSupport.h"

#include "firmsim/news/DemoNews.h"
#include "market/RukRefreshTableHeaderView.h"
#include "news/KTUIMainTitleTableField.h"
#include "news/KTUITitleNewsTableField.h"
#include "quote/ZELMenuTree.h"
#include "ui/Button.h"
#include "ui/ImageView.h"

namespace {

using newstest::NewsFirmsimTest;

class NewsScreensTest : public NewsFirmsimTest {
protected:
    std::vector<std::string> rowTexts(KTUIBaseNewsController& screen) {
        std::vector<std::string> out;
        for (const auto& item : screen.dataList()->items())
            if (auto* f = dynamic_cast<ui::TableField*>(item.get())) out.push_back(f->text());
        return out;
    }
    std::string lastListSize(const char* sfunc) {
        auto entries = server.log().entriesFor("504", sfunc);
        return entries.empty() ? "" : entries.back().envelope.value("size").value_or("");
    }
    int newCount(const KTUITitleNewsController& list) {
        int n = 0;
        for (const auto& h : *list.data())
            n += h->bNew;
        return n;
    }
    // Drags the list past its top (up = false) or its bottom and lets go;
    // runs `afterLetGo` (an alert to answer, say), then waits for the page.
    void pull(KTUITitleNewsController& list, bool down, const std::function<void()>& afterLetGo = {}) {
        auto* table = list.tableView();
        const double y = down ? table->contentSize().height - table->bounds().height() + 70 : -70;
        table->setContentOffset({0, y});
        list.scrollViewDidEndDragging(*table, false);
        ASSERT_TRUE(list.reloading());
        if (afterLetGo) afterLetGo();
        ASSERT_TRUE(testsupport::waitForClient([&] { return !list.reloading(); }));
    }
};

TEST_F(NewsScreensTest, RootListsTheServersColumnsThenTheFavourites) {
    auto root = showRoot();
    ASSERT_TRUE(root->data());
    EXPECT_EQ(rowTexts(*root), (std::vector<std::string>{"要闻", "公司动态", "市场评论", "我的收藏"}));
    const auto& columns = KTNewsCenter::sharedNewsCenter().mainTitle();
    ASSERT_TRUE(columns);
    ASSERT_EQ(columns->size(), 3u);
    EXPECT_EQ((*columns)[1]->newsID(), "62");
    EXPECT_NE(phone->driver->findByText("澄屿资讯"), nullptr);
    shot("news-root");

    // The favourites row opens the favourites list.
    auto favourites = openList(*root, 3);
    ASSERT_NE(favourites, nullptr);
    EXPECT_TRUE(favourites->bfavorited());
    EXPECT_EQ(favourites->newsTitle(), "我的收藏");
    EXPECT_EQ(server.log().entriesFor("504", "95").size(), 1u);
    root->openRow(9); // beyond the last row: nothing
}

TEST_F(NewsScreensTest, ColumnPicturesTakeTurnsAndAnEmptyMenuSaysSo) {
    ZELInfoList six;
    for (int i = 0; i < 6; ++i) {
        ZELInfoDictionary d;
        d.set("name", "栏目" + std::to_string(i));
        d.set("id", std::to_string(61 + i));
        six.push_back(d);
    }
    NewsMainTitles = six;
    auto root = showRoot();
    std::vector<std::string> pictures;
    for (const auto& item : root->dataList()->items())
        pictures.push_back(static_cast<KTUIMainTitleTableField&>(*item).imageName());
    EXPECT_EQ(pictures, (std::vector<std::string>{"1.png", "2.png", "3.png", "4.png", "5.png", "1.png", "5.png"}));

    NewsMainTitles = ZELInfoList{};
    auto empty = std::make_shared<KTUIMainNewsController>();
    show(empty);
    settle();
    EXPECT_EQ(answerAlert(), "抱歉,没有相关资讯信息");
    EXPECT_TRUE(empty->dataList()->items().empty());
}

TEST_F(NewsScreensTest, TodaysUnreadHeadlinesAreNewAndReadStateSurvives) {
    auto root = showRoot();
    auto& column = *(*KTNewsCenter::sharedNewsCenter().mainTitle())[0];
    column.setUnread(5);
    column.addRead("1001"); // today's, read before
    column.addRead("1006"); // yesterday's
    auto list = openList(*root, 0);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->data()->size(), 12u);
    // 要闻 has a headline every three hours from 09:45: four of them today.
    const auto& h = *list->data();
    EXPECT_EQ(h[0]->date, "2026-12-12 09:45:00.0");
    EXPECT_EQ(h[0]->time, "12月12日 09:45");
    EXPECT_TRUE(h[0]->bNew);
    EXPECT_FALSE(h[1]->bNew); // read before
    EXPECT_TRUE(h[3]->bNew);  // 00:45
    EXPECT_FALSE(h[4]->bNew); // yesterday 21:45
    EXPECT_EQ(newCount(*list), 3);
    EXPECT_EQ(column.unread(), 0);
    EXPECT_FALSE(column.isRead("1006"));
    EXPECT_EQ(KTNewsCenter::sharedNewsCenter().newsTitle().size(), 12u);
    shot("news-headlines");

    // Opening a headline reads it; back on the list it is no longer new.
    auto article = openArticle(*list, 0);
    ASSERT_NE(article, nullptr);
    EXPECT_TRUE(column.isRead("1000"));
    const auto requests = server.log().entriesFor("504", "1").size();
    nav_->popViewControllerAnimated(true);
    settle();
    ASSERT_TRUE(testsupport::waitForAnswer([&] { return server.log().entriesFor("504", "1").size() > requests && list->data(); }));
    EXPECT_FALSE((*list->data())[0]->bNew);
    EXPECT_EQ(newCount(*list), 2);

    // The root saves the read state whenever it goes off screen; a new
    // process reads it back.
    nav_->popViewControllerAnimated(true);
    settle();
    root->openRow(1);
    settle();
    KTNewsCenter::uninitNewsCenter();
    const auto& saved = KTNewsCenter::sharedNewsCenter().oldMainTitle();
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->size(), 3u);
    EXPECT_EQ((*saved)[0]->text(), "要闻");
    EXPECT_EQ((*saved)[0]->readsID(), (std::vector<std::string>{"1001", "1000"}));
}

TEST_F(NewsScreensTest, NewMarkersFollowTheGmt8DayAroundMidnight) {
    setNow(1797006000); // 2026-12-12 00:20 on the GMT+8 clock
    auto root = showRoot();
    auto list = openList(*root, 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ((*list->data())[0]->date, "2026-12-12 00:05:00.0");
    EXPECT_TRUE((*list->data())[0]->bNew);
    EXPECT_EQ(newCount(*list), 1);
}

// The list asks for 12 × the pages of its last list (one before any); a
// pull past the last page it has asks for one page more.
TEST_F(NewsScreensTest, PullingTurnsThePages) {
    auto root = showRoot();
    auto list = openList(*root, 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(lastListSize("1"), "12");
    EXPECT_EQ(list->total(), 12);
    EXPECT_EQ(list->maxPage(), 1);
    // A full page: the column may hold more.
    EXPECT_FALSE(list->totalKnown());
    EXPECT_TRUE(list->bmoreLoading());
    EXPECT_EQ(list->refreshHeaderView(), nullptr);
    ASSERT_NE(list->refreshBottomView(), nullptr);
    EXPECT_EQ(list->refreshBottomView()->lastUpdatedLabel().text(), "查看13-24条");

    pull(*list, true);
    EXPECT_EQ(list->start(), 2);
    EXPECT_EQ(lastListSize("1"), "24");
    EXPECT_EQ(list->total(), 24);
    EXPECT_EQ(list->maxPage(), 2);
    ASSERT_EQ(list->data()->size(), 12u);
    EXPECT_EQ((*list->data())[0]->nID, "1012");
    ASSERT_NE(list->refreshHeaderView(), nullptr);
    EXPECT_EQ(list->refreshHeaderView()->lastUpdatedLabel().text(), "查看1-12条");
    ASSERT_NE(list->refreshBottomView(), nullptr);
    EXPECT_EQ(list->refreshBottomView()->lastUpdatedLabel().text(), "查看25-36条");
    EXPECT_EQ(list->tableView()->contentInset().bottom, 0);

    pull(*list, true);
    EXPECT_EQ(list->start(), 3);
    EXPECT_EQ(lastListSize("1"), "36");
    EXPECT_EQ(list->total(), 30);
    EXPECT_TRUE(list->totalKnown()); // fewer than the 36 asked: the whole column
    EXPECT_EQ(list->maxPage(), 3);
    EXPECT_EQ(list->data()->size(), 6u);
    EXPECT_FALSE(list->bmoreLoading());
    EXPECT_EQ(list->refreshBottomView(), nullptr);
    EXPECT_EQ(list->refreshHeaderView()->lastUpdatedLabel().text(), "查看13-24条(共30条)");
    shot("news-headlines-page3");

    pull(*list, false);
    EXPECT_EQ(list->start(), 2);
    EXPECT_EQ(lastListSize("1"), "36");
    EXPECT_EQ((*list->data())[0]->nID, "1012");
    EXPECT_EQ(list->refreshBottomView()->lastUpdatedLabel().text(), "查看25-30条(共30条)");
}

// A column of exactly one page: the pull for a second finds none and stays.
TEST_F(NewsScreensTest, APullPastAColumnsLastPageStaysOnIt) {
    server.handlers().set("504", "3", [](const firmsim::Call&) {
        firmsim::RecordSet set("get news");
        set.column("title", firmsim::FieldType::Unicode).column("pid", firmsim::FieldType::Int32);
        set.column("pdate", firmsim::FieldType::Text).column("digest", firmsim::FieldType::Unicode);
        for (const auto& h : firmsim::news::columnHeadlines(3, firmsim::demo::now()))
            if (h.id < 2012) set.row({h.title, std::int64_t{h.id}, h.date, h.digest});
        return firmsim::Reply::ok({set});
    });
    auto root = showRoot();
    auto list = openList(*root, 1);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->data()->size(), 12u);
    ASSERT_TRUE(list->bmoreLoading());
    ASSERT_NO_FATAL_FAILURE(pull(*list, true, [&] { EXPECT_EQ(answerAlert(), "抱歉,没有更多资讯"); }));
    EXPECT_EQ(lastListSize("3"), "24");
    EXPECT_EQ(list->start(), 1);
    EXPECT_EQ((*list->data())[0]->nID, "2000");
    EXPECT_FALSE(list->bmoreLoading());
    EXPECT_EQ(list->refreshBottomView(), nullptr);
    EXPECT_EQ(list->refreshHeaderView(), nullptr);
}

// A set that names its date column twice: every headline, and the time its
// row shows, takes the first column of the name.
TEST_F(NewsScreensTest, ADateColumnNamedTwiceGivesTheFirstOnesDate) {
    const auto headlines = firmsim::news::columnHeadlines(3, firmsim::demo::now());
    server.handlers().set("504", "3", [](const firmsim::Call&) {
        firmsim::RecordSet set("get news");
        set.column("title", firmsim::FieldType::Unicode).column("pid", firmsim::FieldType::Int32);
        set.column("pdate", firmsim::FieldType::Text).column("digest", firmsim::FieldType::Unicode);
        set.column("pdate", firmsim::FieldType::Text);
        for (const auto& h : firmsim::news::columnHeadlines(3, firmsim::demo::now()))
            set.row({h.title, std::int64_t{h.id}, h.date, h.digest, std::string("2001-02-03 04:05:06.0")});
        return firmsim::Reply::ok({set});
    });
    auto root = showRoot();
    auto list = openList(*root, 1);
    ASSERT_NE(list, nullptr);
    const auto& shown = *list->data();
    ASSERT_EQ(shown.size(), 12u);
    std::vector<std::string> times;
    for (const auto& item : list->dataList()->items())
        if (auto* f = dynamic_cast<KTUITitleNewsTableField*>(item.get())) times.push_back(f->time());
    ASSERT_EQ(times.size(), shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i]->date, headlines[i].date);
        EXPECT_EQ(times[i], KTUITitleNewsController::GetTimePast(headlines[i].date));
    }
    EXPECT_NE(times[0], KTUITitleNewsController::GetTimePast(std::string("2001-02-03 04:05:06.0")));
}

TEST_F(NewsScreensTest, ArrowsAndThePopoverSwitchColumns) {
    auto root = showRoot();
    auto list = openList(*root, 0);
    ASSERT_NE(list, nullptr);
    std::vector<std::string> titles;
    for (int i = 0; i < 4; ++i) {
        list->nextTitle();
        titles.push_back(list->newsTitle());
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"公司动态", "市场评论", "我的收藏", "要闻"}));
    EXPECT_EQ(list->index(), 0);
    list->prevTitle();
    EXPECT_TRUE(list->bfavorited());
    ASSERT_TRUE(phone->driver->tap(list->titlebar()->viewWithTag(KTUITitleNewsController::kSwitchTag)));
    ASSERT_NE(list->popController(), nullptr);
    EXPECT_TRUE(list->popController()->isPopoverVisible());
    auto* content = dynamic_cast<WqPopoverContentViewController*>(list->popController()->contentViewController().get());
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->items(), (std::vector<std::string>{"要闻", "公司动态", "市场评论", "我的收藏"}));
    settle();
    shot("news-popover");

    // An open popover takes the next tap on a row for itself.
    const auto depth = nav_->viewControllers().size();
    list->openHeadline(0);
    EXPECT_EQ(list->popController(), nullptr);
    EXPECT_EQ(nav_->viewControllers().size(), depth);

    ASSERT_TRUE(phone->driver->tap(list->titlebar()->viewWithTag(KTUITitleNewsController::kSwitchTag)));
    settle();
    const auto before = server.log().entriesFor("504", "3").size();
    auto* row = phone->driver->findByText("公司动态");
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(phone->driver->tap(row));
    EXPECT_EQ(list->popController(), nullptr);
    EXPECT_EQ(list->index(), 1);
    EXPECT_EQ(list->newsTitle(), "公司动态");
    ASSERT_TRUE(testsupport::waitForAnswer([&] { return server.log().entriesFor("504", "3").size() > before && list->data(); }));
    EXPECT_EQ((*list->data())[0]->title.rfind("公司动态：", 0), 0u);
}

// A step to another column left the headlines of the column before on
// screen, under the new column's name, while its list was on its way, and
// for good when that list failed. The new column waits under its sign, and
// says why its list did not come, without them.
TEST_F(NewsScreensTest, AnotherColumnWaitsWithoutTheHeadlinesOfTheOneBefore) {
    auto root = showRoot();
    auto list = openList(*root, 0);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(waitFor([&] { return list->data().has_value(); }));
    auto rowsShown = [&] {
        settle();
        return list->tableView()->numberOfRowsInSection(0);
    };
    ASSERT_GT(rowsShown(), 0);
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "failing" : "held");
        auto gate = std::make_shared<firmsim::Gate>();
        firmsim::Fault fault(fails ? firmsim::FaultMode::Failure : firmsim::FaultMode::Delay);
        if (!fails) fault.gate = gate;
        // Each column's list has a function number of its own.
        server.faults().add({fault, "504", "", fails ? -1 : 1, false});
        list->nextTitle();
        EXPECT_EQ(rowsShown(), 0);
        EXPECT_TRUE(rowTexts(*list).empty());
        if (fails) {
            ASSERT_TRUE(testsupport::waitForIdle());
            EXPECT_TRUE(list->waitingSign().showsWords());
            EXPECT_EQ(rowsShown(), 0);
            shot("news-column-failed");
            server.faults().clear();
        } else {
            EXPECT_NE(list->HUD(), nullptr);
            shot("news-column-waiting");
            gate->open();
            ASSERT_TRUE(waitFor([&] { return list->data().has_value(); }));
            EXPECT_GT(rowsShown(), 0);
            EXPECT_EQ((*list->data())[0]->title.rfind(list->newsTitle() + "：", 0), 0u);
        }
    }
}

TEST_F(NewsScreensTest, EmptyAndFailedRepliesKeepTheList) {
    server.handlers().set("504", "3", [](const firmsim::Call&) {
        firmsim::RecordSet set("get news");
        set.column("title", firmsim::FieldType::Unicode).column("pid", firmsim::FieldType::Int32);
        return firmsim::Reply::ok({set});
    });
    auto root = showRoot();
    root->openRow(1);
    settle();
    EXPECT_EQ(answerAlert(), "抱歉,没有相关资讯信息");
    auto list = std::dynamic_pointer_cast<KTUITitleNewsController>(nav_->viewControllers().back());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->dataList()->items().empty());
    EXPECT_EQ(list->HUD(), nullptr);

    // A screen being popped away asks for nothing more.
    list->setPreReleased(true);
    const auto before = server.log().entriesFor("504", "1").size();
    list->SendRequest(61);
    phone->advance(0.5);
    ASSERT_TRUE(testsupport::waitForIdle());
    EXPECT_EQ(server.log().entriesFor("504", "1").size(), before);
}

// A column list that never came used to leave "请稍候..." for good, and to
// wait the same way when it was asked again. The wait gives way to words
// within the answer wait, however often the silent line is made again
// meanwhile, and the list is asked again when the screen comes back.
TEST_F(NewsScreensTest, AListThatNeverComesEndsInWordsAndIsAskedAgain) {
    struct Case {
        const char* name;
        firmsim::FaultMode mode;
    };
    auto& loop = foundation::RunLoop::main();
    for (const Case& c : {Case{"never answered", firmsim::FaultMode::NoReply},
                          Case{"silent line", firmsim::FaultMode::Silent}}) {
        SCOPED_TRACE(c.name);
        const bool silent = c.mode == firmsim::FaultMode::Silent;
        const std::size_t before = server.log().entriesFor("504", "1").size();
        auto root = showRoot();
        server.faults().add({firmsim::Fault(c.mode), silent ? "" : "504", silent ? "" : "1", -1, false});
        const std::function<bool(const std::string&)> swallowed =
            silent ? [](const std::string&) { return true; } : testsupport::requestsOf("ZELRequestNews");
        root->openRow(0);
        settle();
        const double asked = loop.now();
        auto list = std::dynamic_pointer_cast<KTUITitleNewsController>(nav_->viewControllers().back());
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(waitFor([&] { return server.log().entriesFor("504", "1").size() == before + 1; }));
        EXPECT_NE(list->HUD(), nullptr);
        ASSERT_TRUE(testsupport::passUntil([&] { return list->waitingSign().showsWords(); },
                                           ZELManager::kGiveUpSeconds + 1, swallowed));
        EXPECT_LE(loop.now() - asked, ZELManager::kGiveUpSeconds + 0.5);
        EXPECT_EQ(list->HUD(), nullptr);
        EXPECT_EQ(list->waitingSign().words(), ZELManager::kGivenUpText);
        EXPECT_NE(phone->driver->findByText(ZELManager::kGivenUpText), nullptr);
        shot("news-list-given-up");
        // The words stay over the line's silence checks.
        EXPECT_FALSE(testsupport::passUntil([&] { return !list->waitingSign().showsWords(); }, 35, swallowed));
        // The title bar stays in use under the words.
        EXPECT_TRUE(phone->driver->tap(list->titlebar()->viewWithTag(KTUITitleNewsController::kSwitchTag)));
        EXPECT_NE(list->popController(), nullptr);
        list->titleSelect(); // closes it

        // The server answers again (a line it silenced stays silent: the
        // next one is answered).
        const auto left = testsupport::leftOnTheSilencedLine(silent);
        server.faults().clear();
        const std::size_t told = server.log().entriesFor("504", "1").size();
        nav_->pushViewController(std::make_shared<ui::ViewController>(), false);
        settle();
        nav_->popViewControllerAnimated(false);
        settle();
        ASSERT_TRUE(testsupport::passUntil([&] { return list->data().has_value(); }, 40, left));
        EXPECT_GT(server.log().entriesFor("504", "1").size(), told);
        EXPECT_FALSE(list->waitingSign().showsWords());
        EXPECT_EQ(list->data()->size(), 12u);
        phone->window->setRootViewController(nullptr);
        nav_.reset();
    }
}

TEST_F(NewsScreensTest, AnAlertOutlivingItsScreenAnswersNobody) {
    auto root = showRoot();
    auto list = openList(*root, 1);
    ASSERT_NE(list, nullptr);
    list->showAlert("温馨提示", "还在", 4);
    nav_->popViewControllerAnimated(false);
    settle();
    std::weak_ptr<KTUITitleNewsController> gone = list;
    list.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(answerAlert(), "还在");
}

TEST_F(NewsScreensTest, AFingerPullsTheNextPage) {
    auto root = showRoot();
    auto list = openList(*root, 0);
    ASSERT_NE(list, nullptr);
    auto* table = list->tableView();
    // To the end of the page, then a drag well past it.
    table->setContentOffset({0, table->contentSize().height - table->bounds().height()});
    phone->driver->drag({160, 400}, {160, 150}, 10);
    ASSERT_TRUE(waitFor([&] {
        phone->advance(0.05);
        return list->start() == 2 && !list->reloading();
    }));
    EXPECT_EQ((*list->data())[0]->nID, "1012");
}

} // namespace
