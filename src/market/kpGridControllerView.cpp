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

std::shared_ptr<ui::Button> imageButton(const std::string& image, double leftCap = 0) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    auto picture = gfx::Image::named(image);
    if (picture && leftCap > 0) picture = picture->stretchable(leftCap, 0);
    button->setBackgroundImage(picture, ui::ControlState::Normal);
    button->titleLabel().setFont(FontForType(1).value_or(gfx::Font::boldSystem(14)));
    button->setTitleColor(gfx::Color::whiteColor(), ui::ControlState::Normal);
    return button;
}

std::int32_t nameFieldIndex(std::int32_t startIndex) {
    return startIndex == 1 ? 0 : 1;
}

} // namespace

void kpGridController::loadView() {
    kpBaseController::loadView();
    ui::View& root = *view();
    root.setBackgroundColor(MyColor::rgbBackGround());
    background_ = ui::View::create<ui::View>(root.bounds());
    background_->setBackgroundColor(gfx::Color::clear());
    root.addSubview(background_);

    nameTable_ = ui::View::create<ui::TableView>(gfx::Rect{0, 44, 75, 100});
    valueTable_ = ui::View::create<ui::TableView>(gfx::Rect{0, 0, 245, 100});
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
    center.removeObserver(this, kUpdateZxgNotification);
    center.addObserver(this, kUpdateZxgNotification, nullptr,
                       [this](const foundation::Notification& n) { updateZxg(n); });
    center.removeObserver(this, kUploadListTypeNotification);
    center.addObserver(this, kUploadListTypeNotification, nullptr,
                       [this](const foundation::Notification& n) { notifyChangelistType(n); });

    if (isWatchList() && !bResponded_) {
        // The stored entries show at once, their values as placeholders.
        setOrderButtonsZxg();
        recvLines_ = std::int32_t(WatchList().size());
    }
}

void kpGridController::buildTitleBar() {
    auto bar = ui::View::create<kpGradientView>(gfx::Rect{0, 0, 320, kTitleBarHeight});
    bar->setBackgroundColor(gfx::Color(0.12, 0.12, 0.14));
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
        leftButton_ = imageButton("1_bianji.png");
        // Our edit picture is a plain button face: it carries its word.
        leftButton_->setTitle(std::string("编辑"), ui::ControlState::Normal);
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
    retitleStyleButton();

    searchButton_ = imageButton("searchbtn.png", 1);
    searchButton_->setTag(kSearchButtonTag);
    searchButton_->addTarget(this, &kpGridController::doSearch, ui::ControlEvents::TouchUpInside);
    titleBar_->addSubview(searchButton_);
}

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
        button->setTag(kZxgBarButtonTag);
        button->titleLabel().setFont(FontForType(1).value_or(gfx::Font::boldSystem(14)));
        button->setTitle(std::string(item.title), ui::ControlState::Normal);
        button->addTarget(this, item.action, ui::ControlEvents::TouchUpInside);
        zxgBar_->addSubview(button);
    }
    background_->addSubview(zxgBar_);
}

void kpGridController::retitleStyleButton() {
    if (!styleButton_) return;
    const char* title = bEditing_ ? "添加" : isFashionStyle_ ? "列表" : "图形";
    styleButton_->setTitle(std::string(title), ui::ControlState::Normal);
}

std::int32_t kpGridController::rowHeight() const {
    if (isFashionStyle_) return 56;
    return nameHeight_ != 0 ? nameHeight_ + 22 : 40;
}

