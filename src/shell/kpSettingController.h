#pragma once

#include <memory>

#include "shell/kpBaseController.h"
#include "ui/TableView.h"

// The settings menu opened from the news and research screens: four rows
// that open the parameter, version, traffic and registration pages.
class kpSettingController : public kpBaseController,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate {
public:
    kpSettingController();
    ~kpSettingController() override;

    void viewDidLoad() override;
    void layoutSubviewsForView(DelegatingView& view) override;
    bool implementsSendPackage() const override { return false; }

    int numberOfRowsInSection(ui::TableView& tableView, int section) override { return 4; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             ui::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

    ui::TableView* tableView() const { return tableView_.get(); }

private:
    std::shared_ptr<ui::TableView> tableView_;
};
