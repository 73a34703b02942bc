// The quote list's views: title bar, tables, header titles, column widths
// and layout.
#include "market/kpGridController.h"

#include <algorithm>

#include "gfx/Image.h"
#include "gfx/Text.h"
#include "market/RukRefreshTableHeaderView.h"
#include "shell/DrawingFunctions.h"
#include "shell/GlobalConfig.h"
#include "shell/MyColor.h"
#include "shell/WatchList.h"
#include "shell/kpField.h"
#include "shell/kpGradientView.h"

namespace {

// A leftCap above zero makes the picture stretch beyond that many points from its left edge, so
// one small picture can fill wider buttons; zero leaves the picture as it is. If FontForType(1)
// has no font, the title falls back to bold 14.
std::shared_ptr<ui::Button> imageButton(const std::string& image, double leftCap = 0) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    auto picture = gfx::Image::named(image);
    if (picture && leftCap > 0) picture = picture->stretchable(leftCap, 0);
    button->setBackgroundImage(picture, ui::ControlState::Normal);
    button->titleLabel().setFont(FontForType(1).value_or(gfx::Font::boldSystem(14)));
    button->setTitleColor(gfx::Color::whiteColor(), ui::ControlState::Normal);
    return button;
}

} // namespace

// The frames given here are provisional, since layoutSubviewsForView sets the real ones from the
// view's bounds. The two header strips, nameTitleView_ and orderTitlesView_, are created but not
// added to a parent in this method.
void kpGridController::loadView() {
    kpBaseController::loadView();
    ui::View& root = *view();
    root.setBackgroundColor(MyColor::rgbBackGround());
    background_ = ui::View::create<ui::View>(root.bounds());
    background_->setBackgroundColor(gfx::Color::clear());
    root.addSubview(background_);

    nameTable_ = ui::View::create<ui::TableView>(gfx::Rect{0, 44, 75, 100});
    valueTable_ = ui::View::create<ui::TableView>(gfx::Rect{0, 0, 245, 100});
    // Each row is split over two tables with this controller as data source and delegate of both.
    // The names stay put on the left while the value table moves sideways inside container_, so
    // the two must agree on their rows.
    for (auto* table : {nameTable_.get(), valueTable_.get()}) {
        table->setDataSource(this);
        table->setDelegate(this);
        table->setBackgroundColor(gfx::Color::clear());
        table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        table->setShowsVerticalScrollIndicator(false);
    }
    container_ = ui::View::create<ui::ScrollView>(gfx::Rect{75, 44, 245, 100});
    container_->setDelegate(this);
    container_->setShowsHorizontalScrollIndicator(false);
    container_->setShowsVerticalScrollIndicator(false);
    container_->setBounces(false);
    container_->addSubview(valueTable_);
    background_->addSubview(nameTable_);
    background_->addSubview(container_);

    nameTitleView_ = ui::View::create<ui::View>(gfx::Rect{0, 0, 75, 30});
    nameTitleView_->setBackgroundPattern(gfx::Image::named("gridtitlebg_left.png"));
    auto nameTitle = ui::View::create<OrderTitleView>(gfx::Rect{0, 2.5, 75, 25});
    nameTitle->setTitle("股票名称");
    nameTitle->setTitleColor(MyColor::rgbText());
    nameTitle->button().titleLabel().setTextAlignment(ui::TextAlignment::Center);
    nameTitle->button().setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Center);
    nameTitleView_->addSubview(nameTitle);
    orderTitlesView_ = ui::View::create<ui::View>(gfx::Rect{0, 0, 245, 30});
    orderTitlesView_->setBackgroundPattern(gfx::Image::named("gridtitlebg_center.png"));

    buildTitleBar();
    buildZxgBar();
    auto& center = foundation::NotificationCenter::defaultCenter();
    // Removing the observer before adding it keeps a single registration if the view is loaded
    // again; otherwise one notification would run the handler twice. The lambda holds a plain
    // this, so the registration must not outlive the controller.
    center.removeObserver(this, kUpdateZxgNotification);
    center.addObserver(this, kUpdateZxgNotification, nullptr,
                       [this](const foundation::Notification& n) { updateZxg(n); });
    center.removeObserver(this, kUploadListTypeNotification);
    center.addObserver(this, kUploadListTypeNotification, nullptr,
                       [this](const foundation::Notification& n) { notifyChangelistType(n); });

    if (isWatchList() && !model_.bResponded()) {
        // The stored entries show at once, their values as placeholders.
        setOrderButtonsZxg();
        // There is no answer to count yet, so the line count comes from the stored list, and
        // shownStocks_ is filled along with it so that both describe the same entries.
        model_.setRecvLines(std::int32_t(WatchList().size()));
        shownStocks_ = ownListStocks();
    }
}

