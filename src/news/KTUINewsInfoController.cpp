#include "news/KTUINewsInfoController.h"

#include "foundation/DelayedCall.h"
#include "foundation/Text.h"
#include "foundation/UserDefaults.h"
#include "gfx/Image.h"
#include "gfx/Text.h"
#include "news/KTNewsCenter.h"
#include "quote/ZELManager.h"
#include "quote/ZELMenuTree.h"
#include "quote/ZELRequestsInfo.h"
#include "shell/DrawingFunctions.h"
#include "shell/kpNavigationController.h"
#include "shell/kpTabBarController.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TextView.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kLoading = "正在下载信息...";

struct Rating {
    int tag;
    const char* image;
    const char* title;
};
constexpr Rating kRatings[] = {
    {1, "very.png", "非常满意"}, {2, "good.png", "满意"}, {3, "normal.png", "一般"}, {4, "nogood.png", "不满意"}};

// The integer a result record carries under its key.
int resultOf(const ZELInfoDictionary& record, const char* key) {
    return foundation::text::intValue(record.text(key));
}

// The article function of the column list asked for last, also for a
// favourite; before any column list was asked for, that of the first
// column (a text asked under no function would never come).
std::int32_t articleFunction() {
    if (NewsContentFuncNo != 0) return NewsContentFuncNo;
    if (!NewsMainTitles) return 0;
    for (const auto& column : *NewsMainTitles) {
        const auto link =
            ZELMenuTree::shared().linkOfSubMenu(InfolistMenuId, foundation::text::intValue(column.text("id")));
        if (auto function = link ? ZELContSfunc(*link) : std::nullopt) return *function;
    }
    return 0;
}

// The date as the server wrote it, without a fraction of a second.
std::string dateText(const std::string& date) {
    return date.substr(0, date.find('.'));
}

} // namespace

KTUINewsInfoController::KTUINewsInfoController(std::shared_ptr<KTNewsTitle> headline)
    : newsTitle_(headline ? std::move(headline) : std::make_shared<KTNewsTitle>()),
      articleFuncNo_(articleFunction()) {
    setStatusBarStyle(ui::StatusBarStyle::BlackTranslucent);
}

KTUINewsInfoController::~KTUINewsInfoController() {
    foundation::cancelPreviousPerformRequests(this);
    if (popController_) popController_->dismissPopoverAnimated(false);
    if (textView_) {
        textView_->setDelegate(nullptr);
        textView_->setTextViewDelegate(nullptr);
    }
}

std::string KTUINewsInfoController::shortTitle(const std::string& title) {
    auto at = title.find("：");
    if (at == std::string::npos) at = title.find(':');
    return at == std::string::npos ? title : title.substr(0, at);
}

ui::Button* KTUINewsInfoController::ratingButton(int tag) const {
    return tag >= 1 && tag <= 4 ? ratings_[std::size_t(tag - 1)].get() : nullptr;
}

// ---- view -------------------------------------------------------------------

