#pragma once

#include <cstdint>
#include <memory>

#include "shell/kpSettingsTablePage.h"
#include "ui/AlertView.h"
#include "ui/TableView.h"

// The traffic statistics page ("流量统计"): the bytes received over Wi-Fi
// and over the mobile network, in KB, and a row that clears both.
class kpFlowCheckController : public kpSettingsTablePage, public ui::AlertViewDelegate {
public:
    kpFlowCheckController();
    ~kpFlowCheckController() override;

    // The counters to and from the store ("flow_wifi", "flow_wap"), whole.
    static void loadSettings();
    static void saveSettings();
    // The text of a counter's row.
    static std::string kilobytesText(std::uint64_t bytes);

    // The alert that asks before clearing (null when none is up).
    ui::AlertView* clearAlert() const { return clearAlert_.get(); }

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;
    void backButtonTouched() override;

    int numberOfSectionsInTableView(ui::TableView& tableView) override { return 3; }
    int numberOfRowsInSection(ui::TableView& tableView, int section) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             ui::IndexPath indexPath) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
    void clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;

private:
    std::shared_ptr<ui::AlertView> clearAlert_;
};