// Creates the bar's views without final frames. layoutSubviewsForView uses the label, the arrows
// and the three buttons without null checks, so all of them must exist before the first layout
// pass. Whether the left button edits or goes back is settled here once, by isWatchList().
void kpGridController::buildTitleBar() {
    auto bar = ui::View::create<kpGradientView>(gfx::Rect{0, 0, 320, kTitleBarHeight});
    bar->setBackgroundColor(gfx::Color::rgba(0.12, 0.12, 0.14));
    titleBar_ = bar;
    background_->addSubview(titleBar_);

    titleLabel_ = ui::View::create<ui::Label>();
    titleLabel_->setTag(kTitleLabelTag);
    titleLabel_->setFont(gfx::Font::boldSystem(19));
    titleLabel_->setTextColor(gfx::Color::whiteColor());
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setBackgroundColor(gfx::Color::clear());
    titleLabel_->setText(groupName_);
    titleBar_->addSubview(titleLabel_);

    prevButton_ = imageButton("leftarrow.png");
    prevButton_->setTag(kPrevGroupTag);
    prevButton_->addTarget(this, &kpGridController::prevGroup, ui::ControlEvents::TouchUpInside);
    nextButton_ = imageButton("rightarrow.png");
    nextButton_->setTag(kNextGroupTag);
    nextButton_->addTarget(this, &kpGridController::nextGroup, ui::ControlEvents::TouchUpInside);
    titleBar_->addSubview(prevButton_);
    titleBar_->addSubview(nextButton_);

    if (isWatchList()) {
        // The edit picture carries its own sign: no title.
        leftButton_ = imageButton("1_bianji.png");
        leftButton_->addTarget(this, &kpGridController::editZxg, ui::ControlEvents::TouchUpInside);
    } else {
        leftButton_ = imageButton("backbutton.png");
        leftButton_->setTitle(std::string("返回"), ui::ControlState::Normal);
        leftButton_->addTarget(this, &kpGridController::backButtonTouched, ui::ControlEvents::TouchUpInside);
    }
    leftButton_->setTag(kLeftButtonTag);
    titleBar_->addSubview(leftButton_);

    styleButton_ = imageButton("blackbutton.png", 8);
    styleButton_->setTag(kStyleButtonTag);
    styleButton_->addTarget(this, &kpGridController::listButtonPressed, ui::ControlEvents::TouchUpInside);
    titleBar_->addSubview(styleButton_);
    // Must follow the creation of styleButton_, because retitleStyleButton returns at once without
    // a button.
    retitleStyleButton();

    searchButton_ = imageButton("searchbtn.png", 1);
    searchButton_->setTag(kSearchButtonTag);
    searchButton_->addTarget(this, &kpGridController::doSearch, ui::ControlEvents::TouchUpInside);
    titleBar_->addSubview(searchButton_);
}

