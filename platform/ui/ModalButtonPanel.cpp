/*
 * Carries out presses and dismissals for a panel with a row of buttons. A press runs
 * notifyClicked() and then the dismissal, unless the click handler has already taken the panel
 * away; the dismissal puts notifyWillDismiss() and notifyDidDismiss() around the window's removal
 * of the panel. Both do nothing unless the panel is shown.
 */
#include "ui/ModalButtonPanel.h"

#include "ui/Button.h"
#include "ui/Window.h"

namespace ui {

ModalButtonPanel::ModalButtonPanel() = default;

ModalButtonPanel::~ModalButtonPanel() = default;

std::optional<std::string> ModalButtonPanel::buttonTitleAtIndex(int index) const {
    if (index < 0 || index >= numberOfButtons()) return std::nullopt;
    return buttons_[static_cast<std::size_t>(index)]->titleForState(ControlState::Normal);
}

Button* ModalButtonPanel::buttonAtIndex(int index) const {
    if (index < 0 || index >= numberOfButtons()) return nullptr;
    return buttons_[static_cast<std::size_t>(index)].get();
}

std::vector<std::string> ModalButtonPanel::buttonTitles() const {
    std::vector<std::string> out;
    for (int i = 0; i < numberOfButtons(); ++i)
        out.push_back(buttonTitleAtIndex(i).value_or(""));
    return out;
}

bool ModalButtonPanel::presentIn(Window& window) {
    if (isModalShown()) return true;
    notifyWillPresent();
    window.showModal(std::static_pointer_cast<ModalButtonPanel>(sharedFromThis()));
    notifyDidPresent();
    return true;
}

bool ModalButtonPanel::tapButton(int index) {
    if (index < 0 || index >= numberOfButtons() || !isModalShown() || dismissing_) return false;
    // Keeps the panel alive to the end of the call: the window's reference goes with the
    // dismissal, and members are still read after it.
    auto self = sharedFromThis();
    notifyClicked(index);
    // The delegate may already have taken the panel away.
    if (isModalShown()) dismissWithClickedButtonIndex(index, true);
    return true;
}

void ModalButtonPanel::dismissWithClickedButtonIndex(int buttonIndex, bool animated) {
    if (!isModalShown() || dismissing_) return;
    auto self = sharedFromThis();
    // Set before the delegate hears anything, so a press or a second dismissal made from
    // notifyWillDismiss() returns at once and didDismiss comes once.
    dismissing_ = true;
    notifyWillDismiss(buttonIndex);
    if (Window* w = modalWindow()) w->dismissModal(*this);
    dismissing_ = false;
    notifyDidDismiss(buttonIndex);
}

} // namespace ui
