#pragma once

#include <memory>
#include <vector>

#include "trade/framework/SMTradeBaseView.h"
#include "trade/fund/econtract/EContractGrid.h"

class JNPopupMenu;
class KTRichTableView;
namespace ui {
class HtmlPopupWindow;
}

// The customer's signed fund contracts (500/255). A tapped row opens a
// popup menu with the fund's risk disclosure ("风险揭示书") and its
// contract ("电子合同"), each shown as a web page over the list.
class EContractQueryView : public SMTradeBaseView {
public:
    explicit EContractQueryView(const gfx::Rect& frame);
    ~EContractQueryView() override;

    void setTradeFrame(const gfx::Rect& frame) override;
    void prepareSomething() override;
    void rowSelected(int row);
    void clickFxjss();
    void clickCpht();

    KTRichTableView& table() const { return *table_; }
    JNPopupMenu& popupMenu() const { return *popupMenu_; }
    const TradeGridRows& ccDataArray() const { return *records_; }
    int selectedIndex() const { return selectedIndex_; }
    // The document shown over the list (null when none or closed).
    ui::HtmlPopupWindow* documentWindow() const { return document_.lock().get(); }

private:
    void showDocument(const char* field);

    std::shared_ptr<KTRichTableView> table_;
    std::shared_ptr<JNPopupMenu> popupMenu_;
    std::shared_ptr<const TradeGridRows> records_ = std::make_shared<TradeGridRows>();
    int selectedIndex_ = -1;
    std::weak_ptr<ui::HtmlPopupWindow> document_;
};
