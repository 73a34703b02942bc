// The article page against the demo server: its text, favourites, ratings,
// stepping between headlines and the prompt to log in to trading.
#include <gtest/gtest.h>

#include "support/ClientWait.h"
#include "NewsFirmsimSupport.h"
#include "../quote/HeldBytes.h"

#include "news/KTNewsTabRoots.h"
#include "foundation/Text.h"
#include "quote/ZELRequestsInfo.h"
#include "shell/kpTabBarController.h"
#include "shell/kpTabRoots.h"
#include "ui/Animation.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Renderer.h"
#include "ui/TextView.h"

#include <functional>

namespace {

using newstest::NewsFirmsimTest;

class NewsArticleTest : public NewsFirmsimTest {
protected:
    std::shared_ptr<KTUIMainNewsController> root;
    std::shared_ptr<KTUITitleNewsController> list;

    void openColumn(int row) {
        root = showRoot();
        list = openList(*root, row);
        ASSERT_NE(list, nullptr);
    }
    std::string countOf(KTUINewsInfoController& a, int tag) {
        auto* label = dynamic_cast<ui::Label*>(a.ratingButton(tag)->viewWithTag(KTUINewsInfoController::kCountTag));
        return label ? label->text() : "";
    }
    std::string titleLabel(KTUINewsInfoController& a) {
        return static_cast<ui::Label*>(a.titlebar()->viewWithTag(KTUINewsInfoController::kTitleLabelTag))->text();
    }
};

TEST_F(NewsArticleTest, ShowsTheTextRatingsAndTheShortTitle) {
    openColumn(0);
    // The date is shown whole to the second, without the fraction the
    // server writes.
    (*list->data())[2]->date = "2026-12-12 09:45:37.0";
    auto article = openArticle(*list, 2);
    ASSERT_NE(article, nullptr);
    EXPECT_EQ(article->timeLabel()->text(), "2026-12-12 09:45:37");
    const auto& sent = server.log().entriesFor("504", "2");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.back().envelope.value("newsid"), "1002");
    EXPECT_NE(article->textView()->text().find("演示正文"), std::string::npos);
    EXPECT_EQ(titleLabel(*article), "要闻");
    EXPECT_EQ(article->titleView()->text(), article->newsTitle()->title);
    EXPECT_FALSE(article->favorited()->isHidden());
    EXPECT_EQ(article->favorited()->currentTitle(), "收  藏");
    EXPECT_FALSE(article->timeLabel()->isHidden());
    EXPECT_EQ(countOf(*article, 1), "12");
    EXPECT_EQ(countOf(*article, 3), "8");
    shot("news-article");

    EXPECT_EQ(KTUINewsInfoController::shortTitle("公司：新闻：全文"), "公司");
    EXPECT_EQ(KTUINewsInfoController::shortTitle("Title: text"), "Title");
    EXPECT_EQ(KTUINewsInfoController::shortTitle("无冒号"), "无冒号");
}

TEST_F(NewsArticleTest, FavouritesAreAddedListedAndRemoved) {
    openColumn(0);
    auto article = openArticle(*list, 2);
    ASSERT_NE(article, nullptr);
    ASSERT_TRUE(phone->driver->tap(article->favorited()));
    EXPECT_EQ(answerAlert(), "添加收藏成功，感谢关注！");
    EXPECT_TRUE(article->newsTitle()->bfavorited);
    EXPECT_EQ(article->favorited()->currentTitle(), "取消收藏");
    const auto& added = server.log().entriesFor("504", "92");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added.back().envelope.value("zixunid"), "1002");

    nav_->popViewControllerAnimated(true);
    settle();
    list->prevTitle(); // from the first column to the favourites
    ASSERT_TRUE(list->bfavorited());
    ASSERT_TRUE(waitFor([&] { return list->data().has_value(); }));
    // The demo customer keeps one article from the start; the new one comes first.
    ASSERT_EQ(list->data()->size(), 2u);
    EXPECT_EQ((*list->data())[0]->nID, "1002");
    EXPECT_FALSE((*list->data())[0]->bNew);
    EXPECT_LE(foundation::text::utf16Length((*list->data())[0]->briefText), 40u);
    shot("news-favourites");

    auto kept = openArticle(*list, 0);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->favorited()->currentTitle(), "取消收藏");
    ASSERT_TRUE(phone->driver->tap(kept->favorited()));
    EXPECT_EQ(answerAlert(), "取消收藏成功，感谢关注！");
    EXPECT_EQ(kept->favorited()->currentTitle(), "收  藏");
    // Removing it again fails: it is no longer kept.
    ASSERT_TRUE(phone->driver->tap(kept->favorited()));
    EXPECT_EQ(answerAlert(), "添加收藏成功，感谢关注！");
    kept->newsTitle()->bfavorited = false;
    server.handlers().set("504", "92", [](const firmsim::Call&) {
        firmsim::RecordSet set;
        set.column("ER_Int", firmsim::FieldType::Int32).row({std::int64_t{0}});
        return firmsim::Reply::ok({set});
    });
    ASSERT_TRUE(phone->driver->tap(kept->favorited()));
    EXPECT_EQ(answerAlert(), "添加收藏失败，请稍候重试！");
}

