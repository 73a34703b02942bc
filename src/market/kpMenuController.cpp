/*
 * Shows one level of the menu as a table and opens the screen behind the chosen row. The rows have
 * two sources: normally the child nodes of menuInfo_, gathered in loadView, but for the fund
 * company menu the titles from a list request answered in responds. isFundCompanyMenu picks the
 * source for counting, drawing and choosing rows, so the three stay in step. The menu info must be
 * set before the view loads, because loadView picks the rows and the title by it.
 */
#include "market/kpMenuController.h"

#include "gfx/Image.h"
#include "market/kpGridController.h"
#include "quote/ZELManager.h"
#include "quote/ZELMenuTree.h"
#include "quote/ZELRequestsInfo.h"
#include "shell/GlobalConfig.h"
#include "shell/MyColor.h"
#include "shell/ShellFunctions.h"
#include "shell/kpTabBarController.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

namespace {

std::shared_ptr<ui::ImageView> cellBackground(const char* name) {
    auto image = gfx::Image::named(name);
    if (image) image = image->stretchable(3, 0);
    return ui::View::create<ui::ImageView>(image);
}

// Cuts a link at its first question mark: "collist?a=1" gives "collist", and a link without one is
// returned whole.
std::string linkHead(const std::string& link) {
    const auto q = link.find('?');
    return q == std::string::npos ? link : link.substr(0, q);
}

} // namespace

kpMenuController::kpMenuController() = default;

kpMenuController::~kpMenuController() {
    // The timer's function uses this object, so it must not fire after the destructor. listTimer_
    // is nonzero only while it is waiting.
    if (listTimer_) foundation::RunLoop::main().cancel(listTimer_);
    ZELManager::sharedZELManager().removeObserver(this);
    if (tableView_) {
        // The table view is shared with the view tree and may live longer than this controller,
        // whose plain pointer it holds.
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
}

bool kpMenuController::isFundCompanyMenu() const {
    // While OpenfundcolistMenuId is 0 no menu matches, so a menu whose own id is 0 isn't mistaken
    // for the fund company list.
    return menuInfo_ && OpenfundcolistMenuId != 0 && menuInfo_->cm_menu_id == OpenfundcolistMenuId;
}

void kpMenuController::loadView() {
    kpBaseController::loadView();
    if (auto* nav = navigationController()) nav->navigationBar().setTintColor(gfx::Color::black());
    // Dark under the rows too, like every quote screen.
    view()->setBackgroundColor(MyColor::rgbBackGround());
    tableView_ = ui::View::create<ui::TableView>(view()->bounds());
    tableView_->setBackgroundColor(gfx::Color::clear());
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    view()->addSubview(tableView_);
    // Emptied first, so that loading the view again doesn't add the same rows twice.
    tableTitles_.clear();
    tableTitles_jjlb_.clear();
    if (isFundCompanyMenu()) {
        // The request goes out from the run loop after loadView has returned; the table stays
        // empty until the answer comes. Zeroing listTimer_ first tells the destructor that there
        // is nothing left to cancel.
        listTimer_ = foundation::RunLoop::main().schedule(0.1, [this] {
            listTimer_ = 0;
            sendPackageList();
        });
    } else if (menuInfo_) {
        // Children are the nodes whose cm_menu_pid equals this menu's id, kept in the order of the
        // full list. The nodes are shared, not copied.
        if (const auto& all = ZELManager::sharedZELManager().menuAllArray())
            for (const auto& m : *all)
                if (m && m->cm_menu_pid == menuInfo_->cm_menu_id) tableTitles_.push_back(m);
    }
    if (menuInfo_) setTitle(menuInfo_->cm_menu_name);
}

void kpMenuController::sendPackageList() {
    ZELManager::sharedZELManager().SendRequest(
        ZELRequest_List::requestWithObserver(this, OpenfundcolistMenuId));
}

void kpMenuController::viewDidAppear(bool) {
    // Back from the screen a row opened: the row is no longer lit.
    if (tableView_)
        if (auto row = tableView_->indexPathForSelectedRow()) tableView_->deselectRowAtIndexPath(*row, true);
    // Both bars are shown on each appearance, whatever state the last screen left them in.
    if (auto* tabs = kpTabBarController::tab()) tabs->makeTabBarHidden(false);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(false);
}

void kpMenuController::layoutSubviewsForView(DelegatingView& view) {
    if (tableView_) tableView_->setFrame(view.bounds());
}

void kpMenuController::responds(ZELBaseRequest& request) {
    kpBaseController::responds(request);
    // A screen already marked as pre-released shows no alert and leaves its table alone.
    if (preReleased()) return;
    const auto& response = request.response;
    // A missing or failed answer raises the alert and keeps the rows already shown.
    if (!response || !response->bsucess) {
        ShowMessageAlert("读取列表失败", response ? response->error.value_or("") : "");
        return;
    }
    if (!dynamic_cast<ZELRequest_List*>(&request)) return;
    auto* result = dynamic_cast<ZELResponse_List*>(response.get());
    if (!result) return;
    // An answer without titles empties the list. The reload must follow, since the table asks for
    // its row count from this list.
    tableTitles_jjlb_ = result->mainTitles.value_or(ZELTextList{});
    if (tableView_) tableView_->reloadData();
}

void kpMenuController::backButtonTouched() {
    // Goes back by switching tabs. A negative index is raised to 0 first, as -1 turned into size_t
    // would be a huge number. Without a tab bar the base class handles the button.
    if (auto* tabs = kpTabBarController::tab())
        tabs->setSelectedIndex(std::size_t(std::max(0, tabs->lastIndexBeforeTrade())));
    else
        kpBaseController::backButtonTouched();
}

int kpMenuController::numberOfRowsInSection(ui::TableView&, int) {
    return int(isFundCompanyMenu() ? tableTitles_jjlb_.size() : tableTitles_.size());
}

std::shared_ptr<ui::TableViewCell> kpMenuController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                           ui::IndexPath indexPath) {
    // Look and backgrounds are set once, when a cell is made; a reused cell keeps them and only
    // gets a new text.
    auto cell = tableView.dequeueReusableCellWithIdentifier("menucell");
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "menucell");
        cell->textLabel().setBackgroundColor(gfx::Color::clear());
        cell->textLabel().setTextAlignment(ui::TextAlignment::Center);
        cell->textLabel().setTextColor(gfx::Color::whiteColor());
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        cell->setBackgroundView(cellBackground("news_cell_normal.png"));
        cell->setSelectedBackgroundView(cellBackground("news_cell_selected.png"));
    }
    const std::size_t row = std::size_t(indexPath.row);
    // A row past the end or a null node gives an empty text, which also clears what a reused cell
    // showed before.
    if (isFundCompanyMenu())
        cell->textLabel().setText(row < tableTitles_jjlb_.size() ? tableTitles_jjlb_[row] : "");
    else
        cell->textLabel().setText(
            row < tableTitles_.size() && tableTitles_[row] ? tableTitles_[row]->cm_menu_name : "");
    return cell;
}

