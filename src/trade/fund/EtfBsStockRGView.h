#pragma once

#include <memory>
#include <string>
#include <vector>

#include "trade/fund/ListedFundForm.h"

// "网下股票认购": ETF units subscribed offline with component stocks of the
// ETF's market (flag 0C). Besides the ETF code the form takes a component
// stock code, whose information (500/5) gives its name and usable quantity;
// the order (500/220) names both codes.
class EtfBsStockRGView : public ListedFundForm {
public:
    explicit EtfBsStockRGView(const gfx::Rect& frame);
    ~EtfBsStockRGView() override;

    void clearData() override;
    void sendQueryTradeInfo() override;
    void verifyInput() override;
    std::shared_ptr<ui::View> getCellAtIndexPath(int row) override;
    bool shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range, const std::string& text) override;

    // The component code's editing: begins (emptied, rows raised), changes
    // (6 characters ask for the stock), ends (rows back).
    void codeEditStart(ui::TextField* field);
    void codeChanged(ui::TextField* field);
    void codeEditExit(ui::TextField* field);

    ui::TextField& inturnofcode() const { return *inturnofcode_; }
    ui::Label* inturnofname() const { return inturnofname_.get(); }

protected:
    struct Shape {
        std::vector<std::string> fields;
        const char* bsflag;
        double raise;          // the rows move up while the component code is edited
        InfoFields etfInfo;    // what the ETF's information fills
    };
    EtfBsStockRGView(const gfx::Rect& frame, Shape shape);

    // The component's information, its first set at its first row.
    virtual void readComponent(ZELTCRS& set);
    // Editing the component code begins: what is emptied with it.
    virtual void componentEditStarted();
    virtual std::string confirmMessage();
    virtual TradeRequestText orderText();
    virtual std::string resultPrefix() const { return "网下股票认购委托已提交,委托序号为"; }

    const char* bsflag() const { return shape_.bsflag; }
    std::shared_ptr<ui::TextField> inturnofcode_;
    std::shared_ptr<ui::Label> inturnofname_;

private:

    Shape shape_;
};