// A favourite answer used to land on the article shown when it came: over
// the next article, whose button turned to 取消收藏 (ratings alike). It is
// told, and applied, for the article it was asked on.
TEST_F(NewsArticleTest, AFavouriteOrRatingAnswerGoesToTheArticleItWasAskedOn) {
    openColumn(0);
    struct Case {
        const char* sfunc;
        int row;
        const char* told;
    };
    for (const Case& c : {Case{"92", 2, "添加收藏成功，感谢关注！"}, Case{"91", 5, "评论成功，感谢关注！"}}) {
        SCOPED_TRACE(c.sfunc);
        auto article = openArticle(*list, c.row);
        ASSERT_NE(article, nullptr);
        const auto asked = article->newsTitle();
        ASSERT_FALSE(asked->bfavorited);
        auto gate = holdNextReply("504", c.sfunc);
        const auto sent = server.log().entriesFor("504", c.sfunc).size();
        const bool favourite = std::string(c.sfunc) == "92";
        ASSERT_TRUE(phone->driver->tap(favourite ? article->favorited() : article->ratingButton(2)));
        ASSERT_TRUE(waitFor([&] { return server.log().entriesFor("504", c.sfunc).size() > sent; }));
        article->nextNews();
        ASSERT_TRUE(waitFor([&] { return !article->favorited()->isHidden(); }));
        const auto shown = article->newsTitle();
        ASSERT_NE(shown->nID, asked->nID);
        const auto texts = server.log().entriesFor("504", "2").size();

        gate->open();
        EXPECT_EQ(answerAlert(), asked->title + "\n" + c.told);
        ASSERT_TRUE(testsupport::waitForIdle());
        EXPECT_EQ(shown->bfavorited, false);
        EXPECT_EQ(article->favorited()->currentTitle(), "收  藏");
        EXPECT_EQ(asked->bfavorited, favourite);
        // The shown article's text is not asked again for another's rating.
        EXPECT_EQ(server.log().entriesFor("504", "2").size(), texts);
        nav_->popViewControllerAnimated(false);
        settle();
        ASSERT_TRUE(waitFor([&] { return list->data().has_value(); }));
    }
}

// The client asks a text under the function of the column list asked for
// last, also for a favourite of another column; the server answers any
// article under any column's function. A favourite of 市场评论 (its own
// texts under 6) opens after 公司动态's list (4), and on a fresh start (2).
TEST_F(NewsArticleTest, AFavouriteOfAnotherColumnOpensAfterAnyColumnAndOnAFreshStart) {
    openColumn(2);
    auto article = openArticle(*list, 1);
    ASSERT_NE(article, nullptr);
    ASSERT_TRUE(phone->driver->tap(article->favorited()));
    EXPECT_EQ(answerAlert(), "添加收藏成功，感谢关注！");

    struct Case {
        const char* name;
        std::function<void()> before; // what the client did before the favourites
        const char* function;         // that the text is asked under
    };
    const Case cases[] = {
        {"after another column", [&] { ASSERT_NE(openList(*root, 1), nullptr); }, "4"},
        {"on a fresh start", [] { ArticleFuncNo = NewsContentFuncNo = 0; }, "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nav_->popToRootViewControllerAnimated(true);
        settle();
        c.before();
        nav_->popToRootViewControllerAnimated(true);
        settle();
        auto favourites = openList(*root, 3);
        ASSERT_NE(favourites, nullptr);
        ASSERT_TRUE(favourites->bfavorited());
        ASSERT_FALSE(favourites->data()->empty());
        ASSERT_EQ((*favourites->data())[0]->nID, "3001");
        auto kept = openArticle(*favourites, 0);
        ASSERT_NE(kept, nullptr);
        EXPECT_NE(kept->textView()->text().find("演示正文"), std::string::npos) << kept->textView()->text();
        EXPECT_FALSE(kept->favorited()->isHidden());
        EXPECT_EQ(kept->favorited()->currentTitle(), "取消收藏");
        const auto& sent = server.log().entriesFor("504", c.function);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back().envelope.value("newsid"), "3001");
    }
    shot("news-favourite-article");
}

