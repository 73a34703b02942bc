#pragma once

#include "gfx/Geometry.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class WqPopoverContentViewController;

// Told of a choice in a popover list. The first member that answers true is
// the one that took it: the table callback first, then the one that carries
// the list's flag.
class WqPopoverContentDelegate {
public:
    virtual ~WqPopoverContentDelegate() = default;
    virtual bool popoverTableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
        return false;
    }
    virtual bool popoverControllerDidSelectRowAtIndexPath(WqPopoverContentViewController& content,
                                                          ui::IndexPath indexPath, std::int32_t flag) {
        return false;
    }
};

// The list a popover shows: one section of texts, white on the popover's
// dark bubble; a choice goes to the delegate, which closes the popover.
class WqPopoverContentViewController : public ui::ViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate {
public:
    static constexpr gfx::Size kDefaultSize{160, 219};

    explicit WqPopoverContentViewController(ui::TableViewStyle style = ui::TableViewStyle::Plain);
    ~WqPopoverContentViewController() override;

    const std::vector<std::string>& items() const { return items_; }
    void setItems(std::vector<std::string> items);
    WqPopoverContentDelegate* delegate() const { return delegate_; }
    void setDelegate(WqPopoverContentDelegate* delegate) { delegate_ = delegate; }
    std::int32_t usedFlag() const { return usedFlag_; }
    void setUsedFlag(std::int32_t flag) { usedFlag_ = flag; }
    // The popover's size; the popover controller takes it.
    gfx::Size contentForViewInPopover() const { return contentSizeForViewInPopover(); }
    void setContentForViewInPopover(gfx::Size size) { setContentSizeForViewInPopover(size); }

    ui::TableView* tableView() const { return tableView_.get(); }

    void loadView() override;
    void viewDidLoad() override;

    int numberOfSectionsInTableView(ui::TableView& tableView) override { return 1; }
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             ui::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

private:
    ui::TableViewStyle style_;
    std::vector<std::string> items_;
    WqPopoverContentDelegate* delegate_ = nullptr; // not owned
    std::int32_t usedFlag_ = 0;
    std::shared_ptr<ui::TableView> tableView_;
};
