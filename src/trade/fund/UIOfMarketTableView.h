#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "trade/framework/KTRichTableView.h"
#include "trade/framework/SMTradeBaseView.h"
#include "trade/framework/TradeRecords.h"
#include "trade/fund/FundListRows.h"
#include "trade/fund/FundRecord.h"

namespace ui {
class Button;
class Label;
} // namespace ui

// The fund list under an open-end fund form. Its type says what it lists:
// the funds on offer for a business (0 subscription, 1 purchase, 3 regular
// investment; narrowed to one fund company through the company sheet, rows
// added page after page) or the customer's holdings (2 redemption, 4
// dividend method, 5 conversion; each reply replaces the rows). The list
// keeps its replies' records and the grid reads the rows it shows from them;
// a tapped row goes to the form as a fund record.
class UIOfMarketTableView : public SMTradeBaseView {
public:
    static constexpr int kCompanySheetTag = 15;
    static constexpr int kPageCount = 9999;
    static constexpr const char* kListKey = "FundRequestListInfo";
    static constexpr const char* kHoldingsKey = "FundRequestRedeemListInfo";

    struct Company {
        std::string taname;
        std::string tacode;
    };

    UIOfMarketTableView(const gfx::Rect& frame, int bsView);
    ~UIOfMarketTableView() override;

    void setDelegate(UIOfMarketTableViewDelegate* delegate) { delegate_ = delegate; }
    UIOfMarketTableViewDelegate* delegate() const { return delegate_; }

    // Sends the type's request.
    void updateData() override;
    void resetFrame(const gfx::Rect& frame);
    // The grid's pulls: 1 queries again (the next page); 0 nothing.
    void queryMoreType(int kind);
    void selectIndex(int row);
    // The company sheet (nothing while no company is known).
    void showCCList();
    void menuSelected(int index) override;

    int getShowCount() const { return int(companies_.size()); }
    std::optional<std::string> getShowString(int row) const;
    std::string getFundStatus() const;
    // "|name|name|" of the hidden columns; nothing when the type hides none.
    std::optional<std::string> getUnlistString() const;
    bool isInUnlistString(const std::string& name) const;
    void addFundListByTaname(const std::string& taname, const std::string& tacode);
    void setTableDataByTacode(const std::string& tacode);

    int bsView() const { return bsView_; }
    bool isHoldingsList() const { return bsView_ == 2 || bsView_ == 4 || bsView_ == 5; }
    const std::string& title() const { return title_; }
    const std::vector<Company>& companies() const { return companies_; }
    // The rows shown (the chosen company's).
    const FundListRows& showArray() const { return *showArray_; }
    KTRichTableView& table() const { return *table_; }
    ui::Button* companyButton() const { return showcCode_.get(); }

private:
    struct Field {
        std::string desc;
        std::string name;
    };
    void showReply(const ZELTCRS::List& sets, bool holdings);
    void addCompany(Company company);

    int bsView_ = 0;
    int qryFlag_ = 1;
    std::string title_;
    std::vector<std::string> unlist_;
    std::shared_ptr<KTRichTableView> table_;
    std::shared_ptr<ui::View> backView_;
    std::shared_ptr<ui::Button> showcCode_;
    std::vector<Company> companies_;
    std::unordered_set<std::string> companyCodes_;
    std::vector<Field> titleArray_;
    // Each reply's records (the holdings list keeps the last reply's only).
    std::vector<TradeRecords> pages_;
    std::shared_ptr<FundListRows> showArray_ = std::make_shared<FundListRows>();
    UIOfMarketTableViewDelegate* delegate_ = nullptr;
};
