#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "trade/fund/SurveyAnswerString.h"
#include "trade/framework/SMTradeBaseView.h"
#include "trade/framework/TradeRecords.h"
#include "trade/stock/DelistingPermissionBaseView.h"
#include "trade/stock/DelistingPermissionTableViewCell.h"
#include "ui/TableView.h"

// "权限设置": the customer's trading permissions, each with a switch. A turn
// walks through what the counter asks before the grant: its agreement pages
// (texts, web pages, a risk survey) one after another over the list, then
// the grant request the row names, then a fresh list. The counter supplies
// each row's request heads; the page adds only the session.
class DelistingPermissionView : public SMTradeBaseView,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public PermissionClickDelegate,
                                public DelistingPermissionDelegate {
public:
    static constexpr const char* kQueryKey = "DelistingPermissionRequestQuery";
    static constexpr const char* kAgreementKey = "DelistingPermissionRequestAgreement";
    static constexpr const char* kSubmitKey = "DelistingPermissionRequestSubmit";
    static constexpr int kGrantedTag = 101;
    // A grant's reply that does not say what the counter did.
    static constexpr const char* kUnknownResult =
        "权限开通结果未知，请在权限列表中查看该权限是否已开通，以免重复开通";
    using Row = std::map<std::string, std::string>;

    // A risk survey: its questions, and the SURVEY_SN of the record that
    // opened the last of them. Read once per reply set; every page that
    // names the set shares it.
    struct Survey {
        std::vector<SurveyQuestion> questions;
        std::string sn;
    };
    // An agreement page as the counter describes it: its record in the
    // reply's pages, whose texts are read when the page is shown (a reply's
    // records may all name one long text).
    struct Agreement {
        enum class Kind : std::uint8_t { Other, Text, Web, Answer };
        Kind kind = Kind::Other; // "T" text, "W" web page, "answer" risk survey
        std::uint32_t record = 0;
        std::shared_ptr<ZELTCRS> pages;
        // An "answer" page's survey; null for the others and when the reply
        // holds no set of the number its "webaddr" gives.
        std::shared_ptr<const Survey> survey;

        std::string type() const { return text("type"); }
        std::string title() const { return text("title"); }
        std::string content() const { return text("content"); }
        // Empty for a survey page (its "webaddr" numbers the survey's set).
        std::string webaddr() const { return kind == Kind::Answer ? std::string() : text("webaddr"); }

    private:
        std::string text(const char* name) const;
    };

    explicit DelistingPermissionView(const gfx::Rect& frame);
    ~DelistingPermissionView() override;

    void prepareSomething() override; // the permission list

    void PermissionClick(int index) override;
    void delistingPermission(DelistingPermissionBaseView& page, bool complete) override;
    void alertView(ui::AlertView& alert, int buttonIndex) override;

    // ---- What the page holds
    // The permissions, a record each, read when shown or turned.
    const TradeRecords& permissionArray() const { return permissionArray_; }
    const std::vector<Agreement>& showAgreementArray() const { return showAgreementArray_; }
    int showAgreementIndex() const { return showAgreementIndex_; }
    ui::View* agreementView() const { return agreementView_.get(); }
    DelistingPermissionBaseView* delistingView() const { return delistingView_.get(); }
    ui::TableView& showTableView() const { return *showTableView_; }

    // Reads an agreement reply: the pages of its first set, a survey's
    // questions from the set its "webaddr" names (one-based, not the first).
    static std::vector<Agreement> readAgreements(const ZELTCRS::List& sets);

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
    std::optional<double> heightForHeaderInSection(ui::TableView& tableView, int section) override { return 40.0; }

private:
    void showPermissions(const ZELTCRS::List& sets);
    void sendGrant();
    void granted(const ZELTCRS::List& sets);
    static TradeSubmitTeller grantTeller();
    void failed(const std::string& message, bool show);
    void showAgreementViewRight();
    void setAgreementViewDic(const Agreement& agreement);
    void agreementViewFadeOut();
    void removeAgreementView();
    void detachAgreementView();
    std::optional<Row> selectedRow() const;
    // The permission's name, state and functions.
    Row rowAt(std::size_t index) const;

    TradeRecords permissionArray_;
    std::vector<Agreement> showAgreementArray_;
    int showAgreementIndex_ = 0;
    int selectedIndex_ = -1;
    std::shared_ptr<ui::TableView> showTableView_;
    std::shared_ptr<ui::View> agreementView_;
    std::shared_ptr<DelistingPermissionBaseView> delistingView_;
    // The page just replaced: kept to the next replacement, since it may be
    // the one whose answer replaced it.
    std::shared_ptr<DelistingPermissionBaseView> retiredView_;
};
