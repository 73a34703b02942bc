#pragma once

#include <memory>
#include <string>
#include <vector>

#include "trade/framework/TradeRecords.h"
#include "trade/fund/econtract/EContractProcessBaseView.h"

namespace ui {
class Button;
class Label;
class WebView;
} // namespace ui

// The wizard's last step "签署电子合同": the fund's contract documents
// (500/246) one after another as web pages; "我接受" reads on, and on the
// last one, with "本人已认真阅读并理解全部内容" ticked, signs the fund's
// electronic contract (500/248), which ends the wizard.
class EContractProcessSignView : public EContractProcessBaseView {
public:
    static constexpr const char* kConfirmText = "本人已认真阅读并理解全部内容";

    EContractProcessSignView(const gfx::Rect& frame, std::string ofcode);
    ~EContractProcessSignView() override;

    void prepareSomething() override;
    void createWebView();
    // "我接受": the next document, or past the last one the signing (ticked only).
    void okClick();
    // The tick box.
    void selectClick();
    void setSaveButton(bool selected);

    // The documents, a record each ("webaddr" the page), read when shown.
    const TradeRecords& documents() const { return documents_; }
    std::size_t index() const { return index_; }
    bool isSelected() const { return selected_; }
    ui::WebView* webView() const { return webView_.get(); }
    ui::Button* selectButton() const { return selectButton_.get(); }
    ui::Label* tipLabel() const { return tipLabel_.get(); }
    ui::Button* okButton() const { return okButton_.get(); }

private:
    void showTickOnLast();

    std::string ofcode_;
    TradeRecords documents_;
    std::size_t index_ = 0;
    bool selected_ = false;
    std::shared_ptr<ui::WebView> webView_;
    std::shared_ptr<ui::Button> selectButton_;
    std::shared_ptr<ui::Label> tipLabel_;
    std::shared_ptr<ui::Button> okButton_;
};