void KTUINewsInfoController::loadView() {
    KTUIBaseNewsController::loadView();
    initTitleBar();

    titleView_ = ui::View::create<ui::Label>();
    titleView_->setBackgroundColor(gfx::Color::clear());
    titleView_->setTextColor(gfx::Color::rgba(0, 0.996, 0.996, 1));
    titleView_->setFont(gfx::Font::boldSystem(18));
    titleView_->setLineBreakMode(ui::LineBreakMode::WordWrap);
    titleView_->setTextAlignment(ui::TextAlignment::Center);
    titleView_->setNumberOfLines(0);
    titleView_->setText(newsTitle_->title);

    textView_ = ui::View::create<ui::TextView>();
    textView_->setAutoresizesSubviews(true);
    textView_->setDelegate(this);
    textView_->setTextViewDelegate(this);
    textView_->setBackgroundColor(gfx::Color::clear());
    textView_->setTextColor(gfx::Color::whiteColor());
    textView_->setFont(gfx::Font::system(17));
    textView_->setEditable(false);
    textView_->setText(kLoading);

    view()->setBackgroundColor(gfx::Color::black());

    time_ = ui::View::create<ui::Label>();
    time_->setFont(gfx::Font::boldSystem(14));
    time_->setTextColor(gfx::Color::gray());
    time_->setTextAlignment(ui::TextAlignment::Right);
    time_->setBackgroundColor(gfx::Color::clear());
    time_->setTag(kDateTag);
    time_->setText(dateText(newsTitle_->date));
    time_->setHidden(true);

    favorited_ = ui::Button::buttonWithType(ui::ButtonType::RoundedRect);
    favorited_->setTitle(std::string("收  藏"), ui::ControlState::Normal);
    favorited_->addTarget(this, &KTUINewsInfoController::btnFavorited, ui::ControlEvents::TouchUpInside);
    favorited_->setHidden(true);

    for (const Rating& r : kRatings) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setTag(r.tag);
        // The face keeps its round shape above its title and count.
        auto face = ui::View::create<ui::ImageView>(gfx::Image::named(r.image));
        face->setTag(kFaceTag);
        face->setUserInteractionEnabled(false);
        button->addSubview(face);
        button->setTitle(std::string(r.title), ui::ControlState::Normal);
        button->setTitleColor(gfx::Color::whiteColor(), ui::ControlState::Normal);
        button->titleLabel().setFont(gfx::Font::boldSystem(14));
        button->titleLabel().setTextAlignment(ui::TextAlignment::Center);
        button->titleLabel().setBackgroundColor(gfx::Color::clear());
        // Moved down from the middle to just below the face.
        button->setTitleEdgeInsets({12, 0, -12, 0});
        button->setHidden(true);
        // A vote is cast when the finger lifts on the face, never when a
        // drag of the text starts on it.
        button->addTarget(this, &KTUINewsInfoController::btnScore, ui::ControlEvents::TouchUpInside);
        addNumber(*button);
        ratings_[std::size_t(r.tag - 1)] = button;
    }
    // Inside the text view, so that they scroll with the text.
    for (int tag : {1, 3, 2, 4})
        textView_->addSubview(ratings_[std::size_t(tag - 1)]);
    textView_->addSubview(time_);
    textView_->addSubview(favorited_);
    view()->addSubview(titleView_);
    view()->addSubview(textView_);
}

void KTUINewsInfoController::addNumber(ui::Button& button) {
    auto count = ui::View::create<ui::Label>();
    count->setFont(gfx::Font::boldSystem(14));
    count->setTextColor(gfx::Color::red());
    count->setBackgroundColor(gfx::Color::clear());
    count->setTag(kCountTag);
    count->setTextAlignment(ui::TextAlignment::Center);
    button.addSubview(count);
}

void KTUINewsInfoController::initTitleBar() {
    titlebar_ = makeTitleBar();
    auto label = ui::View::create<ui::Label>();
    label->setTag(kTitleLabelTag);
    label->setBackgroundColor(gfx::Color::clear());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(gfx::Color::whiteColor());
    label->setText(shortTitle(newsTitle_->title));
    titlebar_->addSubview(label);
    titlebar_->addSubview(makeBackButton());
    auto prev = makeImageButton("leftarrow.png");
    prev->setTag(kPrevTag);
    prev->addTarget(this, &KTUINewsInfoController::prevNews, ui::ControlEvents::TouchUpInside);
    titlebar_->addSubview(prev);
    auto next = makeImageButton("rightarrow.png");
    next->setTag(kNextTag);
    next->addTarget(this, &KTUINewsInfoController::nextNews, ui::ControlEvents::TouchUpInside);
    titlebar_->addSubview(next);
    auto select = makeSwitchButton();
    select->setTag(kSwitchTag);
    select->addTarget(this, &KTUINewsInfoController::newsSelect, ui::ControlEvents::TouchUpInside);
    titlebar_->addSubview(select);
    view()->addSubview(titlebar_);
}