// The bar starts hidden and without a frame; layoutSubviewsForView places it along the bottom
// edge, as high as its picture. Its buttons are subviews of an image view, so user interaction is
// switched on for touches to reach them.
void kpGridController::buildZxgBar() {
    zxgBar_ = ui::View::create<ui::ImageView>();
    zxgBar_->setImageNamed("zxgbar.png");
    zxgBar_->setUserInteractionEnabled(true);
    zxgBar_->setHidden(true);
    struct Item {
        const char* title;
        double x;
        void (kpGridController::*action)();
    };
    for (const Item& item : {Item{"上传自选", 41, &kpGridController::upLoadZxg},
                             Item{"下载自选", 182, &kpGridController::downLoadZxg}}) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::RoundedRect);
        button->setFrame({item.x, 4, 90, 40});
        // Both buttons carry the same tag, so the tag finds the bar's buttons but cannot tell them
        // apart; only the action does.
        button->setTag(kZxgBarButtonTag);
        button->titleLabel().setFont(FontForType(1).value_or(gfx::Font::boldSystem(14)));
        button->setTitle(std::string(item.title), ui::ControlState::Normal);
        button->addTarget(this, item.action, ui::ControlEvents::TouchUpInside);
        zxgBar_->addSubview(button);
    }
    background_->addSubview(zxgBar_);
}

// Editing takes precedence over the style. Outside editing the title names the style that is not
// showing now: the list while the cards are shown, the graphic one while the list is.
void kpGridController::retitleStyleButton() {
    if (!styleButton_) return;
    const char* title = editor_.editing() ? "添加" : isFashionStyle_ ? "列表" : "图形";
    styleButton_->setTitle(std::string(title), ui::ControlState::Normal);
}

// Places everything from the view's bounds, and the order matters in list style: the name column's
// width fixes the room for the value columns, their widths place the titles, and their sum gives
// the scrolling width. The cells get the finished layout last.
void kpGridController::layoutSubviewsForView(DelegatingView& view) {
    if (preReleased()) return;
    // Until the controller has appeared, only the watch list and the zgzs list are laid out.
    if (!bAppear_ && !isWatchList() && !isZgzsList()) return;
    const gfx::Rect b = view.bounds();
    const double w = b.width(), h = b.height();
    background_->setFrame(b);
    titleBar_->setFrame({0, 0, w, kTitleBarHeight});
    titleLabel_->setFrame({w / 4, 0, w / 2, kTitleBarHeight});
    const bool arrows = groupNames_.size() > 1;
    for (auto* arrow : {prevButton_.get(), nextButton_.get()}) {
        arrow->setHidden(!arrows);
        const gfx::Size s = arrow->backgroundImageForState(ui::ControlState::Normal)
                                ? arrow->backgroundImageForState(ui::ControlState::Normal)->size()
                                : gfx::Size{30, 36};
        // The previous arrow begins at a quarter of the width and the next one ends at three
        // quarters, so both lie over the ends of the title label. With w 320 and pictures 30 wide
        // they stand at x 80 and x 210.
        const double x = arrow == prevButton_.get() ? w / 4 : 3 * w / 4 - s.width;
        arrow->setFrame({x, 4, s.width, s.height});
    }
    const bool editing = editor_.editing();
    leftButton_->setFrame({8, 8, isWatchList() && !editing ? 40.0 : 57.0, 30});
    styleButton_->setHidden(!showsStyleButton());
    // Editing hides the search button, and the style button moves into its place: with w 320 from
    // x 230 to x 275.
    styleButton_->setFrame({editing ? w - 45 : w - 90, 8, 40, 30});
    searchButton_->setFrame({w - 45, 8, 40, 30});
    searchButton_->setHidden(editing);

    const double top = kTitleBarHeight;
    const double rest = h - top;
    // In this style a card takes the full width, so the name table shrinks to nothing and the
    // content is exactly as large as the container. The offset goes back to zero, as a sideways
    // position left from the list would shift the cards. While editing, the height of the tab bar
    // is left free at the bottom.
    if (isFashionStyle_) {
        nameTable_->setFrame({0, top, 0, 0});
        nameTable_->setHidden(true);
        const double tableHeight = rest - (editing ? tabBarHeight() : 0);
        container_->setFrame({0, top, w, tableHeight});
        valueTable_->setFrame({0, 0, w, tableHeight});
        container_->setContentSize({w, tableHeight});
        container_->setContentOffset({0, 0});
    } else {
        nameTable_->setHidden(false);
        const bool haveRows = !model_.stockArray().empty();
        // Without rows there is nothing to measure, so the widths already in layout_ stay in use.
        if (haveRows) layoutNameColumn();
        const double nameWidth = layout_.nameWidth;
        nameTable_->setFrame({0, top, nameWidth, rest});
        // Read before the frame and content size are set, so that the user's sideways position can
        // be put back whatever those calls do to it.
        const gfx::Point keep = container_->contentOffset();
        container_->setFrame({nameWidth, top, w - nameWidth, rest});
        if (haveRows) layoutValueColumns();
        layoutTitles();
        // The table is never narrower than the container; the 4 points of slack after the last
        // column match those in layoutTitles.
        const double total = std::max(double(layout_.columnsWidth(placeholderColumns())) + 4, w - nameWidth);
        valueTable_->setFrame({0, 0, total, rest});
        container_->setContentSize({total, rest});
        // The kept offset is cut to what the new width allows. With a total of 400 and a room of
        // 245 the limit is 155, so a kept 200 becomes 155 and a kept 90 stays.
        container_->setContentOffset({std::min(keep.x, std::max(0.0, total - (w - nameWidth))), 0});
    }
    applyLayoutToVisibleCells();
    if (zxgBar_->image()) {
        const gfx::Size s = zxgBar_->image()->size();
        zxgBar_->setFrame({0, h - s.height, w, s.height});
    }
    modifyRefreshViewPosition();
    // The flag is set before the call, so the overlay is shown by one layout pass only, even if
    // showing it starts another.
    if (!bShowWait_) {
        bShowWait_ = true;
        showWaitingOverlay(view, top);
    }
}