// A text that fails to come used to leave "正在下载信息..." for good. Its
// failure's words take the text's place, the page stays usable, and its next
// appearance asks again.
// An answer of several texts: each would replace the one before it, so the
// page shows the last, with its ratings.
TEST_F(NewsArticleTest, AnAnswerOfSeveralTextsShowsTheLast) {
    openColumn(0);
    server.handlers().set("504", "2", [](const firmsim::Call&) {
        firmsim::RecordSet set("get news content");
        set.column("ptitle", firmsim::FieldType::Unicode).column("psummurize", firmsim::FieldType::Unicode);
        for (const char* c : {"vgood", "good", "yiban", "nogood", "isSc"})
            set.column(c, firmsim::FieldType::Int32);
        set.row({std::string("一"), std::string("第一篇"), std::int64_t{1}, std::int64_t{1}, std::int64_t{1},
                 std::int64_t{1}, std::int64_t{1}});
        set.row({std::string("二"), std::string("第二篇"), std::int64_t{2}, std::int64_t{2}, std::int64_t{2},
                 std::int64_t{2}, std::int64_t{0}});
        return firmsim::Reply::ok({set});
    });
    auto article = openArticle(*list, 0);
    ASSERT_NE(article, nullptr);
    ASSERT_TRUE(waitFor([&] { return !article->favorited()->isHidden(); }));
    EXPECT_NE(article->textView()->text().find("第二篇"), std::string::npos);
    EXPECT_EQ(article->textView()->text().find("第一篇"), std::string::npos);
    EXPECT_EQ(countOf(*article, 1), "2");
    EXPECT_EQ(article->favorited()->currentTitle(), "收  藏");
}

// A text of one paragraph a megabyte long: shown whole once the loop has
// laid it out a little at a time, the date, the favourite button and the
// ratings under its end, and held within 32 times the answer's bytes.
TEST_F(NewsArticleTest, AOneParagraphTextIsShownWholeWithinItsBytes) {
    std::string paragraph;
    for (int i = 0; paragraph.size() < (1u << 20); ++i)
        paragraph += "The board proposes a dividend of 1.2 yuan a share for period " + std::to_string(i) + ". ";
    openColumn(0);
    server.handlers().set("504", "2", [paragraph](const firmsim::Call&) {
        firmsim::RecordSet set("get news content");
        set.column("ptitle", firmsim::FieldType::Unicode).column("psummurize", firmsim::FieldType::Unicode);
        for (const char* c : {"vgood", "good", "yiban", "nogood", "isSc"})
            set.column(c, firmsim::FieldType::Int32);
        set.row({std::string("长文"), paragraph, std::int64_t{1}, std::int64_t{2}, std::int64_t{3}, std::int64_t{4},
                 std::int64_t{0}});
        return firmsim::Reply::ok({set});
    });
    phone->driver->renderer().render();
    const std::size_t before = quotetest::heldBytes();
    auto article = openArticle(*list, 0);
    ASSERT_NE(article, nullptr);
    ui::TextView& view = *article->textView();
    ASSERT_TRUE(waitFor([&] { return !article->favorited()->isHidden() && view.isLaidOut(); }));
    settle();
    phone->window->layoutTree();
    phone->driver->renderer().render();
    const std::size_t after = quotetest::heldBytes();
    const std::size_t held = after > before ? after - before : 0;
    const double answer = 2.0 * double(foundation::text::utf16Length(paragraph));

    EXPECT_EQ(view.text(), paragraph + "\n\n\n\n\n\n");
    const double content = view.contentSize().height;
    EXPECT_DOUBLE_EQ(content, view.textHeight() + 2 * ui::TextView::kInset);
    EXPECT_GT(content, 1000 * view.font().lineHeight());
    // Under the text's end, where the blank lines after it leave room.
    EXPECT_DOUBLE_EQ(article->timeLabel()->frame().y(), content - 88 - 52);
    EXPECT_DOUBLE_EQ(article->favorited()->frame().y(), content - 88 - 32);
    EXPECT_LE(double(held), 32 * answer) << double(held) / answer << " times";
    shot("news-article-long");
}