// Arrow, title and arrow stand together as one centred group.
void KTUINewsInfoController::layoutTitle() {
    const double W = view()->bounds().width();
    const auto arrow = gfx::Image::named("leftarrow.png");
    const double a = arrow ? std::floor(arrow->size().width) : 20;
    const double h = arrow ? std::floor(arrow->size().height) : 36;
    const auto back = gfx::Image::named("backbutton.png");
    const double B = (back ? back->size().width : 50) + 5;
    auto* label = dynamic_cast<ui::Label*>(titlebar_->viewWithTag(kTitleLabelTag));
    if (!label) return;
    const double D = W - 2 * a;
    auto place = [&](std::int32_t fontType) {
        if (auto font = FontForType(fontType)) label->setFont(*font);
        const double t = std::min(gfx::measureText(label->text(), label->font()).width, std::max(D, 0.0));
        return std::pair{t, (D - t) / 2 + 4};
    };
    auto [t, u] = place(1);
    if (u < B) std::tie(t, u) = place(0);
    if (auto* v = titlebar_->viewWithTag(kPrevTag)) v->setFrame({u, 4, a, h});
    label->setFrame({a + u, 0, t, 36});
    if (auto* v = titlebar_->viewWithTag(kNextTag)) v->setFrame({a + u + t, 4, a, h});
    if (auto* v = titlebar_->viewWithTag(kSwitchTag)) v->setFrame({W - 46, 8, 40, 30});
}

void KTUINewsInfoController::layoutSubviewsForView(DelegatingView& view) {
    if (!titlebar_) return;
    const double W = view.bounds().width(), H = view.bounds().height();
    titlebar_->setFrame({0, 0, W, 44});
    layoutTitle();
    titleView_->setFrame({0, 44, W, 44});
    textView_->setFrame({0, 88, W, H - 88});
    const double E = textView_->contentSize().height - 88;
    // Four equal columns: the face, its title below it, the count below that.
    const double column = std::floor((W - 20) / 4);
    for (std::size_t i = 0; i < 4; ++i) {
        ratings_[i]->setFrame({10 + column * double(i), E, column, kRatingHeight});
        if (auto* face = ratings_[i]->viewWithTag(kFaceTag))
            face->setFrame({std::floor((column - kFaceSize) / 2), 0, kFaceSize, kFaceSize});
        if (auto* count = ratings_[i]->viewWithTag(kCountTag)) count->setFrame({0, kRatingHeight - 18, column, 18});
    }
    const double tw = textView_->bounds().width();
    favorited_->setFrame({tw - 92, E - 32, 88, 28});
    time_->setFrame({0, E - 52, tw - 4, 20});
}

void KTUINewsInfoController::viewDidAppear(bool animated) {
    KTUIBaseNewsController::viewDidAppear(animated);
    SendRequest();
}

// ---- requests -----------------------------------------------------------------

bool KTUINewsInfoController::isTradeFirstLogin() {
    return foundation::UserDefaults::standard().boolForKey("is_first_login");
}

void KTUINewsInfoController::setButtonsHidden(bool hidden) {
    if (time_) time_->setHidden(hidden);
    if (favorited_) favorited_->setHidden(hidden);
    for (const auto& b : ratings_)
        if (b) b->setHidden(hidden);
}

void KTUINewsInfoController::SendRequest() {
    if (textView_) textView_->setText(kLoading);
    setButtonsHidden(true);
    textRequest_.reset();
    if (isTradeFirstLogin()) {
        // Its answer or its failure ends the wait: the quote service gives
        // up a text unanswered for kTextAnswerSeconds and says so.
        textRequest_ =
            ZELRequest_StockReportsNews::requestWithObserver(this, articleFuncNo_, newsTitle_->nID);
        ZELManager::sharedZELManager().SendRequest(textRequest_);
        return;
    }
    if (alertPresented_) return;
    auto alert = std::make_shared<ui::AlertView>("温馨提示", "该功能需要交易用户权限，请登录交易！", this, "关闭");
    alert->setTag(kTradeLoginAlertTag);
    showOwnAlert(alert);
    alertPresented_ = true;
}

