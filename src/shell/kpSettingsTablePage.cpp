/*
 * Makes the table that fills a settings page and ties it to that page. The table exists only from
 * viewDidLoad on, so viewWillAppear, which reloads it unchecked, must come later; the destructor
 * clears the table's plain pointers to the page.
 */
#include "shell/kpSettingsTablePage.h"

#include "shell/kpPopupPage.h"

kpSettingsTablePage::~kpSettingsTablePage() {
    if (tableView_) {
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
}

void kpSettingsTablePage::viewDidLoad() {
    kpBaseController::viewDidLoad();
    tableView_ = ui::View::create<ui::TableView>(view()->bounds(), style_);
    tableView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth |
                                    ui::AutoresizingMask::FlexibleHeight);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    view()->addSubview(tableView_);
}

void kpSettingsTablePage::viewWillAppear(bool animated) {
    kpBaseController::viewWillAppear(animated);
    ShowBarsForPopupPage(*this);
    tableView_->reloadData();
}

void kpSettingsTablePage::layoutSubviewsForView(DelegatingView& view) {
    if (tableView_) tableView_->setFrame(view.bounds());
}