void kpMenuController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
    selectRow(indexPath.row);
}

// Finds the next screen from the kind of menu first, then from the node's link. A row out of
// range, a null node or an empty link opens nothing.
void kpMenuController::selectRow(int row) {
    auto* nav = navigationController();
    std::shared_ptr<ui::ViewController> next;
    if (isFundCompanyMenu()) {
        if (row < 0 || row >= int(tableTitles_jjlb_.size())) return;
        // The company lists share one id, kFundCompanyListId, so the title is what tells them
        // apart; the menu type set next marks the grid as such a list.
        auto grid =
            kpGridController::init(kFundCompanyListId, tableTitles_jjlb_[std::size_t(row)], 0, false, false);
        grid->setMenuType(kListMenuTypeFundCompany);
        next = grid;
    } else {
        if (row < 0 || row >= int(tableTitles_.size()) || !tableTitles_[std::size_t(row)]) return;
        const auto& node = tableTitles_[std::size_t(row)];
        if (node->cm_menu_link.empty()) return;
        const std::string head = linkHead(node->cm_menu_link);
        // These three link heads lead to a further menu level: the new menu gets the node as its
        // menu info and finds its own rows from it. Any other head opens a quote list.
        if (head == "morelist" || head == "collist" || head == "openfundcolist") {
            auto menu = std::make_shared<kpMenuController>();
            menu->setMenuInfo(node);
            next = menu;
        } else {
            // Tests the id of the menu being shown, not that of the chosen node.
            const bool collist =
                menuInfo_ && ZELManager::sharedZELManager().is_collist(menuInfo_->cm_menu_id);
            std::shared_ptr<kpGridController> grid;
            if (collist) {
                grid = kpGridController::init(node->cm_menu_id, node->cm_menu_name, 0, false, false);
            } else {
                // The list titled kKeyIndexListTitle opens in list style whatever the stored
                // setting says; the others follow LoadStockListType().
                const bool fashion = node->cm_menu_name == kKeyIndexListTitle ? false : LoadStockListType();
                grid = kpGridController::init(node->cm_menu_id, node->cm_menu_name, 0, fashion, true);
            }
            // Under the block list menu the chosen node's id is also the grid's bk id. An unset
            // BlocklistMenuId of 0 matches no menu.
            if (menuInfo_ && BlocklistMenuId != 0 && menuInfo_->cm_menu_id == BlocklistMenuId)
                grid->setBkId(node->cm_menu_id);
            next = grid;
        }
    }
    // Without a navigation controller the new screen is simply dropped.
    if (nav && next) nav->pushViewController(next, false);
}