void kpGridController::layoutSubviewsForView(DelegatingView& view) {
    if (preReleased()) return;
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
        const double x = arrow == prevButton_.get() ? w / 4 : 3 * w / 4 - s.width;
        arrow->setFrame({x, 4, s.width, s.height});
    }
    leftButton_->setFrame({8, 8, isWatchList() && !bEditing_ ? 40.0 : 57.0, 30});
    if (isWatchList() && bEditing_) leftButton_->setFrame({8, 8, 57, 30});
    styleButton_->setHidden(!showsStyleButton());
    styleButton_->setFrame({bEditing_ ? w - 45 : w - 90, 8, 40, 30});
    searchButton_->setFrame({w - 45, 8, 40, 30});
    searchButton_->setHidden(bEditing_);

    const double top = kTitleBarHeight;
    const double rest = h - top;
    if (isFashionStyle_) {
        nameTable_->setFrame({0, top, 0, 0});
        nameTable_->setHidden(true);
        const double tableHeight = rest - (bEditing_ ? tabBarHeight() : 0);
        container_->setFrame({0, top, w, tableHeight});
        valueTable_->setFrame({0, 0, w, tableHeight});
        container_->setContentSize({w, tableHeight});
        container_->setContentOffset({0, 0});
    } else {
        nameTable_->setHidden(false);
        if (!stockArray_.empty()) layoutNameColumn();
        nameTable_->setFrame({0, top, double(nameWidth_), rest});
        const gfx::Point keep = container_->contentOffset();
        container_->setFrame({double(nameWidth_), top, w - nameWidth_, rest});
        if (!stockArray_.empty()) layoutValueColumns();
        layoutTitles();
        double total = 0;
        for (std::int32_t i = 0; i < std::min(placeholderColumns(), kMaxColumns); ++i)
            total += fieldsWidths_[std::size_t(i)] + xSpace_;
        total = std::max(total + 4, w - nameWidth_);
        valueTable_->setFrame({0, 0, total, rest});
        container_->setContentSize({total, rest});
        container_->setContentOffset({std::min(keep.x, std::max(0.0, total - (w - nameWidth_))), 0});
    }
    if (zxgBar_->image()) {
        const gfx::Size s = zxgBar_->image()->size();
        zxgBar_->setFrame({0, h - s.height, w, s.height});
    }
    modifyRefreshViewPosition();
    if (!bShowWait_) {
        bShowWait_ = true;
        hud_ = ui::ProgressHUD::showOver(view, false);
        if (hud_) {
            hud_->setDelegate(this);
            hud_->setDimBackground(true);
            hud_->setOpacity(0.4);
            hud_->setDetailsLabelText("请稍候...");
            hud_->setRemoveFromSuperViewOnHide(true);
        }
    }
}

void kpGridController::layoutNameColumn() {
    const std::int32_t sw = Settings().screenWidth;
    const std::int32_t limit = sw / 3 + 30;
    double widest = 0;
    std::optional<std::string> widestName;
    const std::size_t index = std::size_t(nameFieldIndex(startIndex_));
    for (const auto& row : stockArray_) {
        if (!row->fields || index >= row->fields->size()) continue;
        kpField f;
        f.setQuoteValue(row.get(), (*row->fields)[index].textId);
        const auto text = f.getString();
        const double tw = SizeOfText(text, 2).width;
        if (tw > widest) {
            widest = tw;
            widestName = text;
        }
    }
    const std::int32_t width = std::int32_t(std::max(75.0, widest)) + 8;
    if (width > limit) {
        nameWidth_ = limit;
        double wrapped = 0;
        if (widestName && FontForType(2))
            wrapped =
                gfx::measureText(*widestName, *FontForType(2), sw / 3 + 22, gfx::LineBreak::CharWrap).height;
        nameHeight_ = std::int32_t(wrapped) + 20;
    } else {
        nameWidth_ = width;
        nameHeight_ = 0;
    }
    nameTitleView_->setFrame({0, 0, double(nameWidth_), 30});
    if (!nameTitleView_->subviews().empty())
        nameTitleView_->subviews().front()->setFrame({0, 2.5, double(nameWidth_), 25});
}

void kpGridController::layoutValueColumns() {
    if (stockArray_.empty() || fieldsCount_ <= startIndex_) return;
    xSpace_ = 16;
    const auto& first = *stockArray_.front();
    const std::int32_t columns = std::min(fieldsCount_ - startIndex_, kMaxColumns);
    std::int32_t sum = 0;
    for (std::int32_t c = 0; c < columns; ++c) {
        const std::size_t i = std::size_t(c + startIndex_);
        std::optional<std::string> title;
        if (i < fieldDescArray_.size() && fieldDescArray_[i]) title = fieldDescArray_[i]->fieldDesc();
        const bool sortable = first.fields && i < first.fields->size() && (*first.fields)[i].bsort;
        double width = SizeOfText(title, 1).width + (sortable ? 18 : 0);
        for (const auto& row : stockArray_) {
            if (!row->fields || i >= row->fields->size()) continue;
            kpField f;
            f.setQuoteValue(row.get(), (*row->fields)[i].textId);
            width = std::max(width, SizeOfText(f.getString(), 18).width);
        }
        fieldsWidths_[std::size_t(c)] = std::int32_t(width);
        sum += std::int32_t(width);
    }
    const std::int32_t available =
        std::int32_t(view() ? view()->bounds().width() : Settings().screenWidth) - nameWidth_;
    if (columns > 0 && sum + columns * xSpace_ < available) xSpace_ = (available - sum) / columns;
    // No column is shown cut on the first screen: a column that the right
    // edge would cut begins at the edge, and the room before it goes to the
    // columns on its left.
    std::int32_t end = 0;
    for (std::int32_t c = 0; c < columns; ++c) {
        const std::int32_t start = end;
        end = start + fieldsWidths_[std::size_t(c)] + xSpace_;
        if (c > 0 && start < available && end > available) {
            const std::int32_t leftover = available - start;
            for (std::int32_t k = 0; k < c; ++k)
                fieldsWidths_[std::size_t(k)] += leftover / c + (k < leftover % c ? 1 : 0);
            break;
        }
    }
}

