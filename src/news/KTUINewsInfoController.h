#pragma once

#include "news/KTNewsTitle.h"
#include "news/KTUIBaseNewsController.h"
#include "news/WqPopoverContentViewController.h"
#include "quote/ZELManager.h"
#include "shell/RequestUnderWay.h"
#include "shell/kpWaitingSign.h"
#include "ui/PopoverController.h"
#include "ui/TextView.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class Button;
class ImageView;
class Label;
class TextView;
} // namespace ui

// One article of the headline list on screen: its headline, text and date,
// a button that keeps it among or removes it from the favourites, and four
// rating buttons with the counts of earlier ratings. The title bar steps to
// the neighbouring headline or picks one from a popover list. The text is
// sent only to customers who have logged in to trading on this device; the
// others are led to the trade login. A favourite or rating tap is answered
// for the article it was made on, whichever article is shown by then.
class KTUINewsInfoController : public KTUIBaseNewsController,
                               public WqPopoverContentDelegate,
                               public ui::TextViewDelegate {
public:
    static constexpr int kTitleLabelTag = 201;
    static constexpr int kPrevTag = 105;
    static constexpr int kNextTag = 106;
    static constexpr int kSwitchTag = 107;
    static constexpr int kDateTag = 4097;
    static constexpr int kCountTag = 8193;
    static constexpr int kFaceTag = 8194;
    static constexpr double kFaceSize = 40;
    static constexpr double kRatingHeight = 80;
    static constexpr int kTradeLoginAlertTag = 4105;
    static constexpr std::size_t kTradeTab = 3;
    // A text, favourite or rating unanswered this long is given up by the
    // quote service, which tells the page.
    static constexpr double kTextAnswerSeconds = ZELManager::kGiveUpSeconds;
    // In place of the text when the server had none; the failure's own text
    // when it has one, else kFailedText (kpWaitingSign::failureWords).
    static constexpr const char* kNoTextText = "没有相关信息";
    static constexpr const char* kFailedText = kpWaitingSign::kFailedText;
    // A favourite or rating tap that failed: refused by the server, or never
    // sent.
    static constexpr const char* kAddFailedText = "添加收藏失败，请稍候重试！";
    static constexpr const char* kDelFailedText = "取消收藏失败，请稍候重试！";
    static constexpr const char* kScoreFailedText = "评论失败，请稍候重试！";
    // A favourite or rating written that no answer told of: the server may
    // have acted on it, so it is never told as failed (nor sent again).
    static constexpr const char* kAddUnknownText = "收藏结果未知，请到我的收藏查看";
    static constexpr const char* kDelUnknownText = "取消收藏结果未知，请到我的收藏查看";
    static constexpr const char* kScoreUnknownText = "评价结果未知，请稍后查看";

    explicit KTUINewsInfoController(std::shared_ptr<KTNewsTitle> headline);
    ~KTUINewsInfoController() override;

    using KTUIBaseNewsController::SendRequest;
    void loadView() override;
    void initTitleBar();
    void layoutSubviewsForView(DelegatingView& view) override;
    void viewDidAppear(bool animated) override;
    // The page has no table of rows.
    void refresh() override {}
    void addNumber(ui::Button& button);

    static bool isTradeFirstLogin();
    // Asks for the article's text (or leads a customer without a trade
    // login to it).
    void SendRequest();
    void clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;
    void delayEvent();
    void responds(ZELBaseRequest& request) override;
    // The text request asked now, until its answer or failure comes.
    bool isAwaitingText() const { return textRequest_ != nullptr; }

    void prevNews();
    void nextNews();
    void changeViewIndex(std::int32_t index);
    void btnFavorited();
    void btnScore(ui::Button* sender);
    void newsSelect();
    bool popoverTableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    // A long text grows as it is laid out: the buttons under it move down.
    void textViewDidLayOutMore(ui::TextView& textView) override;

    // The headline cut before its first "：" (or ":").
    static std::string shortTitle(const std::string& title);

    // The function number the texts are asked with: the one of the news
    // column list asked for last when the page was made, also for a
    // favourite (kept here while the page is open).
    std::int32_t articleFuncNo() const { return articleFuncNo_; }
    void setArticleFuncNo(std::int32_t number) { articleFuncNo_ = number; }
    std::int32_t index() const { return index_; }
    void setIndex(std::int32_t index) { index_ = index; }
    const std::shared_ptr<KTNewsTitle>& newsTitle() const { return newsTitle_; }
    void setNewsTitle(std::shared_ptr<KTNewsTitle> headline) { newsTitle_ = std::move(headline); }
    ui::TextView* textView() const { return textView_.get(); }
    ui::Label* titleView() const { return titleView_.get(); }
    ui::Label* timeLabel() const { return time_.get(); }
    ui::Button* favorited() const { return favorited_.get(); }
    // The rating buttons by tag: 1 非常满意, 2 满意, 3 一般, 4 不满意.
    ui::Button* ratingButton(int tag) const;
    ui::PopoverController* popController() const { return popController_.get(); }
    ui::ImageView* titlebar() const { return titlebar_.get(); }
    bool alertPresented() const { return alertPresented_; }

private:
    std::shared_ptr<ui::ImageView> titlebar_;
    std::shared_ptr<ui::TextView> textView_;
    std::shared_ptr<ui::Label> titleView_;
    std::int32_t index_ = 0;
    std::shared_ptr<KTNewsTitle> newsTitle_;
    std::int32_t articleFuncNo_ = 0;
    std::shared_ptr<ui::Label> time_;
    std::shared_ptr<ui::Button> favorited_;
    std::array<std::shared_ptr<ui::Button>, 4> ratings_; // veryBtn, goodBtn, norBtn, nogoodBtn
    std::unique_ptr<ui::PopoverController> popController_;
    bool alertPresented_ = false;
    // Only its answer is drawn: a text asked for an earlier headline (or
    // before a rating) that comes late is dropped.
    std::shared_ptr<ZELBaseRequest> textRequest_;
    // The favourite and rating requests sent, each with the headline it was
    // made on, until its answer or failure is told.
    struct Action {
        std::shared_ptr<ZELBaseRequest> request;
        std::shared_ptr<KTNewsTitle> headline;
    };
    std::vector<Action> actions_;
    // The favourite button, and the rating buttons, take no second tap
    // while their request is under way.
    RequestUnderWay favouriteUnderWay_;
    RequestUnderWay ratingUnderWay_;

    bool closePopover();
    void setButtonsHidden(bool hidden);
    void showArticle(const ZELInfoDictionary& record);
    void textAnswered(ZELBaseRequest& request);
    void showTextFailure(const std::string& text);
    void sendAction(RequestUnderWay& underWay, std::shared_ptr<ZELBaseRequest> request);
    void actionAnswered(ZELBaseRequest& request, KTNewsTitle& headline, int value);
    void actionFailed(ZELBaseRequest& request, const KTNewsTitle& headline, const std::string& reason);
    void actionUnknown(ZELBaseRequest& request, const KTNewsTitle& headline);
    // Tells the outcome of an action on `headline`: over another article
    // than the one shown, the message names its headline.
    void tellAction(const KTNewsTitle& headline, const std::string& message);
    // Whether the headline is the article shown.
    bool isShown(const KTNewsTitle& headline) const;
    void setFavouriteTitle();
    void layoutTitle();
};