TEST_F(NewsArticleTest, AFailedTextSaysWhatHappenedAndIsAskedAgainOnTheNextAppearance) {
    openColumn(0);
    const auto answers = *server.handlers().find("504", "2");
    // How many times the page's text request is written before it fails: once,
    // then as many resends as its `time`.
    const int tries =
        static_cast<int>(ZELRequest_StockReportsNews::requestWithObserver(nullptr, 2, "1001")->time) + 1;
    struct Case {
        const char* name;
        std::function<void()> fail;
        const char* shown;
    };
    const Case cases[] = {
        {"an error set",
         [&] {
             server.handlers().set("504", "2", [](const firmsim::Call&) {
                 return firmsim::Reply::ok({firmsim::RecordSet::error("资讯已下线")});
             });
         },
         "资讯已下线"},
        {"a server failure on every try",
         [&] {
             server.faults().add({firmsim::Fault(firmsim::FaultMode::Failure), "504", "2", tries, false});
         },
         "后台异常(7)"},
        {"no text in the reply",
         [&] {
             server.faults().add({firmsim::Fault(firmsim::FaultMode::NoRows), "504", "2", 1, false});
         },
         KTUINewsInfoController::kNoTextText},
        {"no reply",
         [&] {
             // Also when the silent line is made again and the text sent anew.
             server.faults().add({firmsim::Fault(firmsim::FaultMode::NoReply), "504", "2", -1, false});
         },
         "请求超时"},
        {"a silent line",
         [&] {
             server.faults().add({firmsim::Fault(firmsim::FaultMode::Silent), "", "", -1, false});
         },
         "请求超时"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(waitFor([&] { return list->data().has_value(); }));
        c.fail();
        const auto asked = server.log().entriesFor("504", "2").size();
        list->openHeadline(1);
        settle();
        auto article = std::dynamic_pointer_cast<KTUINewsInfoController>(nav_->viewControllers().back());
        ASSERT_NE(article, nullptr);
        ASSERT_TRUE(waitFor([&] { return server.log().entriesFor("504", "2").size() > asked; }));
        const bool silent = std::string(c.name) == "a silent line";
        if (c.shown == std::string("请求超时")) {
            // A reply never sent ends in the page's own time-out, however
            // often the silent line is made again meanwhile.
            const double asked = foundation::RunLoop::main().now();
            const std::function<bool(const std::string&)> swallowed =
                silent ? [](const std::string&) { return true; } : testsupport::requestsOf("ZELRequestStockReports");
            ASSERT_TRUE(testsupport::passUntil([&] { return !article->isAwaitingText(); },
                                               KTUINewsInfoController::kTextAnswerSeconds + 1, swallowed));
            EXPECT_LE(foundation::RunLoop::main().now() - asked, KTUINewsInfoController::kTextAnswerSeconds + 0.5);
            EXPECT_FALSE(testsupport::passUntil([&] { return article->textView()->text() != c.shown; }, 35,
                                                swallowed));
        } else {
            ASSERT_TRUE(waitFor([&] { return !article->isAwaitingText(); }));
        }
        EXPECT_EQ(article->textView()->text(), c.shown);
        EXPECT_TRUE(article->favorited()->isHidden());
        EXPECT_TRUE(article->ratingButton(1)->isHidden());
        EXPECT_TRUE(phone->driver->modals().empty());
        shot(std::string("news-article-failed-") + std::to_string(&c - cases));

        // A screen over it and back: the text is asked again.
        const auto left = testsupport::leftOnTheSilencedLine(silent);
        server.handlers().set("504", "2", answers);
        server.faults().clear();
        nav_->pushViewController(std::make_shared<ui::ViewController>(), false);
        settle();
        nav_->popViewControllerAnimated(false);
        settle();
        ASSERT_TRUE(testsupport::passUntil([&] { return !article->favorited()->isHidden(); }, 40, left));
        EXPECT_NE(article->textView()->text().find("演示正文"), std::string::npos);
        nav_->popViewControllerAnimated(false);
        settle();
    }

    // A text or a failure that answers an earlier request is not drawn.
    ASSERT_TRUE(waitFor([&] { return list->data().has_value(); }));
    auto article = openArticle(*list, 1);
    ASSERT_NE(article, nullptr);
    for (bool failed : {false, true}) {
        auto late = ZELRequest_StockReportsNews::requestWithObserver(article.get(), 2, "1005");
        if (failed) {
            late->response = ZELBaseResponse::failure("资讯已下线");
        } else {
            auto text = ZELResponse_StockReportsNews::make();
            ZELInfoDictionary record;
            record.set("Content", "别的文章");
            text->infolistArray.push_back(record);
            late->response = text;
        }
        article->responds(*late);
        EXPECT_NE(article->textView()->text().find("演示正文"), std::string::npos) << failed;
        EXPECT_FALSE(article->favorited()->isHidden()) << failed;
    }
}

TEST_F(NewsArticleTest, AFavouriteOpenedBeforeAnyColumnStillShows) {
    ArticleFuncNo = 0;
    NewsContentFuncNo = 0;
    openColumn(3);
    ASSERT_TRUE(list->bfavorited());
    ASSERT_FALSE(list->data()->empty());
    auto article = openArticle(*list, 0);
    ASSERT_NE(article, nullptr);
    EXPECT_EQ(server.log().entriesFor("504", "2").size(), 1u);
    EXPECT_EQ(article->favorited()->currentTitle(), "取消收藏");
}

// A research list on the stock page used to change the function number an
// open article stepped with.
TEST_F(NewsArticleTest, AnOpenArticleKeepsItsColumnsFunctionAfterAResearchList) {
    openColumn(2); // 市场评论: texts under function 6
    auto article = openArticle(*list, 0);
    ASSERT_NE(article, nullptr);
    // The research list is built elsewhere meanwhile (function 26).
    ZELRequest_StockReports::requestWithObserver(nullptr, "600100")->makeURL();
    article->nextNews();
    ASSERT_EQ(article->newsTitle()->nID, "3001");
    ASSERT_TRUE(waitFor([&] { return !article->favorited()->isHidden(); })); // its text is in
    EXPECT_EQ(server.log().entriesFor("504", "6").back().envelope.value("newsid"), "3001");
    EXPECT_TRUE(server.log().entriesFor("504", "26").empty());
}

// A favourite or rating changes what the server keeps: it is written once,
// whatever becomes of its answer. A failure the server tells ends in the
// action's failure words with the reason; an outcome no answer tells (no
// reply, a line gone silent or closed, a reply without a word of it) ends in
// the action's words of an unknown outcome, never in a failure.
TEST_F(NewsArticleTest, AFavouriteOrRatingIsWrittenOnceAndItsOutcomeTold) {
    openColumn(0);
    auto article = openArticle(*list, 2);
    ASSERT_NE(article, nullptr);
    enum class Action { Add, Remove, Rate };
    using firmsim::FaultMode;
    struct Case {
        const char* name;
        Action action;
        FaultMode mode;
        std::string shown;
    };
    const std::string addFailed = KTUINewsInfoController::kAddFailedText;
    const std::string delFailed = KTUINewsInfoController::kDelFailedText;
    const std::string rateFailed = KTUINewsInfoController::kScoreFailedText;
    const std::string addUnknown = KTUINewsInfoController::kAddUnknownText;
    const std::string delUnknown = KTUINewsInfoController::kDelUnknownText;
    const std::string rateUnknown = KTUINewsInfoController::kScoreUnknownText;
    const Case cases[] = {
        {"favourite, server failure", Action::Add, FaultMode::Failure, addFailed + "\n后台异常(7)"},
        {"favourite, no answer in its reply", Action::Add, FaultMode::NoRows, addUnknown},
        {"favourite, no reply", Action::Add, FaultMode::NoReply, addUnknown},
        {"favourite, silent line", Action::Add, FaultMode::Silent, addUnknown},
        {"favourite, closed line", Action::Add, FaultMode::Close, addUnknown},
        {"removal, server failure", Action::Remove, FaultMode::Failure, delFailed + "\n后台异常(7)"},
        {"removal, no reply", Action::Remove, FaultMode::NoReply, delUnknown},
        {"removal, silent line", Action::Remove, FaultMode::Silent, delUnknown},
        {"removal, closed line", Action::Remove, FaultMode::Close, delUnknown},
        {"rating, server failure", Action::Rate, FaultMode::Failure, rateFailed + "\n后台异常(7)"},
        {"rating, no reply", Action::Rate, FaultMode::NoReply, rateUnknown},
        {"rating, silent line", Action::Rate, FaultMode::Silent, rateUnknown},
        {"rating, closed line", Action::Rate, FaultMode::Close, rateUnknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The favourite button first says what the action needs.
        const char* needs = c.action == Action::Remove ? "取消收藏" : "收  藏";
        if (c.action != Action::Rate && article->favorited()->currentTitle() != needs) {
            ASSERT_TRUE(phone->driver->tap(article->favorited()));
            ASSERT_FALSE(answerAlert().empty());
            ASSERT_EQ(article->favorited()->currentTitle(), needs);
        }
        const std::string title = article->favorited()->currentTitle();
        const char* sfunc = c.action == Action::Add ? "92" : c.action == Action::Remove ? "93" : "91";
        const char* keyName = c.action == Action::Add      ? "ZELRequestNewsAddFavorited"
                              : c.action == Action::Remove ? "ZELRequestNewsDelFavorited"
                                                           : "ZELRequestNewsScore";
        server.faults().add({firmsim::Fault(c.mode), "504", sfunc, 4, false});
        const auto asked = server.log().entriesFor("504", sfunc).size();
        ASSERT_TRUE(phone->driver->tap(c.action == Action::Rate ? article->ratingButton(2) : article->favorited()));
        ASSERT_TRUE(waitFor([&] { return server.log().entriesFor("504", sfunc).size() > asked; }));
        // The clock runs through the silence of a request never answered; a
        // slow server's answer is waited for.
        const bool answered = c.mode != FaultMode::NoReply && c.mode != FaultMode::Silent;
        ASSERT_TRUE(testsupport::passUntil([&] { return !phone->driver->modals().empty(); },
                                           ZELManager::kGiveUpSeconds + 2,
                                           answered ? [](const std::string&) { return false; }
                                                    : testsupport::requestsOf(keyName)));
        EXPECT_EQ(answerAlert(), c.shown);
        EXPECT_EQ(article->favorited()->currentTitle(), title) << "nothing told changes the button";
        ASSERT_TRUE(testsupport::waitForIdle());
        EXPECT_EQ(server.log().entriesFor("504", sfunc).size(), asked + 1) << "written once";
        server.faults().clear();
    }
}

// The favourite and rating buttons tapped twice while the server holds the
// answer to the first tap: it is written once, and its one notice closes.
TEST_F(NewsArticleTest, ASecondTapWhileAFavouriteOrRatingIsUnderWayWritesNothingMore) {
    openColumn(0);
    auto article = openArticle(*list, 2);
    ASSERT_NE(article, nullptr);
    const struct {
        const char* name;
        const char* sfunc;
        std::function<ui::Button*()> button;
        std::string told;
    } taps[] = {
        {"收藏", "92", [&] { return article->favorited(); }, "添加收藏成功，感谢关注！"},
        {"取消收藏", "93", [&] { return article->favorited(); }, "取消收藏成功，感谢关注！"},
        {"非常满意", "91", [&] { return article->ratingButton(1); }, "评论成功，感谢关注！"},
    };
    for (const auto& t : taps) {
        SCOPED_TRACE(t.name);
        ASSERT_TRUE(testsupport::waitForIdle());
        ASSERT_TRUE(waitFor([&] { return !article->favorited()->isHidden(); }));
        const auto asked = server.log().entriesFor("504", t.sfunc).size();
        auto gate = holdNextReply("504", t.sfunc);
        ASSERT_TRUE(phone->driver->tap(t.button()));
        ASSERT_TRUE(waitFor([&] { return server.log().entriesFor("504", t.sfunc).size() > asked; }));
        phone->driver->tap(t.button());
        gate->open();
        ASSERT_TRUE(testsupport::waitForIdle());
        EXPECT_EQ(server.log().entriesFor("504", t.sfunc).size(), asked + 1) << "written once";
        ASSERT_EQ(phone->driver->modals().size(), 1u);
        EXPECT_EQ(answerAlert(), t.told);
        EXPECT_TRUE(phone->driver->modals().empty());
    }
}

// A list whose request is withdrawn as the screen leaves is asked again
// when it comes back, however often it started to leave in between.
TEST_F(NewsArticleTest, AListWithdrawnTwiceIsAskedAgainOnReturn) {
    auto root = showRoot();
    server.faults().add({firmsim::Fault(firmsim::FaultMode::NoReply), "504", "1", 1, false});
    root->openRow(0);
    settle();
    auto list = std::dynamic_pointer_cast<KTUITitleNewsController>(nav_->viewControllers().back());
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->data().has_value());
    list->viewWillDisappear(false);
    list->viewWillDisappear(false);
    list->viewWillAppear(false);
    list->viewDidAppear(false);
    ASSERT_TRUE(waitFor([&] { return list->data().has_value(); }));
}

TEST_F(NewsArticleTest, ARatingCountsOncePerCustomer) {
    openColumn(0);
    auto article = openArticle(*list, 1);
    ASSERT_NE(article, nullptr);
    const auto texts = server.log().entriesFor("504", "2").size();
    ASSERT_TRUE(phone->driver->tap(article->ratingButton(3))); // 一般
    EXPECT_EQ(answerAlert(), "评论成功，感谢关注！");
    const auto& rated = server.log().entriesFor("504", "91");
    ASSERT_EQ(rated.size(), 1u);
    EXPECT_EQ(rated.back().envelope.value("dp"), "3");
    // The text is fetched again with the new counts.
    ASSERT_TRUE(waitFor([&] { return countOf(*article, 3) == "9"; }));
    EXPECT_GT(server.log().entriesFor("504", "2").size(), texts);

    ASSERT_TRUE(phone->driver->tap(article->ratingButton(1)));
    EXPECT_EQ(answerAlert(), "您已评论过此条资讯！");
    ASSERT_TRUE(waitFor([&] { return !article->favorited()->isHidden(); }));
    EXPECT_EQ(countOf(*article, 1), "12");
}

// The faces used to vote as soon as a finger touched them, so that a drag
// of the text starting on one cast a vote; and they were stretched ovals.
TEST_F(NewsArticleTest, ADragStartingOnAFaceDoesNotVoteAndTheFacesAreRound) {
    openColumn(0);
    auto article = openArticle(*list, 1);
    ASSERT_NE(article, nullptr);
    ASSERT_TRUE(waitFor([&] { return !article->ratingButton(1)->isHidden(); }));
    for (int tag = 1; tag <= 4; ++tag) {
        const gfx::Rect face = article->ratingButton(tag)->viewWithTag(KTUINewsInfoController::kFaceTag)->frame();
        EXPECT_EQ(face.width(), face.height()) << tag;
        // The title and the count lie below the face, not over it, and apart.
        const gfx::Rect title = article->ratingButton(tag)->titleLabel().frame();
        EXPECT_GT(title.height(), 10) << tag;
        EXPECT_GE(title.y(), face.maxY()) << tag;
        EXPECT_GE(article->ratingButton(tag)->viewWithTag(KTUINewsInfoController::kCountTag)->frame().y(),
                  title.maxY())
            << tag;
        EXPECT_GE(article->ratingButton(tag)->viewWithTag(KTUINewsInfoController::kCountTag)->frame().y(),
                  face.maxY())
            << tag;
    }
    ui::Button* face = article->ratingButton(2);
    const gfx::Point start = face->convertPointTo(face->bounds().center(), nullptr);
    phone->driver->drag(start, {start.x, start.y - 120}, 8);
    settle();
    EXPECT_TRUE(server.log().entriesFor("504", "91").empty());
    EXPECT_TRUE(phone->driver->modals().empty());
}

TEST_F(NewsArticleTest, ADragFromARatingFaceScrollsAndVotesNothing) {
    openColumn(0);
    auto article = openArticle(*list, 1);
    ASSERT_NE(article, nullptr);
    ASSERT_TRUE(waitFor([&] { return !article->ratingButton(3)->isHidden(); }));
    ui::Button* face = article->ratingButton(3);
    ASSERT_TRUE(ui::TestDriver::isVisible(*face));
    // Far enough that the finger ends outside the face's touch area even
    // when the article is too short to scroll.
    const gfx::Point start = face->convertPointTo(face->bounds().center(), nullptr);
    phone->driver->drag(start, {start.x + 4, start.y - 150}, 6);
    settle();
    EXPECT_TRUE(server.log().entriesFor("504", "91").empty());
    EXPECT_TRUE(phone->driver->modals().empty());
}

TEST_F(NewsArticleTest, ArrowsAndThePopoverStepThroughTheList) {
    openColumn(2); // 市场评论: eight headlines
    ASSERT_EQ(list->data()->size(), 8u);
    (*list->data())[0]->date = "2026-12-11 23:59:08";
    auto article = openArticle(*list, 7);
    ASSERT_NE(article, nullptr);
    article->nextNews();
    EXPECT_EQ(article->index(), 0);
    EXPECT_EQ(article->newsTitle()->nID, "3000");
    EXPECT_EQ(article->timeLabel()->text(), "2026-12-11 23:59:08");
    article->prevNews();
    EXPECT_EQ(article->index(), 7);
    ASSERT_TRUE(testsupport::waitForAnswer([&] { return server.log().entriesFor("504", "6").back().envelope.value("newsid") == "3007"; }));

    ASSERT_TRUE(phone->driver->tap(article->titlebar()->viewWithTag(KTUINewsInfoController::kSwitchTag)));
    ASSERT_NE(article->popController(), nullptr);
    settle();
    shot("news-article-popover");
    article->popoverTableViewDidSelectRowAtIndexPath(*list->tableView(), {0, 4});
    EXPECT_EQ(article->popController(), nullptr);
    EXPECT_EQ(article->index(), 4);
    EXPECT_EQ(article->titleView()->text(), (*list->data())[4]->title);
    // Stepping does not touch the read state.
    EXPECT_FALSE((*KTNewsCenter::sharedNewsCenter().mainTitle())[2]->isRead("3004"));

    // A list of one headline does not step.
    KTNewsCenter::sharedNewsCenter().setNewsTitle({(*list->data())[0]});
    article->nextNews();
    EXPECT_EQ(article->index(), 4);
}

TEST_F(NewsArticleTest, WithoutATradeLoginTheTextIsNotAskedFor) {
    foundation::UserDefaults::standard().setBool("is_first_login", false);
    openColumn(0);
    list->openHeadline(0);
    settle();
    auto article = std::dynamic_pointer_cast<KTUINewsInfoController>(nav_->viewControllers().back());
    ASSERT_NE(article, nullptr);
    ASSERT_TRUE(waitFor([&] { return !phone->driver->modals().empty(); }));
    EXPECT_EQ(phone->driver->modals().back().message, "该功能需要交易用户权限，请登录交易！");
    EXPECT_TRUE(article->alertPresented());
    article->SendRequest(); // shown once
    EXPECT_EQ(phone->driver->modals().size(), 1u);
    EXPECT_TRUE(server.log().entriesFor("504", "2").empty());
    EXPECT_EQ(article->textView()->text(), "正在下载信息...");
    EXPECT_TRUE(article->favorited()->isHidden());
    answerAlert();
    EXPECT_FALSE(article->alertPresented());
}

} // namespace

