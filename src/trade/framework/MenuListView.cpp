/*
 * Shows a list of texts as a table and reports the user's pick as a number. Each constructor
 * stores the items and calls build(), which makes the table and names this view as its data source
 * and delegate. The table then calls back for the row count and the cells, and each cell takes its
 * text from items_ when it is made. Row taps and the back button both end in menuSelected(), on a
 * delegate that is a plain pointer and may be null.
 */
#include "trade/framework/MenuListView.h"

#include "gfx/Image.h"
#include "gfx/OneLineText.h"
#include "trade/framework/Utility.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/TableViewCell.h"

namespace {

const gfx::Color kSeparator = gfx::Color::rgb255(39, 39, 39);

} // namespace

MenuListView::MenuListView(const gfx::Rect& frame, RowTexts items)
    : ui::View(frame), items_(std::move(items)) {
    // The table is a subview, so its frame starts at 0,0 and not at this view's own origin. With
    // the origin of a view at x 20, the table would sit another 20 points to the right.
    build({0, 0, frame.width(), frame.height()});
}

MenuListView::MenuListView(const gfx::Rect& frame, RowTexts items, gfx::Color background,
                           gfx::Color itemColor, ui::TextAlignment alignment)
    : ui::View(frame), items_(std::move(items)), itemColor_(itemColor), alignment_(alignment) {
    build({0, 0, frame.width(), frame.height()});
    // Has to follow build(), which creates table_; before that the pointer is null.
    table_->setBackgroundColor(background);
}

MenuListView::MenuListView(const gfx::Rect& frame, RowTexts items, const std::string& title)
    : ui::View(frame), items_(std::move(items)) {
    const double w = frame.width();
    auto bar = ui::View::create<ui::NavigationBar>(gfx::Rect{0, 0, w, kTitleBarHeight});
    bar->setBarStyle(ui::BarStyle::Black);
    bar->setTintColor(gfx::Color::black());
    auto label = ui::View::create<ui::Label>(gfx::Rect{0, 0, w, kTitleBarHeight});
    label->setText(title);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(gfx::Color::whiteColor());
    label->setFont(gfx::Font::boldSystem(20));
    label->setBackgroundColor(gfx::Color::clear());
    bar->addSubview(label);
    backButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    // Leaves 4 points free at the right: in a view 320 wide the button runs from x 272 to 316.
    backButton_->setFrame({w - 48, 6, 44, 30});
    backButton_->setBackgroundImage(gfx::Image::named("btn_black.png"), ui::ControlState::Normal);
    backButton_->setTitle(std::string("返回"), ui::ControlState::Normal);
    backButton_->setTitle(std::string("返回"), ui::ControlState::Highlighted);
    backButton_->setTitleColor(gfx::Color::whiteColor(), ui::ControlState::Normal);
    backButton_->setTitleColor(gfx::Color::whiteColor(), ui::ControlState::Highlighted);
    backButton_->titleLabel().setFont(gfx::Font::boldSystem(14));
    backButton_->addTarget(this, &MenuListView::closeView, ui::ControlEvents::TouchUpInside);
    bar->addSubview(backButton_);
    addSubview(bar);
    // The table gets what the title bar leaves: in a view 300 high it starts at y 44 and is 256
    // high.
    build({0, kTitleBarHeight, w, frame.height() - kTitleBarHeight});
    Utility::setLayer(*this, gfx::Color::black(), 6, 3);
}

MenuListView::~MenuListView() {
    // The button exists only when the title constructor ran. The table and button are shared
    // objects that may outlive this view, so their pointers back to it are cleared here.
    if (backButton_) backButton_->removeTarget(this);
    table_->setDataSource(nullptr);
    table_->setDelegate(nullptr);
}

void MenuListView::build(const gfx::Rect& tableFrame) {
    table_ = ui::View::create<ui::TableView>(tableFrame, ui::TableViewStyle::Plain);
    table_->setSeparatorColor(kSeparator);
    table_->setDataSource(this);
    table_->setDelegate(this);
    addSubview(table_);
}

void MenuListView::selectMenuIndex(int index) {
    // An index outside the list, such as -1 for no choice, leaves the selection as it is.
    if (index < 0 || index >= int(items_.size())) return;
    table_->selectRowAtIndexPath(ui::IndexPath{0, index}, false, ui::TableViewScrollPosition::Bottom);
}

void MenuListView::closeView() {
    // -1 cannot be mistaken for a row, because didSelectRowAtIndexPath() passes on only indexes
    // from 0 up.
    if (delegate_) delegate_->menuSelected(-1);
}

int MenuListView::numberOfRowsInSection(ui::TableView&, int) {
    return int(items_.size());
}

std::shared_ptr<ui::TableViewCell> MenuListView::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                       ui::IndexPath indexPath) {
    // A new cell is made on each call and none is reused, so no text or colour can linger from
    // another row.
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, std::string());
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Gray);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    cell->setBackgroundColor(gfx::Color::clear());
    const gfx::Rect bounds = cell->contentView().bounds();
    // The label starts 10 points in and is 10 narrower, so it ends at the content view's right
    // edge. The resizing mask lets it follow when the content view changes size.
    auto label = ui::View::create<ui::Label>(gfx::Rect{10, 0, bounds.width() - 10, tableView.rowHeight()});
    label->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    label->setBackgroundColor(gfx::Color::clear());
    label->setTextColor(itemColor_);
    label->setTextAlignment(alignment_);
    const int row = indexPath.row;
    // A row outside the list still yields a cell, just without text. The test for a negative row
    // must come before the cast, which would turn it into a huge index.
    if (row >= 0 && row < int(items_.size()))
        label->setText(std::string(gfx::oneLineShown(items_[std::size_t(row)])));
    cell->contentView().addSubview(label);
    return cell;
}

void MenuListView::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
    if (indexPath.row < 0 || indexPath.row >= int(items_.size())) return;
    if (delegate_) delegate_->menuSelected(indexPath.row);
}