void KTUINewsInfoController::clickedButtonAtIndex(ui::AlertView& alertView, int) {
    alertPresented_ = false;
    if (alertView.tag() != kTradeLoginAlertTag) return;
    auto* tabs = kpTabBarController::tab();
    if (!tabs || tabs->viewControllers().size() <= kTradeTab) return;
    auto* trade = dynamic_cast<kpNavigationController*>(tabs->viewControllers()[kTradeTab].get());
    if (trade) trade->setIsTabPop(true);
    if (tabs->selectedIndex() == kTradeTab) {
        if (trade) trade->popToRootViewControllerAnimated(true);
        if (auto* selected = dynamic_cast<ui::NavigationController*>(tabs->selectedViewController()))
            selected->setNavigationBarHidden(false);
    } else {
        foundation::performAfterDelay(this, "delayEvent", 0.1, [this] { delayEvent(); });
    }
}

void KTUINewsInfoController::delayEvent() {
    auto* tabs = kpTabBarController::tab();
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
    if (tabs) tabs->setSelectedIndex(kTradeTab);
}

void KTUINewsInfoController::setFavouriteTitle() {
    if (favorited_)
        favorited_->setTitle(std::string(newsTitle_->bfavorited ? "取消收藏" : "收  藏"), ui::ControlState::Normal);
}

void KTUINewsInfoController::showArticle(const ZELInfoDictionary& record) {
    textView_->setText(record.text("Content") + "\n\n\n\n\n\n");
    newsTitle_->bfavorited = record.has("flag") && record.text("flag") != "0";
    newsTitle_->very = record.text("vgood");
    newsTitle_->good = record.text("good");
    newsTitle_->normal = record.text("yiban");
    newsTitle_->nogood = record.text("nogood");
    const std::string* counts[] = {&newsTitle_->very, &newsTitle_->good, &newsTitle_->normal, &newsTitle_->nogood};
    for (std::size_t i = 0; i < 4; ++i)
        if (auto* label = dynamic_cast<ui::Label*>(ratings_[i]->viewWithTag(kCountTag))) label->setText(*counts[i]);
    textView_->bringSubviewToFront(ratings_[2].get());
    textView_->bringSubviewToFront(ratings_[3].get());
    setButtonsHidden(false);
    setFavouriteTitle();
    view()->setNeedsLayout();
    view()->layoutIfNeeded();
}

// The text's answer or failure ends the wait for it: the text, or words in
// its place saying what became of it. The page stays as it is otherwise,
// and asks again on its next appearance.
void KTUINewsInfoController::textAnswered(ZELBaseRequest& request) {
    if (&request != textRequest_.get()) return;
    textRequest_.reset();
    const auto& response = request.response;
    if (!response || !response->bsucess) {
        showTextFailure(kpWaitingSign::failureWords(request));
        return;
    }
    auto* result = dynamic_cast<ZELResponse_StockReportsNews*>(response.get());
    // Each record with a text would replace the one before it on the page:
    // the last one is what stays, so only it is laid out.
    if (result)
        for (std::size_t i = result->infolistArray.size(); i-- > 0;) {
            const auto record = result->infolistArray[i];
            if (record.has("Content")) {
                showArticle(record);
                return;
            }
        }
    showTextFailure(kNoTextText);
}

void KTUINewsInfoController::textViewDidLayOutMore(ui::TextView&) {
    if (isViewLoaded()) view()->setNeedsLayout();
}

void KTUINewsInfoController::showTextFailure(const std::string& text) {
    if (!textView_) return;
    textView_->setText(text);
    setButtonsHidden(true);
    view()->setNeedsLayout();
}

