#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/Modal.h"
#include "ui/View.h"

namespace ui {

class Button;

// What alerts and action sheets have in common: a modal view with a row of
// buttons, one of which may be the cancel button, that the user presses to
// take the panel away. The panel tells its own delegate through the notify
// members.
class ModalButtonPanel : public View, public Modal {
public:
    ~ModalButtonPanel() override;

    std::optional<std::string> buttonTitleAtIndex(int index) const;
    int numberOfButtons() const { return static_cast<int>(buttons_.size()); }
    int cancelButtonIndex() const { return cancelIndex_; }
    Button* buttonAtIndex(int index) const;
    bool isVisible() const { return isModalShown(); }
    // Takes the panel away as if button index had ended it: the delegate
    // hears willDismiss and didDismiss with the index (not clickedButton).
    // An index with no button is passed on as it is.
    void dismissWithClickedButtonIndex(int buttonIndex, bool animated);

    // ---- Modal
    std::vector<std::string> buttonTitles() const override;
    // The user's press: clickedButtonAtIndex, then the dismissal.
    bool tapButton(int index) override;
    View& modalView() override { return *this; }

    // Touches on it stop here (they do not reach the views under it).
    void touchesBegan(const TouchSet&, const Event&) override {}
    void touchesMoved(const TouchSet&, const Event&) override {}
    void touchesEnded(const TouchSet&, const Event&) override {}
    void touchesCancelled(const TouchSet&, const Event&) override {}

protected:
    ModalButtonPanel();

    std::vector<std::shared_ptr<Button>> buttons_;
    int cancelIndex_ = -1;

    // Shows the panel in window between the delegate's will- and
    // did-present calls; true when it is (or already was) shown.
    bool presentIn(Window& window);

    // Tell the delegate (when there is one).
    virtual void notifyWillPresent() {}
    virtual void notifyDidPresent() {}
    virtual void notifyClicked(int buttonIndex) {}
    virtual void notifyWillDismiss(int buttonIndex) {}
    virtual void notifyDidDismiss(int buttonIndex) {}

private:
    bool dismissing_ = false;
};

} // namespace ui
