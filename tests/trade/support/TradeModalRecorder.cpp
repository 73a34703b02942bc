/*
 * Collects panels through the TradeAlerts observer and answers them by tapping their buttons or
 * list rows. The actions start from top(), which asks each panel whether it is still shown, so an
 * older panel becomes the top again once those above it are closed.
 */
#include "trade/support/TradeModalRecorder.h"

#include "trade/framework/MenuListView.h"
#include "trade/framework/SMTradeBaseView.h"
#include "trade/framework/TradeAlerts.h"

namespace tradetest {

TradeModalRecorder::TradeModalRecorder() {
    TradeAlerts::setObserver([this](const std::shared_ptr<ui::ModalButtonPanel>& panel) { shown_.push_back({panel}); });
}

TradeModalRecorder::~TradeModalRecorder() {
    TradeAlerts::setObserver(nullptr);
}

const TradeModalRecorder::Shown* TradeModalRecorder::top() const {
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it)
        if (it->isShown()) return &*it;
    return nullptr;
}

bool TradeModalRecorder::press(int index) {
    const Shown* panel = top();
    // The tap may bring up another panel and so grow shown_, which can move its elements; the
    // Shown pointer is therefore not used after it.
    return panel && panel->panel->tapButton(index);
}

bool TradeModalRecorder::press(const std::string& title) {
    const Shown* panel = top();
    if (!panel) return false;
    const auto titles = panel->buttons();
    for (std::size_t i = 0; i < titles.size(); ++i)
        if (titles[i] == title) return panel->panel->tapButton(int(i));
    return false;
}

MenuListView* TradeModalRecorder::topList() const {
    const Shown* panel = top();
    return panel ? panel->content<MenuListView>() : nullptr;
}

bool TradeModalRecorder::choose(int row) {
    MenuListView* list = topList();
    if (!list || row < 0 || row >= int(list->rows().size())) return false;
    list->didSelectRowAtIndexPath(list->tableView(), ui::IndexPath{0, row});
    return true;
}

bool TradeModalRecorder::closeList() {
    MenuListView* list = topList();
    if (!list) return false;
    list->closeView();
    return true;
}

std::string TradeModalRecorder::question() const {
    const Shown* panel = top();
    const std::vector<std::string> again{SMTradeBaseView::kAskResubmitButton, TradeAlerts::kCancelButton};
    const std::vector<std::string> goOn{SMTradeBaseView::kGoOnButton, TradeAlerts::kCancelButton};
    // The question is recognised by its button titles, which must match one pair exactly and in
    // order; other panels give an empty string.
    return panel && (panel->buttons() == again || panel->buttons() == goOn) ? panel->message() : std::string();
}

void TradeModalRecorder::closeAll() {
    // The top is looked up afresh each round, since a press may uncover or raise another panel.
    // Ten rounds bound the loop if a panel stays shown after its press.
    for (int i = 0; i < 10 && top(); ++i)
        press(int(top()->buttons().size()) - 1);
}

} // namespace tradetest
