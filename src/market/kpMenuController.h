#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/RunLoop.h"
#include "quote/ZELMenuInfo.h"
#include "quote/ZELTextList.h"
#include "shell/kpBaseController.h"
#include "ui/TableView.h"

// Lists the children of one node of the server's menu tree and opens what a
// row stands for: a nested menu, or a quote list. The fund-company menu
// lists the fund companies the server names, each opening its fund list.
class kpMenuController : public kpBaseController,
                         public ui::TableViewDataSource,
                         public ui::TableViewDelegate {
public:
    kpMenuController();
    ~kpMenuController() override;

    void setMenuInfo(std::shared_ptr<ZELMenuInfo> info) { menuInfo_ = std::move(info); }
    const std::shared_ptr<ZELMenuInfo>& menuInfo() const { return menuInfo_; }
    const std::vector<std::shared_ptr<ZELMenuInfo>>& tableTitles() const { return tableTitles_; }
    const ZELTextList& tableTitles_jjlb() const { return tableTitles_jjlb_; }
    ui::TableView* tableView() const { return tableView_.get(); }
    bool isFundCompanyMenu() const;

    void loadView() override;
    void viewDidAppear(bool animated) override;
    void layoutSubviewsForView(DelegatingView& view) override;
    void responds(ZELBaseRequest& request) override;
    void backButtonTouched() override;
    bool implementsSendPackage() const override { return false; }
    void sendPackageList();
    void handleJJCS() {}
    void handleQQSC() {}
    // Opens what row stands for.
    void selectRow(int row);

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             ui::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

private:
    std::shared_ptr<ZELMenuInfo> menuInfo_;
    std::vector<std::shared_ptr<ZELMenuInfo>> tableTitles_;
    ZELTextList tableTitles_jjlb_;
    std::shared_ptr<ui::TableView> tableView_;
    foundation::RunLoop::TimerId listTimer_ = 0;
};