// Needs rows to measure; the caller checks for them. The model's start index is copied before the
// fit so that layout_ describes the current answer. The title inside the strip has to follow the
// new width, or it would no longer be centred over the names.
void kpGridController::layoutNameColumn() {
    layout_.startIndex = model_.startIndex();
    layout_.fitNameColumn(model_.stockArray(), Settings().screenWidth);
    const double nameWidth = layout_.nameWidth;
    nameTitleView_->setFrame({0, 0, nameWidth, 30});
    if (!nameTitleView_->subviews().empty())
        nameTitleView_->subviews().front()->setFrame({0, 2.5, nameWidth, 25});
}

// Relies on layout_.nameWidth, so layoutNameColumn has to run first. If there is no view yet, the
// screen's width stands in for the view's.
void kpGridController::layoutValueColumns() {
    layout_.startIndex = model_.startIndex();
    layout_.fieldsCount = model_.fieldsCount();
    const std::int32_t width = std::int32_t(view() ? view()->bounds().width() : Settings().screenWidth);
    layout_.fitValueColumns(model_.stockArray(), model_.fieldDescArray(), width - layout_.nameWidth);
}

// Cells draw by a layout of their own, so a change to layout_ does not show until it is handed to
// them. This reaches the visible cells alone; cells of another type are skipped.
void kpGridController::applyLayoutToVisibleCells() {
    const kpGridColumnLayout layout = columnLayout();
    for (auto* table : {nameTable_.get(), valueTable_.get()}) {
        if (!table) continue;
        for (auto* cell : table->visibleCells())
            if (auto* row = dynamic_cast<kpGridViewCell*>(cell)) row->setColumnLayout(layout);
    }
}

// Columns are placed by their right edges, summed up as in kpGridPriceView::drawList, so that
// titles stand over their values. Each title is 16 points wider than its column, towards the left.
// With widths 60 and 50 and an xSpace of 10 the edges are 70 and 130, and the titles run from -6
// to 70 and from 64 to 130.
void kpGridController::layoutTitles() {
    std::int32_t end = 0;
    double total = 0;
    for (std::size_t c = 0; c < orderTitles_.size() && c < std::size_t(kMaxColumns); ++c) {
        end += layout_.fieldsWidths[c] + layout_.xSpace;
        const double width = layout_.fieldsWidths[c] + 16;
        orderTitles_[c]->setFrame({end - width, 2.5, width, 25});
        total = end;
    }
    // At least as wide as the container, so the strip's background leaves no gap beside a few
    // narrow columns.
    orderTitlesView_->setFrame(
        {0, 0, std::max(total + 4, double(container_ ? container_->bounds().width() : 0)), 30});
}

