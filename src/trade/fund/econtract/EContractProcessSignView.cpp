/*
 * Loads a fund's documents, pages through them in a single web view and sends the signing request
 * from the last one. The reply to prepareSomething fills documents_ and calls createWebView, which
 * opens document 0. From there okClick drives everything: it advances index_ while documents
 * remain, and on the last one submits if selected_ is set. A successful submit calls
 * processComplete, which hands control back to the wizard.
 */
#include "trade/fund/econtract/EContractProcessSignView.h"

#include "gfx/Image.h"
#include "kit/ZELTCRS.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeRequestText.h"
#include "trade/fund/econtract/EContractRequests.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/WebView.h"

EContractProcessSignView::EContractProcessSignView(const gfx::Rect& frame, std::string ofcode)
    : EContractProcessBaseView(frame), ofcode_(std::move(ofcode)) {}

// The buttons exist only once a reply with documents has arrived, hence the null checks. They hold
// this view as their target, and the shared pointers could let them outlive it.
EContractProcessSignView::~EContractProcessSignView() {
    if (okButton_) okButton_->removeTarget(this);
    if (selectButton_) selectButton_->removeTarget(this);
}

void EContractProcessSignView::prepareSomething() {
    requests().send("EContractRequestignQuery", TradeNetwork::kQueryTries,
                    TradeRequestText().functions(500, 246).session().pair("ofcode", ofcode_),
                    [this](const ZELTCRS::List& sets) {
                        documents_ = TradeRecords::of(sets, 0);
                        createWebView();
                    },
                    fullWidthBrackets());
}

void EContractProcessSignView::createWebView() {
    // The position is reset before the empty check, so a reply without documents leaves index 0,
    // and okClick returns at once on the empty list.
    index_ = 0;
    if (documents_.empty()) return;
    const double w = bounds().width(), h = bounds().height();
    // The controls are built once; a later reply reuses them and only runs the reset below. With h
    // = 400 the page ends at 330, the tick row spans 330 to 350 and the button 355 to 395.
    if (!webView_) {
        webView_ = ui::View::create<ui::WebView>(gfx::Rect{0, 0, w, h - 70});
        addSubview(webView_);
        selectButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
        selectButton_->setFrame({10, h - 70, 20, 20});
        selectButton_->addTarget(this, &EContractProcessSignView::selectClick, ui::ControlEvents::TouchUpInside);
        addSubview(selectButton_);
        tipLabel_ = ui::View::create<ui::Label>(gfx::Rect{30, h - 70, w - 40, 20});
        tipLabel_->setText(kConfirmText);
        tipLabel_->setTextColor(gfx::Color::whiteColor());
        tipLabel_->setBackgroundColor(gfx::Color::clear());
        tipLabel_->setFont(gfx::Font::boldSystem(14));
        addSubview(tipLabel_);
        okButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
        okButton_->setFrame({(w - 100) / 2, h - 45, 100, 40});
        okButton_->setBackgroundImage(gfx::Image::named("btn_bs.png"), ui::ControlState::Normal);
        setButtonTitle(*okButton_, "我接受", gfx::Color::whiteColor(), gfx::Font::boldSystem(16));
        okButton_->addTarget(this, &EContractProcessSignView::okClick, ui::ControlEvents::TouchUpInside);
        addSubview(okButton_);
    }
    // The box is cleared and hidden before showTickOnLast runs, because a single document is
    // already the last one (0 + 1 == 1) and must show it again.
    setSaveButton(false);
    selectButton_->setHidden(true);
    tipLabel_->setHidden(true);
    webView_->loadRequest(documents_.field(0, "webaddr")); // the web view's own policy: trusted hosts, http(s) only
    showTickOnLast();
}

void EContractProcessSignView::showTickOnLast() {
    // With three documents the box stays hidden at index 0 and 1 and appears at 2.
    if (index_ + 1 != documents_.size()) return;
    selectButton_->setHidden(false);
    tipLabel_->setHidden(false);
}

void EContractProcessSignView::okClick() {
    if (documents_.empty()) return;
    if (index_ + 1 < documents_.size()) {
        ++index_;
        webView_->stopLoading();
        webView_->loadRequest(documents_.field(index_, "webaddr"));
        showTickOnLast();
        return;
    }
    // One signing at a time: a second tap while it is under way sends nothing.
    if (!selected_ || requests().isPending("EContractRequestSubmit")) return;
    // Reached only on the last document with the box ticked. The reply's records are ignored:
    // success alone completes the step.
    requests().submit(
        "EContractRequestSubmit", {"操作类别:签署基金合同\n基金代码:" + ofcode_, ""},
        TradeRequestText()
            .functions(500, 248)
            .session()
            .pair("fundcode", ofcode_)
            .pair("signrisknotic", "1")
            .pair("action", "A"),
        [this](const ZELTCRS::List&) { processComplete(); }, fullWidthBrackets());
}

void EContractProcessSignView::selectClick() { setSaveButton(!selected_); }

void EContractProcessSignView::setSaveButton(bool selected) {
    // The state is stored before the null check, so it holds even while no button exists.
    selected_ = selected;
    if (!selectButton_) return;
    selectButton_->setImage(gfx::Image::named(selected ? "btn_selected.png" : "btn_unselected.png"),
                            ui::ControlState::Normal);
    // While pressed, the box previews the state that releasing it will set.
    selectButton_->setImage(gfx::Image::named(selected ? "btn_unselected.png" : "btn_selected.png"),
                            ui::ControlState::Highlighted);
}
