/*
 * Runs the fund list page from query to purchase. The reply to prepareSomething fills the grid and
 * the shared rows, which rowSelected, wizardRecord and buy then index by row number. A tap stores
 * that number in index_ and either shows an alert or pushes the signing wizard. The wizard reports
 * back through EContractProcessComplete, which queries again or asks about buying. The answer
 * reaches alertView, where the alert's tag tells which question was asked.
 */
#include "trade/fund/econtract/EContractSignView.h"

#include "kit/ZELTCRS.h"
#include "trade/framework/KTRichTableView.h"
#include "trade/framework/SMLoginViewController.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeRequestText.h"
#include "trade/framework/TradeViewManagerController.h"
#include "trade/fund/econtract/EContractRequests.h"
#include "trade/fund/econtract/EContractSignController.h"
#include "ui/Animation.h"
#include "ui/NavigationController.h"

namespace {

const gfx::Color kConfirmColor = gfx::Color::rgb255(157, 7, 18);

// An absent column gives nullopt rather than an empty string, so a comparison such as == "1" is
// simply false for it.
std::optional<std::string> field(const EContractRecord& record, const char* name) {
    const auto at = record.find(name);
    if (at == record.end()) return std::nullopt;
    return at->second;
}

} // namespace

EContractSignView::EContractSignView(const gfx::Rect& frame) : SMTradeBaseView(frame) {
    table_ = ui::View::create<KTRichTableView>(bounds(), KTRichTableView::kStyleLocked);
    table_->showMoreStyle(0);
    // The handler is a plain function with a context pointer, so the page passes itself and is
    // cast back inside.
    table_->setSelectEvent([](void* page, int row) { static_cast<EContractSignView*>(page)->rowSelected(row); }, this);
    addSubview(table_);
}

EContractSignView::~EContractSignView() {
    // The grid is shared with the view tree and may outlive the page, while its handler holds a
    // raw pointer to it.
    table_->setSelectEvent(nullptr, nullptr);
    // wizard_ is weak, so the wizard may be gone already; one still on screen must lose its raw
    // delegate pointer to this page.
    if (auto wizard = wizard_.lock()) wizard->setDelegate(nullptr);
}

void EContractSignView::setTradeFrame(const gfx::Rect& frame) {
    setFrame(frame);
    table_->layoutWithFrame(bounds());
}

void EContractSignView::prepareSomething() {
    requests().send("EContractRequestSigh", TradeNetwork::kQueryTries,
                    TradeRequestText().functions(500, 245, true).session(), [this](const ZELTCRS::List& sets) {
                        // An empty reply leaves the earlier rows and risk values in place.
                        if (sets.empty()) return;
                        records_ = fillEContractGrid(*table_, sets[0], "ofname", "ofcode",
                                                     {"ofname", "ofcode", "tacode", "ectype", "ofstatus",
                                                      "risklevel", "iskh", "isqs"});
                        // The second set is optional. Without it, or when fetchFirst fails, the
                        // three values keep what they had.
                        if (sets.size() > 1 && sets[1]->fetchFirst()) {
                            riskType_ = sets[1]->toStringWithFieldName("type");
                            riskLevel_ = sets[1]->toStringWithFieldName("risklev");
                            dzhetype_ = sets[1]->toStringWithFieldName("dzhetype");
                        }
                    },
                    fullWidthBrackets());
}

EContractRecord EContractSignView::wizardRecord(int row) const {
    EContractRecord record;
    // A row outside the list gives an empty record. Further down, a value that is absent is left
    // out rather than stored as "".
    if (row < 0 || std::size_t(row) >= records_->size()) return record;
    const EContractRecord& listed = (*records_)[std::size_t(row)];
    for (const char* name : {"ofcode", "ofname", "tacode", "taname", "iskh"})
        if (auto value = field(listed, name)) record[name] = *value;
    if (dzhetype_) record["dzhetype"] = *dzhetype_;
    // The reply's own risk type goes in as "riskexam" and the listed fund's as "riskinvest", so
    // the two never overwrite each other.
    if (riskType_) record["riskexam"] = *riskType_;
    if (auto value = field(listed, "risktype")) record["riskinvest"] = *value;
    return record;
}

void EContractSignView::rowSelected(int row) {
    if (row < 0 || std::size_t(row) >= records_->size()) return;
    index_ = row;
    const EContractRecord& listed = (*records_)[std::size_t(row)];
    if (field(listed, "isqs") == "1") {
        const std::string status = field(listed, "ofstatus").value_or("");
        // A signed fund with status "0" or "1" can be bought at once; another status, or none,
        // only gets the notice below.
        if (status == "0" || status == "1") {
            showConfirmAlert("温馨提示", kBuyQuestion, "确认", kConfirmColor);
            // The tag goes on the alert just shown, since alertView has nothing else to tell its
            // question by.
            if (auto* alert = m_baseAlert()) alert->setTag(kSignedTag);
        } else {
            showAlertMsg("温馨提示", "您的电子合同已签署。", std::string());
        }
        return;
    }
    SMLoginViewController* login = SMLoginViewController::getInstance();
    ui::NavigationController* nav = login ? login->navigationController() : nullptr;
    // Without a navigation controller there is nowhere to push the wizard, so the tap ends here.
    if (!nav) return;
    auto wizard = std::make_shared<EContractSignController>(wizardRecord(row));
    wizard->setDelegate(this);
    wizard_ = wizard;
    // The wizard comes down from the top over the bar and the page.
    ui::Animation::transitionWithView(nav->view(), EContractSignController::kSlideDuration,
                                      ui::AnimationOptions::TransitionPushFromTop |
                                          ui::AnimationOptions::CurveEaseInOut,
                                      [nav, wizard] {
                                          // The block holds the wizard strongly, as wizard_ alone
                                          // would not keep it alive until the push. The push
                                          // itself is not animated because the transition already
                                          // moves the view.
                                          nav->setNavigationBarHidden(false);
                                          nav->pushViewController(wizard, false);
                                      });
}

void EContractSignView::EContractProcessComplete(bool completed) {
    wizard_.reset();
    // A wizard left early reloads the list at once. After a completed one the reload waits for the
    // answer to the question below.
    if (!completed) return prepareSomething();
    showConfirmAlert("温馨提示", kBuyQuestion, "确认", kConfirmColor);
    if (auto* alert = m_baseAlert()) alert->setTag(kCompletedTag);
}

void EContractSignView::alertView(ui::AlertView& alert, int buttonIndex) {
    const int tag = alert.tag();
    if ((tag == kSignedTag || tag == kCompletedTag) && buttonIndex == 0) return buy(); // the page may go here
    // Declining after a completed wizard reloads the list, because the signing may have changed
    // its row. Declining on a fund that was already signed changes nothing, so no query is sent.
    if (tag == kCompletedTag && buttonIndex == 1) prepareSomething();
}

void EContractSignView::buy() {
    if (index_ < 0 || std::size_t(index_) >= records_->size()) return;
    SMLoginViewController* login = SMLoginViewController::getInstance();
    TradeViewManagerController* menu = login ? login->tradeViewManagerController() : nullptr;
    if (!menu) return;
    const EContractRecord& listed = (*records_)[std::size_t(index_)];
    // Status "1" opens the form of type 1; any other status, even an absent one, gives 0.
    const int type = field(listed, "ofstatus") == "1" ? 1 : 0;
    const std::string code = field(listed, "ofcode").value_or("");
    const std::string taCode = field(listed, "tacode").value_or("");
    menu->gotoFundPageWithCode(code, taCode, type); // replaces this page in the menu: nothing of it is used after
}