void KTUINewsInfoController::responds(ZELBaseRequest& request) {
    if (dynamic_cast<ZELRequest_StockReportsNews*>(&request)) return textAnswered(request);
    // A favourite or rating tap: its answer belongs to the headline it was
    // made on, whatever is shown now.
    auto action = std::find_if(actions_.begin(), actions_.end(),
                               [&](const Action& a) { return a.request.get() == &request; });
    if (action == actions_.end()) return;
    const std::shared_ptr<KTNewsTitle> headline = action->headline;
    actions_.erase(action);
    const auto& response = request.response;
    auto* result = response && response->bsucess ? dynamic_cast<ZELInfoListResponse*>(response.get()) : nullptr;
    const char* key = dynamic_cast<ZELRequest_News_AddFavorited*>(&request)   ? "fkey"
                      : dynamic_cast<ZELRequest_News_DelFavorited*>(&request) ? "dkey"
                      : dynamic_cast<ZELRequest_News_Score*>(&request)        ? "skey"
                                                                               : nullptr;
    if (!key) return;
    bool answered = false;
    if (result)
        for (const auto& record : result->infolistArray) {
            if (!record.has(key)) continue;
            answered = true;
            actionAnswered(request, *headline, resultOf(record, key));
        }
    if (answered) return;
    // The server may have acted on it: written and never answered (the
    // line went, nothing came), or answered without a word of it. Its
    // outcome is told as unknown, never as a failure.
    if (!response || response->bsucess || response->outcomeUnknown())
        return actionUnknown(request, *headline);
    // A failure the server or the network told (it never acted), with the
    // reason when there is one.
    const auto& error = response->error;
    actionFailed(request, *headline, error && !error->empty() ? *error : std::string());
}

bool KTUINewsInfoController::isShown(const KTNewsTitle& headline) const {
    return newsTitle_ && headline.nID == newsTitle_->nID;
}

void KTUINewsInfoController::tellAction(const KTNewsTitle& headline, const std::string& message) {
    const bool shown = isShown(headline);
    showAlert("温馨提示", shown ? message : headline.title + "\n" + message, 4);
}

void KTUINewsInfoController::actionAnswered(ZELBaseRequest& request, KTNewsTitle& headline, int value) {
    const bool shown = isShown(headline);
    const bool add = dynamic_cast<ZELRequest_News_AddFavorited*>(&request) != nullptr;
    if (add || dynamic_cast<ZELRequest_News_DelFavorited*>(&request)) {
        if (value < 1) return actionFailed(request, headline, {});
        tellAction(headline, add ? "添加收藏成功，感谢关注！" : "取消收藏成功，感谢关注！");
        headline.bfavorited = add;
        if (shown) {
            newsTitle_->bfavorited = add;
            setFavouriteTitle();
        }
    } else {
        tellAction(headline, value >= 1    ? "评论成功，感谢关注！"
                             : value == -1 ? "您已评论过此条资讯！"
                                           : kScoreFailedText);
        // The counts are fetched again with the text, when it is the one shown.
        if (shown) SendRequest();
    }
}

void KTUINewsInfoController::actionFailed(ZELBaseRequest& request, const KTNewsTitle& headline,
                                          const std::string& reason) {
    const char* text = dynamic_cast<ZELRequest_News_AddFavorited*>(&request)   ? kAddFailedText
                       : dynamic_cast<ZELRequest_News_DelFavorited*>(&request) ? kDelFailedText
                                                                                : kScoreFailedText;
    tellAction(headline, reason.empty() ? std::string(text) : std::string(text) + "\n" + reason);
}

void KTUINewsInfoController::actionUnknown(ZELBaseRequest& request, const KTNewsTitle& headline) {
    tellAction(headline, dynamic_cast<ZELRequest_News_AddFavorited*>(&request)   ? kAddUnknownText
                         : dynamic_cast<ZELRequest_News_DelFavorited*>(&request) ? kDelUnknownText
                                                                                  : kScoreUnknownText);
}

