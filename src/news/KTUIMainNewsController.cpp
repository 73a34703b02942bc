/*
 * Shows the news columns and a favourites row, and opens a headline list for the row tapped. At
 * each appearance viewDidAppear has loadData turn the server's entries into columns, hand them to
 * the news center and refresh. createDataSource makes the rows from data_, and openRow relies on
 * the same order. Leaving the screen saves the center's columns, not data_.
 */
#include "news/KTUIMainNewsController.h"

#include "gfx/Image.h"
#include "news/KTNewsCenter.h"
#include "news/KTUIMainTitleTableField.h"
#include "news/KTUITitleNewsController.h"
#include "quote/ZELMenuTree.h"
#include "shell/kpTabBarController.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

KTUIMainNewsController::KTUIMainNewsController() = default;
KTUIMainNewsController::~KTUIMainNewsController() = default;

void KTUIMainNewsController::loadView() {
    KTUIBaseNewsController::loadView();
    initTitleBar();
    setStatusBarStyle(ui::StatusBarStyle::BlackTranslucent);
    auto table = ui::View::create<ui::TableView>(view()->bounds(), ui::TableViewStyle::Plain);
    table->setAutoresizesSubviews(true);
    table->setBackgroundColor(gfx::Color::black());
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    view()->addSubview(table);
    setTableView(table);
    table->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
}

// The bar and its label get no frame here; layoutSubviewsForView places both, finding the label by
// its tag. The buttons keep fixed frames.
void KTUIMainNewsController::initTitleBar() {
    titlebar_ = makeTitleBar();
    auto label = ui::View::create<ui::Label>();
    label->setTag(kTitleLabelTag);
    label->setBackgroundColor(gfx::Color::clear());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(gfx::Font::boldSystem(19));
    label->setTextColor(gfx::Color::whiteColor());
    label->setText("澄屿资讯");
    titlebar_->addSubview(label);
    titlebar_->addSubview(makeBackButton());
    auto search = ui::Button::buttonWithType(ui::ButtonType::Custom);
    search->setBackgroundImage(gfx::Image::named("searchbtn.png"), ui::ControlState::Normal);
    search->setFrame({274, 7, 40, 30});
    search->setShowsTouchWhenHighlighted(false);
    search->addTarget(static_cast<KTUIBaseNewsController*>(this), &KTUIBaseNewsController::doSearch,
                      ui::ControlEvents::TouchUpInside);
    titlebar_->addSubview(search);
    view()->addSubview(titlebar_);
}

void KTUIMainNewsController::layoutSubviewsForView(DelegatingView& view) {
    // In a 320 by 460 root, the title starts at x 80 and is 160 wide; the table starts at 44 and
    // is 416 high.
    const double w = view.bounds().width(), h = view.bounds().height();
    if (titlebar_) {
        titlebar_->setFrame({0, 0, w, 44});
        if (auto* label = titlebar_->viewWithTag(kTitleLabelTag)) label->setFrame({w / 4, 0, w / 2, 44});
    }
    if (auto* table = tableView()) table->setFrame({0, 44, w, h - 44});
}

void KTUIMainNewsController::viewWillAppear(bool animated) {
    KTUIBaseNewsController::viewWillAppear(animated);
    if (auto* tabs = kpTabBarController::tab()) tabs->makeTabBarHidden(false);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true);
    // Before the first load there is no data, and loadData refreshes later; on a return the rows
    // are rebuilt from the columns already held.
    if (data_ && hasRefreshed()) refresh();
    deselectTappedRow(animated);
}

void KTUIMainNewsController::viewDidAppear(bool animated) {
    KTUIBaseNewsController::viewDidAppear(animated);
    loadData();
}

void KTUIMainNewsController::viewWillDisappear(bool animated) {
    KTUIBaseNewsController::viewWillDisappear(animated);
    KTNewsCenter::sharedNewsCenter().saveNewsCenter();
}

void KTUIMainNewsController::loadData() {
    // Returning here keeps data_ as it was, so columns from an earlier load stay; the alert comes
    // again at each appearance.
    if (!NewsMainTitles || NewsMainTitles->empty()) {
        showAlert("温馨提示", "抱歉,没有相关资讯信息", 4);
        return;
    }
    Columns columns;
    for (const auto& entry : *NewsMainTitles) {
        auto column = std::make_shared<KTMainTitle>();
        column->setText(entry.text("name"));
        column->setUnread(0);
        column->setNewsID(entry.text("id"));
        columns.push_back(std::move(column));
    }
    // The center keeps the first list it was given. At first it shares these column objects with
    // data_; on later appearances data_ gets new ones while the center stays with the old, unless
    // it let them go.
    KTNewsCenter::sharedNewsCenter().setMainTitle(columns);
    data_ = std::move(columns);
    refresh();
}

std::shared_ptr<ui::ListDataSource> KTUIMainNewsController::createDataSource() {
    if (!dataList()) setDataList(std::make_shared<KTUINewsListDataSource>());
    // The same list object is used each time, so it is emptied before filling or rows would pile
    // up; without data it is returned unchanged.
    if (data_) {
        auto& items = dataList()->items();
        items.clear();
        for (std::size_t i = 0; i < data_->size(); ++i) {
            const auto& column = (*data_)[i];
            auto field = std::make_shared<KTUIMainTitleTableField>(column->text(), false);
            // Pictures repeat after five: column 0 gets 1.png, column 4 gets 5.png, column 5 gets
            // 1.png again.
            field->setImageName(std::to_string(i % 5 + 1) + ".png");
            field->setIsLoading(false);
            field->setUnReadNews(column->unread());
            items.push_back(std::move(field));
        }
        auto favourites = std::make_shared<KTUIMainTitleTableField>(kFavouritesTitle, false);
        favourites->setImageName("5.png");
        favourites->setIsLoading(false);
        favourites->setUnReadNews(0);
        items.push_back(std::move(favourites));
    }
    return dataList();
}

void KTUIMainNewsController::didSelectObject(const std::shared_ptr<ui::TableItem>&, ui::IndexPath indexPath) {
    openRow(indexPath.row);
}

void KTUIMainNewsController::openRow(int row) {
    const int count = data_ ? int(data_->size()) : 0;
    // With three columns, rows 0 to 2 are columns, 3 is the favourites, and -1 or 4 opens nothing;
    // without data, row 0 is the favourites.
    if (row < 0 || row > count) return;
    const bool favourites = row == count;
    auto list = std::make_shared<KTUITitleNewsController>(favourites ? std::string(kFavouritesTitle)
                                                                     : (*data_)[std::size_t(row)]->text());
    if (!favourites) list->setNewsID((*data_)[std::size_t(row)]->newsID());
    // For the favourites this index equals the column count, one past the last column, and no news
    // id is set.
    list->setIndex(row);
    if (auto* nav = navigationController()) nav->pushViewController(list, true);
}