void kpGridController::layoutTitles() {
    std::int32_t end = 0;
    double total = 0;
    for (std::size_t c = 0; c < orderTitles_.size() && c < std::size_t(kMaxColumns); ++c) {
        end += fieldsWidths_[c] + xSpace_;
        const double width = fieldsWidths_[c] + 16;
        orderTitles_[c]->setFrame({end - width, 2.5, width, 25});
        total = end;
    }
    orderTitlesView_->setFrame(
        {0, 0, std::max(total + 4, double(container_ ? container_->bounds().width() : 0)), 30});
}

void kpGridController::setOrderButtonsZxg() {
    for (auto& t : orderTitles_)
        t->removeFromSuperview();
    orderTitles_.clear();
    int tag = 1;
    for (const char* title : {"现价", "涨跌", "涨跌幅", "成交量"}) {
        auto view = ui::View::create<OrderTitleView>(gfx::Rect{0, 2.5, 60, 25});
        view->setTitle(title);
        view->setTitleColor(MyColor::rgbText());
        view->setIsOrder(false);
        view->setTag(tag);
        fieldsWidths_[std::size_t(tag - 1)] = std::int32_t(SizeOfText(std::string(title), 2).width) + 16;
        ++tag;
        orderTitlesView_->addSubview(view);
        orderTitles_.push_back(view);
    }
    xSpace_ = 16;
    layoutTitles();
}

void kpGridController::setOrderButtons() {
    if (!orderTitlesView_) return;
    if (fieldsCount_ > 0) {
        for (auto& t : orderTitles_)
            t->removeFromSuperview();
        orderTitles_.clear();
        const ZELStock* first = stockArray_.empty() ? nullptr : stockArray_.front().get();
        for (std::int32_t i = startIndex_; i < fieldsCount_ && i - startIndex_ < kMaxColumns; ++i) {
            auto title = ui::View::create<OrderTitleView>(gfx::Rect{0, 2.5, 60, 25});
            title->setDelegate(this);
            title->setTag(i - startIndex_ + 1);
            const bool sortable = first && first->fields && std::size_t(i) < first->fields->size() &&
                                  (*first->fields)[std::size_t(i)].bsort;
            title->setIsOrder(isWatchList() || sortable);
            orderTitlesView_->addSubview(title);
            orderTitles_.push_back(title);
        }
    } else if (fieldDescArray_.empty() && !isWatchList()) {
        for (auto& t : orderTitles_)
            t->removeFromSuperview();
        orderTitles_.clear();
    }
    for (std::size_t c = 0; c < orderTitles_.size(); ++c) {
        auto& title = orderTitles_[c];
        title->setSelected(false);
        const std::size_t i = c + std::size_t(startIndex_);
        std::string text =
            i < fieldDescArray_.size() && fieldDescArray_[i] ? fieldDescArray_[i]->fieldDesc() : "";
        title->setTitle(text);
        title->setTitleColor(MyColor::rgbText());
        title->setEnabled(true);
        const int column = int(c) + 1;
        title->setTag(column);
        if (sordId_ != 0 && (column == sordId_ || column == -sordId_)) {
            title->setSelected(true);
            if (sordId_ < 0) {
                title->setTitle(text + "↓");
                title->setTag(sordId_);
            } else {
                title->setTitle(text + "↑");
            }
        }
    }
    layoutTitles();
}
