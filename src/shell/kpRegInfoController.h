#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shell/kpSettingsTablePage.h"
#include "ui/AlertView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

class kpRegisterController;

// The registration information page ("注册信息"): the registered number,
// the device id and the registration time, and a row that deletes the
// registration (the user then registers again).
class kpRegInfoController : public kpSettingsTablePage, public ui::AlertViewDelegate {
public:
    static constexpr int kConfirmAlertTag = 100;
    static constexpr int kDeletedAlertTag = 101;

    kpRegInfoController();
    ~kpRegInfoController() override;

    static void loadSettings();
    static void saveSettings();
    // Forgets the registration: the start-up flag, the registration time,
    // the user name, the registered device id and the stored terminal id
    // (so that the next launch registers again), and the version tip.
    static void deleteRegistration();

    // Presents the new registration screen (modally on the main tab bar by
    // default); tests put a recorder here.
    using RegisterPresenter = std::function<void(std::shared_ptr<kpRegisterController>)>;
    static void setRegisterPresenter(RegisterPresenter presenter);

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void backButtonTouched() override;

    int numberOfSectionsInTableView(ui::TableView& tableView) override { return 2; }
    int numberOfRowsInSection(ui::TableView& tableView, int section) override { return section == 0 ? 3 : 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             ui::IndexPath indexPath) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView& tableView, int section) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
    std::optional<ui::IndexPath> willSelectRowAtIndexPath(ui::TableView& tableView,
                                                          ui::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
    void clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;

    ui::Label* deviceLabel() const { return deviceLabel_.get(); }

private:
    std::shared_ptr<ui::Label> deviceLabel_;
    std::vector<std::shared_ptr<ui::AlertView>> alerts_;

    void showAlert(std::shared_ptr<ui::AlertView> alert);
};
