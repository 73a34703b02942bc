#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/ZELRequestObserver.h"
#include "shell/kpSettingsTablePage.h"
#include "ui/AlertView.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"

// The version information page ("版本信息"): name, version, system, date,
// firm, web site, telephone, developer; it asks the server for a newer
// version on request and offers the update.
class kpAboutViewController : public kpSettingsTablePage,
                              public ZELRequestObserver,
                              public ui::AlertViewDelegate {
public:
    static constexpr const char* kVersionRequestKey = "AboutRequestVersionInfo";
    static constexpr int kVersionButtonTag = 100;
    static constexpr int kUpgradeAlertTag = 206;
    static constexpr int kCallAlertTag = 207;

    // The firm's details shown on the page: settings with these defaults.
    static constexpr const char* kCompanyNameSetting = "QuorvelCompanyName";
    static constexpr const char* kDefaultCompanyName = "澄屿证券股份有限公司";
    static constexpr const char* kServicePhoneSetting = "QuorvelServicePhone";
    static constexpr const char* kDefaultServicePhone = "400-880-8888";
    static constexpr const char* kDeveloperSetting = "QuorvelDeveloperName";
    static constexpr const char* kDefaultDeveloper = "澄屿信息技术有限公司";
    static std::string companyName();
    static std::string servicePhone();
    static std::string developerName();
    static std::string webAddress();

    // How the version request reaches the network (observer, key, resends);
    // the network's by default.
    using Sender =
        std::function<void(ZELRequestObserver& observer, const std::string& key, std::uint32_t tries)>;
    static void setSender(Sender sender);
    using Canceller = std::function<void(ZELRequestObserver& observer)>;
    static void setCanceller(Canceller canceller);
    static void resetHooksForTesting();

    kpAboutViewController();
    ~kpAboutViewController() override;

    // The version as the page shows it: "1.3.9".
    static std::string clientVersion();
    // Whether a server version sorts after ours in plain text order.
    static bool isNewerVersion(const std::optional<std::string>& version);

    void viewWillDisappear(bool animated) override;
    void backButtonTouched() override;

    void checkSoftWare();
    void upDateSoftWare();
    void openUrl();
    void askingCall();
    void showWaitingHUD();
    void hideWait();
    void requestByIdentify(const std::string& identifier);

    // ZELRequestObserver
    std::optional<std::string> requestStringForIndentifier(const std::string& identifier) override;
    std::optional<bool> requestEcryptForIndentifier(const std::string& identifier) override { return true; }
    void starNetworkActivityIndicatorForIndentifier(const std::string& identifier) override;
    void stopNetworkActivityIndicatorForIndentifier(const std::string& identifier) override;
    bool respondWithRecordSet(const RecordSets& recordSets, const std::string& identifier) override;
    void respondWithError(const ZELError& error, const std::string& identifier) override;

    void clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;

    // Table
    int numberOfSectionsInTableView(ui::TableView& tableView) override { return 8; }
    int numberOfRowsInSection(ui::TableView& tableView, int section) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             ui::IndexPath indexPath) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView& tableView, int section) override;
    std::optional<ui::IndexPath> willSelectRowAtIndexPath(ui::TableView& tableView,
                                                          ui::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

    const std::optional<std::string>& newVersion() const { return newVersion_; }
    const std::optional<std::string>& upgradeInfo() const { return upgradeInfo_; }
    const std::optional<std::string>& upgradeURL() const { return upgradeURL_; }
    ui::ProgressHUD* HUD() const { return HUD_.get(); }

private:
    std::shared_ptr<ui::ProgressHUD> HUD_;
    std::optional<std::string> newVersion_;
    std::optional<std::string> upgradeInfo_;
    std::optional<std::string> upgradeURL_;
    std::vector<std::shared_ptr<ui::AlertView>> alerts_;

    std::shared_ptr<ui::AlertView> keep(std::shared_ptr<ui::AlertView> alert);
    void cancelRequests();
    // The check is over (answered, failed, or dropped with the connection):
    // its sign goes.
    void endVersionCheck();
    void versionButtonFor(ui::TableViewCell& cell);
};