namespace {

class NewsTabTest : public NewsFirmsimTest {
protected:
    std::shared_ptr<kpTabBarController> tabs;
    void TearDown() override {
        if (tabs) phone->window->setRootViewController(nullptr);
        tabs.reset();
        ResetTabRootsToStandIns();
        NewsFirmsimTest::TearDown();
    }
    kpNavigationController& navOf(std::size_t tab) {
        return dynamic_cast<kpNavigationController&>(*tabs->viewControllers()[tab]);
    }
};

TEST_F(NewsTabTest, TheNewsTabLeadsToTheTradeLoginAndBack) {
    foundation::UserDefaults::standard().setBool("is_first_login", false);
    InstallNewsTabRoots();
    tabs = std::make_shared<kpTabBarController>();
    phone->window->setRootViewController(tabs);
    settle();
    tabs->setSelectedIndex(2);
    settle();
    auto& news = navOf(2);
    auto* root = dynamic_cast<KTUIMainNewsController*>(news.viewControllers().front().get());
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(root->data());
    shot("news-tab");

    nav_ = std::dynamic_pointer_cast<kpNavigationController>(tabs->viewControllers()[2]);
    ASSERT_TRUE(phone->driver->tap(root->tableView()->cellForRowAtIndexPath({0, 0})));
    settle();
    auto list = std::dynamic_pointer_cast<KTUITitleNewsController>(news.viewControllers().back());
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(waitFor([&] { return list->data().has_value(); }));
    auto* table = list->tableView();
    ASSERT_TRUE(phone->driver->tap(table->cellForRowAtIndexPath({0, 0})));
    settle();
    EXPECT_EQ(answerAlert(), "该功能需要交易用户权限，请登录交易！");
    phone->advance(0.5);
    settle();
    EXPECT_EQ(tabs->selectedIndex(), KTUINewsInfoController::kTradeTab);
    EXPECT_TRUE(navOf(3).isTabPop());
    EXPECT_EQ(news.viewControllers().back().get(), list.get());

    // Back on the news tab, the headline tapped is no longer selected, and
    // the list withdrawn when the tab changed comes again.
    tabs->setSelectedIndex(2);
    settle();
    ASSERT_TRUE(waitFor([&] { return list->data().has_value(); }));
    settle();
    EXPECT_FALSE(table->indexPathForSelectedRow().has_value());
    ASSERT_NE(table->cellForRowAtIndexPath({0, 0}), nullptr);
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 0})->isSelected());
    shot("news-back-from-trade");

    // A pop to the news root marks the list as being popped away.
    news.popToRootViewControllerAnimated(false);
    EXPECT_TRUE(list->preReleased());
    tabs->setSelectedIndex(2);
    settle();
    EXPECT_FALSE(root->tableView()->indexPathForSelectedRow().has_value());
    // At the tab's root: back to the first tab, which pushes in from the
    // left over the whole tab bar controller at an even pace.
    ui::Animation::setDrawsMotion(true);
    ui::View& whole = *tabs->view();
    const gfx::Point rest = whole.center();
    root->backButtonTouched();
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    auto& loop = foundation::RunLoop::main();
    loop.advance(KTUIBaseNewsController::kRootBackDuration / 2);
    EXPECT_NEAR(ui::Animation::presentation(whole).center.x, rest.x - whole.bounds().width() / 2, 1);
    loop.advance(KTUIBaseNewsController::kRootBackDuration / 2 + 0.02);
    EXPECT_EQ(ui::Animation::presentation(whole).center, rest);
    EXPECT_EQ(ui::Animation::movingCount(), 0u);
    EXPECT_EQ(phone->driver->findByClass("SnapshotView"), nullptr);
    ui::Animation::setDrawsMotion(false);
}

} // namespace
