#pragma once

#include <memory>
#include <string>
#include <vector>

#include "trade/framework/SMTradeBaseView.h"
#include "ui/TableView.h"

// The credit account's assets (信用资产): one record of the counter's reply
// as a list of captions (its columns' descriptions) with the first record's
// values beside them. Asked when the page is built.
class SMQueryCreditView : public SMTradeBaseView, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr const char* kQueryKey = "QueryRequestXYZCQuery";
    static constexpr int kCaptionTag = 100;
    static constexpr int kValueTag = 101;

    explicit SMQueryCreditView(const gfx::Rect& frame);
    ~SMQueryCreditView() override;

    void prepareSomething() override;
    void setTradeFrame(const gfx::Rect& frame) override;

    const std::vector<std::string>& m_titleArray() const { return titles_; }
    const std::vector<std::string>& m_valueArray() const { return values_; }
    ui::TableView& m_tableView() const { return *table_; }

    // ---- Table
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             ui::IndexPath indexPath) override;

private:
    void show(const ZELTCRS::List& sets);

    std::shared_ptr<ui::TableView> table_;
    std::vector<std::string> titles_;
    std::vector<std::string> values_;
};