// Gives the watch list its titles before any answer describes the fields. They get no delegate and
// are not marked for ordering, as there are no rows to sort yet.
void kpGridController::setOrderButtonsZxg() {
    // The strip holds the titles as subviews, so clearing the vector alone would leave the old
    // ones on it.
    for (auto& t : orderTitles_)
        t->removeFromSuperview();
    orderTitles_.clear();
    static const std::vector<std::string> kTitles = {"现价", "涨跌", "涨跌幅", "成交量"};
    // Changing the constant stops the build here, as a reminder that the titles above must change
    // with it.
    static_assert(kWatchListFixedColumns == 4);
    int tag = 1;
    for (const std::string& title : kTitles) {
        auto view = ui::View::create<OrderTitleView>(gfx::Rect{0, 2.5, 60, 25});
        view->setTitle(title);
        view->setTitleColor(MyColor::rgbText());
        view->setIsOrder(false);
        view->setTag(tag++);
        orderTitlesView_->addSubview(view);
        orderTitles_.push_back(view);
    }
    // fitTitles has to come before layoutTitles, which reads the widths from layout_.
    layout_.fitTitles(kTitles);
    layoutTitles();
}

// Builds new titles when the model knows its fields, and clears them when there are no
// descriptions outside the watch list. Otherwise the present titles are kept and only relabelled
// by the loop below.
void kpGridController::setOrderButtons() {
    if (!orderTitlesView_) return;
    const auto& descs = model_.fieldDescArray();
    const std::int32_t startIndex = model_.startIndex();
    const std::int16_t sortId = model_.sordId();
    if (model_.fieldsCount() > 0) {
        for (auto& t : orderTitles_)
            t->removeFromSuperview();
        orderTitles_.clear();
        const ZELStock* first = model_.columnsRow();
        // Fields before startIndex get no title here, and tags count from 1 at the first value
        // column. With startIndex 2 and 6 fields, fields 2 to 5 get tags 1 to 4.
        for (std::int32_t i = startIndex; i < model_.fieldsCount() && i - startIndex < kMaxColumns; ++i) {
            auto title = ui::View::create<OrderTitleView>(gfx::Rect{0, 2.5, 60, 25});
            title->setDelegate(this);
            title->setTag(i - startIndex + 1);
            // Whether a column can be sorted is read from the same field of the columns row, with
            // bounds checked; in the watch list each title counts as orderable.
            const bool sortable = first && first->fields && std::size_t(i) < first->fields->size() &&
                                  (*first->fields)[std::size_t(i)].bsort;
            title->setIsOrder(isWatchList() || sortable);
            orderTitlesView_->addSubview(title);
            orderTitles_.push_back(title);
        }
    } else if (descs.empty() && !isWatchList()) {
        for (auto& t : orderTitles_)
            t->removeFromSuperview();
        orderTitles_.clear();
    }
    for (std::size_t c = 0; c < orderTitles_.size(); ++c) {
        auto& title = orderTitles_[c];
        title->setSelected(false);
        const std::size_t i = c + std::size_t(startIndex);
        std::string text = i < descs.size() && descs[i] ? descs[i]->fieldDesc() : "";
        title->setTitle(text);
        title->setTitleColor(MyColor::rgbText());
        title->setEnabled(true);
        const int column = int(c) + 1;
        title->setTag(column);
        // The sign of sortId is the direction and its size the column, which is why columns count
        // from 1. A sortId of -3 marks the third title with a down arrow and gives it the tag -3;
        // a sortId of 3 gives an up arrow and leaves the tag at 3.
        if (sortId != 0 && (column == sortId || column == -sortId)) {
            title->setSelected(true);
            if (sortId < 0) {
                title->setTitle(text + "↓");
                title->setTag(sortId);
            } else {
                title->setTitle(text + "↑");
            }
        }
    }
    layoutTitles();
}