void KTUINewsInfoController::sendAction(RequestUnderWay& underWay, std::shared_ptr<ZELBaseRequest> request) {
    actions_.push_back({request, newsTitle_});
    underWay.send(std::move(request));
}

// ---- stepping, favourite, rating, popover ------------------------------------------

bool KTUINewsInfoController::closePopover() {
    if (!popController_) return false;
    popController_->dismissPopoverAnimated(true);
    popController_.reset();
    return true;
}

void KTUINewsInfoController::prevNews() {
    if (closePopover()) return;
    const auto count = std::int32_t(KTNewsCenter::sharedNewsCenter().newsTitle().size());
    if (count < 2) return;
    index_ = index_ - 1 < 0 ? count - 1 : index_ - 1;
    changeViewIndex(index_);
}

void KTUINewsInfoController::nextNews() {
    if (closePopover()) return;
    const auto count = std::int32_t(KTNewsCenter::sharedNewsCenter().newsTitle().size());
    if (count < 2) return;
    index_ = index_ + 1 >= count ? 0 : index_ + 1;
    changeViewIndex(index_);
}

void KTUINewsInfoController::changeViewIndex(std::int32_t index) {
    const auto& list = KTNewsCenter::sharedNewsCenter().newsTitle();
    if (index < 0 || std::size_t(index) >= list.size()) return;
    newsTitle_ = list[std::size_t(index)];
    if (auto* label = dynamic_cast<ui::Label*>(titlebar_->viewWithTag(kTitleLabelTag)))
        label->setText(shortTitle(newsTitle_->title));
    titleView_->setText(newsTitle_->title);
    time_->setText(dateText(newsTitle_->date));
    view()->setNeedsLayout();
    SendRequest();
}

void KTUINewsInfoController::btnFavorited() {
    // A second tap while the first one is under way would write it twice.
    if (favouriteUnderWay_.isUnderWay()) return;
    if (newsTitle_->bfavorited)
        sendAction(favouriteUnderWay_,
                   ZELRequest_News_DelFavorited::requestWithObserver(this, newsTitle_->nID));
    else
        sendAction(favouriteUnderWay_, ZELRequest_News_AddFavorited::requestWithObserver(
                                           this, newsTitle_->nID, newsTitle_->title, newsTitle_->date));
}

void KTUINewsInfoController::btnScore(ui::Button* sender) {
    if (!sender || ratingUnderWay_.isUnderWay()) return;
    sendAction(ratingUnderWay_,
               ZELRequest_News_Score::requestWithObserver(this, newsTitle_->nID, sender->tag()));
}

void KTUINewsInfoController::newsSelect() {
    if (closePopover()) return;
    std::vector<std::string> items;
    for (const auto& h : KTNewsCenter::sharedNewsCenter().newsTitle())
        items.push_back(h->title);
    auto content = std::make_shared<WqPopoverContentViewController>(ui::TableViewStyle::Plain);
    content->setDelegate(this);
    content->setItems(std::move(items));
    popController_ = std::make_unique<ui::PopoverController>(content);
    gfx::Rect from{view()->bounds().width() - 46, 8, 40, 30};
    if (auto* button = titlebar_->viewWithTag(kSwitchTag)) from = button->convertRectTo(button->bounds(), view());
    from.size.width += 60;
    if (!popController_->presentPopoverFromRect(from, *view(),
                                                ui::PopoverArrowDirection::Up | ui::PopoverArrowDirection::Down,
                                                true))
        popController_.reset();
}

bool KTUINewsInfoController::popoverTableViewDidSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
    if (indexPath.row != index_) {
        index_ = indexPath.row;
        changeViewIndex(index_);
    }
    closePopover();
    return true;
}

void KTUINewsInfoController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (&scrollView == textView_.get()) closePopover();
}
