#pragma once

#include <memory>

#include "trade/fund/ListedFundForm.h"

// The listed-fund conversion form "基金转换": units of the source fund (the
// code field) converted into the target fund (its own field, looked up with
// 500/302). The order has no pair for the target: its code travels as the
// price, read as a number over 1000 with three decimals (012345 -> 12.345).
class InnerFundBSZHView : public ListedFundForm {
public:
    static constexpr const char* kFlag = "k";

    explicit InnerFundBSZHView(const gfx::Rect& frame);
    ~InnerFundBSZHView() override;

    void clearData() override;
    void sendQueryTradeInfo() override;
    void SendQueryMaxSellVolumn() override;
    void verifyInput() override;
    std::shared_ptr<ui::View> getCellAtIndexPath(int row) override;
    bool shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range, const std::string& text) override;

    // The target field's editing: begins (emptied with its name, the rows
    // raised), changes (6 characters ask for the target), ends.
    void codeEditStart(ui::TextField* field);
    void codeChanged(ui::TextField* field);
    void codeEditExit(ui::TextField* field);

    // The price pair of an order for a target code.
    static std::string encodedTargetCode(const std::string& code);

    ui::TextField& inturnofcode() const { return *inturnofcode_; }
    ui::Label& inturnofname() const { return *inturnofname_; }

private:
    void submit();

    std::shared_ptr<ui::TextField> inturnofcode_;
    std::shared_ptr<ui::Label> inturnofname_;
};
