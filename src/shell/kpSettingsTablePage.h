#pragma once

#include <memory>

#include "shell/kpBaseController.h"
#include "ui/TableView.h"

// A page whose only content is a table filling the view, grouped unless
// told otherwise, of which the page is data source and delegate: the
// settings, traffic, registration-information and about pages. The table is
// made when the view loads, reloads when the page appears (with the bars of
// a pop-up menu page), and lets go of the page when the page goes.
class kpSettingsTablePage : public kpBaseController,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate {
public:
    ~kpSettingsTablePage() override;

    ui::TableView* tableView() const { return tableView_.get(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void layoutSubviewsForView(DelegatingView& view) override;
    bool implementsSendPackage() const override { return false; }

protected:
    explicit kpSettingsTablePage(ui::TableViewStyle style = ui::TableViewStyle::Grouped) : style_(style) {}

    std::shared_ptr<ui::TableView> tableView_;

private:
    ui::TableViewStyle style_;
};
