#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/Color.h"

namespace ui {
class ActionSheet;
class ActionSheetDelegate;
class AlertView;
class AlertViewDelegate;
class ModalButtonPanel;
class View;
} // namespace ui

// The alerts and sheets of the trade pages and screens, made one way:
// buttons in index order, tag 0, the page or screen as delegate, shown at
// once in the key window. Every panel shown here is also reported to the
// observer (tests record them).
class TradeAlerts {
public:
    // Titles and texts the trade side uses.
    static constexpr const char* kTipTitle = "温馨提示";
    static constexpr const char* kErrorTitle = "错误提示";
    static constexpr const char* kCloseButton = "关闭";
    static constexpr const char* kCancelButton = "取消";
    static constexpr const char* kBackButton = "返回";
    static constexpr const char* kSheetTitle = "标题";
    // A request value with a character a request text cannot carry.
    static constexpr const char* kRefusedInput = "输入内容不能包含&、=或%";

    // An alert with the buttons in index order (none: one "关闭").
    static std::shared_ptr<ui::AlertView> showAlert(const std::string& title, const std::string& message,
                                                    ui::AlertViewDelegate* delegate, std::vector<std::string> buttons);
    // An alert whose message lists lines ("label:value"): left-aligned and
    // moved 30 points right, as the confirmation; the buttons in index order.
    static std::shared_ptr<ui::AlertView> showListing(const std::string& title, const std::string& message,
                                                      ui::AlertViewDelegate* delegate,
                                                      std::vector<std::string> buttons);
    // The confirmation: the confirm text on the given colour (rounded
    // border of radius 5, width 1) at index 0, "取消" at 1; the message
    // left-aligned and moved 30 points right.
    static std::shared_ptr<ui::AlertView> showConfirm(const std::string& title, const std::string& message,
                                                      ui::AlertViewDelegate* delegate, const std::string& confirm,
                                                      gfx::Color confirmColor);
    // An alert titled "标题" with one empty button and the content on top,
    // sized to the content's bounds (empty bounds without content).
    static std::shared_ptr<ui::AlertView> showHostingAlert(const std::string& title,
                                                           const std::shared_ptr<ui::View>& content,
                                                           ui::AlertViewDelegate* delegate);
    // An action sheet with the content on top, shown in the host view and
    // sized to the content's bounds; the content covers the sheet, whose own
    // title and buttons stay hidden (a gap in the content shows black).
    static std::shared_ptr<ui::ActionSheet>
    showHostingSheet(const std::shared_ptr<ui::View>& content, ui::View* host, ui::ActionSheetDelegate* delegate,
                     std::optional<std::string> cancel, std::optional<std::string> destructive,
                     std::vector<std::string> others);

    // An action sheet of buttons alone (the others from index 0, then the
    // cancel button), shown in the host view.
    static std::shared_ptr<ui::ActionSheet> showButtonSheet(const std::string& title, ui::View& host,
                                                            ui::ActionSheetDelegate* delegate,
                                                            std::vector<std::string> others,
                                                            std::optional<std::string> cancel);

    // ---- The trade lock
    // While the trade lock is up no panel of the trade side stands over the
    // lock screen, so that nothing under the lock can be answered and the
    // lock screen takes the password: closeForLock takes away every one on
    // screen when the lock comes, and one shown while it is up goes the same
    // way on the next turn of the run loop, once its page has tagged it (the
    // lock screen's own stay). A panel with a cancel ("取消", "返回") is
    // answered with it, as the customer would (a submit held for the question
    // is dropped, a confirmation forgotten); a list is closed by its back
    // button (nothing chosen); a hosted keypad or picker, and any sheet, go
    // as their cancel without an answer. A notice or a choice of several has
    // nothing to cancel and may tell an outcome: it is set aside unanswered.
    // It comes back, as it was, only to whoever unlocks with the trade
    // password (showKeptAside); a lock that ends any other way (its "退出",
    // the tab bar popping it, the screen going) drops it unread
    // (dropKeptAside, forgetKeptAside).
    static void closeForLock();
    // Unlocked with the password: the panels the lock set aside come back,
    // in the order they were shown.
    static void showKeptAside();
    // The lock ended without the password: what it had still to take is
    // taken, and all it set aside goes unread.
    static void dropKeptAside();
    // Drops what was set aside unread (the lock ended with its window).
    static void forgetKeptAside();

    // ---- An outcome told
    // A submit's outcome ends its mark only once the customer has seen it
    // told. A Telling gathers the panels shown while it lives (the notices a
    // page makes of a submit's answer); end() then says what becomes of the
    // outcome, seen or unseen, each at most once:
    //  - shown with the trade open, or told there in place (no panel: the
    //    page shows it itself, as a wizard's next step): seen at once;
    //  - shown under the lock, or when the idle time has run out and the
    //    lock is about to come (the machine woke past it): the outcome waits
    //    with its notices. It is seen once one of them is on screen after
    //    the password unlocked the trade, or once it turns out that no lock
    //    came; unseen when every one of them went unread: dropped with the
    //    lock, or closed by it as its cancel. Told in place behind the lock,
    //    it is seen at that unlock, unseen when the lock ends any other way.
    //    waiting is told at once, before either: should the run end first,
    //    what waits is neither.
    class Telling {
    public:
        Telling();
        ~Telling();
        Telling(const Telling&) = delete;
        Telling& operator=(const Telling&) = delete;
        void end(std::function<void()> seen, std::function<void()> unseen, std::function<void()> waiting);

    private:
        friend class TradeAlerts;
        std::vector<std::weak_ptr<ui::ModalButtonPanel>> shown_;
        Telling* outer_;
    };

    // Told of every panel shown above (null clears).
    using Observer = std::function<void(const std::shared_ptr<ui::ModalButtonPanel>& panel)>;
    static void setObserver(Observer observer);

private:
    static void shown(const std::shared_ptr<ui::ModalButtonPanel>& panel);
    static void closeAsCancel(const std::shared_ptr<ui::ModalButtonPanel>& panel);
    // As closeAsCancel; true when the panel was set aside.
    static bool setAsideOrCancel(const std::shared_ptr<ui::ModalButtonPanel>& panel);
};
