/*
 * Shows the four-row settings menu and pushes the page that belongs to the tapped row onto the
 * navigation stack. viewDidLoad makes the table and names this controller as its data source and
 * delegate; the table then calls back for cells and taps. The row number is the one link between a
 * title and its page, so the title array, the row count and the switch in didSelectRowAtIndexPath
 * must change together.
 */
#include "shell/kpSettingController.h"

#include "gfx/Image.h"
#include "shell/kpAboutViewController.h"
#include "shell/kpFlowCheckController.h"
#include "shell/kpParamSettingContoller.h"
#include "shell/kpRegInfoController.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

namespace {
// Indexed by row, in the same order as the switch below: row 2, for example, is "流量统计" and opens
// kpFlowCheckController.
constexpr const char* kRowTitles[] = {"参数设置", "版本信息", "流量统计", "注册信息"};

// A picture that cannot be loaded leaves the image view empty, so the row still works without its
// background.
std::shared_ptr<ui::ImageView> cellPicture(const char* name) {
    auto view = ui::View::create<ui::ImageView>();
    if (auto image = gfx::Image::named(name)) view->setImage(image->stretchable(3, 0));
    return view;
}
} // namespace

kpSettingController::kpSettingController() {
    setTitle("设置");
}

kpSettingController::~kpSettingController() {
    // The table was given plain pointers to this controller. They are cleared here because a table
    // still held elsewhere could otherwise call a destroyed object.
    if (tableView_) {
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
}

void kpSettingController::viewDidLoad() {
    kpBaseController::viewDidLoad();
    tableView_ = ui::View::create<ui::TableView>(view()->bounds(), ui::TableViewStyle::Plain);
    tableView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth |
                                    ui::AutoresizingMask::FlexibleHeight);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setBackgroundColor(gfx::Color::clear());
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    view()->addSubview(tableView_);
}

void kpSettingController::layoutSubviewsForView(DelegatingView& view) {
    if (tableView_) tableView_->setFrame(view.bounds());
}

std::shared_ptr<ui::TableViewCell> kpSettingController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                              ui::IndexPath indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier("setting");
    // Backgrounds and arrow are set once, when a cell is made. The label is set on each call
    // because a reused cell still carries the title of its former row.
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "setting");
        cell->setBackgroundView(cellPicture("news_cell_normal.png"));
        cell->setSelectedBackgroundView(cellPicture("news_cell_selected.png"));
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    }
    ui::Label& label = cell->textLabel();
    label.setTextAlignment(ui::TextAlignment::Center);
    label.setTextColor(gfx::Color::whiteColor());
    label.setBackgroundColor(std::nullopt);
    label.setText(indexPath.row >= 0 && indexPath.row < 4 ? kRowTitles[indexPath.row] : "");
    return cell;
}

void kpSettingController::didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    std::shared_ptr<ui::ViewController> page;
    switch (indexPath.row) {
    case 0:
        page = std::make_shared<kpParamSettingContoller>();
        break;
    case 1:
        page = std::make_shared<kpAboutViewController>();
        break;
    case 2:
        page = std::make_shared<kpFlowCheckController>();
        break;
    case 3:
        page = std::make_shared<kpRegInfoController>();
        break;
    default:
        return;
    }
    if (auto* nav = navigationController()) nav->pushViewController(page, true);
}
