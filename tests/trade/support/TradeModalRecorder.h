#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/Modal.h"
#include "ui/ModalButtonPanel.h"

class MenuListView;

namespace tradetest {

// Records every alert and sheet the trade framework shows while it lives
// (TradeAlerts' observer), keeping each alive so that a test can read it
// after it was answered: its kind, title, message, buttons, tag (read when
// asked, since pages tag an alert after it is shown) and hosted content.
// It also answers them as a user would (a shown panel is needed: run the
// page in a testsupport::PhoneWindow).
class TradeModalRecorder {
public:
    struct Shown {
        std::shared_ptr<ui::ModalButtonPanel> panel;

        ui::ModalKind kind() const { return panel->modalKind(); }
        std::string title() const { return panel->title(); }
        std::string message() const { return panel->message(); }
        std::vector<std::string> buttons() const { return panel->buttonTitles(); }
        int tag() const { return panel->tag(); }
        bool isShown() const { return panel->isModalShown(); }
        // The hosted view of the given class (a list, a keypad, a picker).
        template <class T>
        T* content() const {
            for (const auto& sub : panel->subviews())
                if (auto* found = dynamic_cast<T*>(sub.get())) return found;
            return nullptr;
        }
    };

    TradeModalRecorder();
    ~TradeModalRecorder();
    TradeModalRecorder(const TradeModalRecorder&) = delete;
    TradeModalRecorder& operator=(const TradeModalRecorder&) = delete;

    const std::vector<Shown>& shown() const { return shown_; }
    // The last one shown (null when none).
    const Shown* last() const { return shown_.empty() ? nullptr : &shown_.back(); }
    // The last one still on screen.
    const Shown* top() const;
    std::size_t count() const { return shown_.size(); }
    void clear() { shown_.clear(); }

    // Presses a button of the top panel; false when none is shown.
    bool press(int index);
    bool press(const std::string& title);
    // The list in the top panel: choose a row as a tap would, or close it
    // with its back button.
    MenuListView* topList() const;
    bool choose(int row);
    bool closeList();

    // The question a submit page asks before an order goes again, or before
    // any goes while the account's earlier outcomes cannot be read, when it
    // is on top; else "".
    std::string question() const;
    // Closes what is open, each by its last button.
    void closeAll();

private:
    std::vector<Shown> shown_;
};

} // namespace tradetest
