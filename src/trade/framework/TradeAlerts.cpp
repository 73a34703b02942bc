#include "trade/framework/TradeAlerts.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "foundation/RunLoop.h"
#include "gfx/Text.h"
#include "shell/QuorvelAppDelegate.h"
#include "trade/framework/LockScreenView.h"
#include "trade/framework/MenuListView.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace {

TradeAlerts::Observer& observer() {
    static TradeAlerts::Observer o;
    return o;
}

// The panels shown, while they may still be on screen.
std::vector<std::weak_ptr<ui::ModalButtonPanel>>& openPanels() {
    static std::vector<std::weak_ptr<ui::ModalButtonPanel>> panels;
    return panels;
}

// The panels the lock took away unanswered, until it is over.
std::vector<std::shared_ptr<ui::ModalButtonPanel>>& keptAside() {
    static std::vector<std::shared_ptr<ui::ModalButtonPanel>> panels;
    return panels;
}

// An outcome whose notices wait with the lock (see TradeAlerts::Telling).
struct Told {
    std::function<void()> seen;
    std::function<void()> unseen;
    // Its notices not yet gone unread.
    std::vector<std::weak_ptr<ui::ModalButtonPanel>> panels;
    // Told without a notice: its page shows it in place (a wizard's next
    // step), where nobody sees it until the password opens the trade again.
    bool inPlace = false;
    bool holds(const ui::ModalButtonPanel& panel) const {
        return std::any_of(panels.begin(), panels.end(),
                           [&](const auto& weak) { return weak.lock().get() == &panel; });
    }
    bool onScreen() const {
        return std::any_of(panels.begin(), panels.end(), [](const auto& weak) {
            auto held = weak.lock();
            return held && held->isVisible();
        });
    }
};

std::vector<std::shared_ptr<Told>>& waitingTold() {
    static std::vector<std::shared_ptr<Told>> told;
    return told;
}

TradeAlerts::Telling*& innermostTelling() {
    static TradeAlerts::Telling* telling = nullptr;
    return telling;
}

// Takes out the waiting outcomes that pick() chooses (it may change them).
std::vector<std::shared_ptr<Told>> takeTold(const std::function<bool(Told&)>& pick) {
    std::vector<std::shared_ptr<Told>> taken;
    auto& waiting = waitingTold();
    for (auto it = waiting.begin(); it != waiting.end();) {
        if (pick(**it)) {
            taken.push_back(*it);
            it = waiting.erase(it);
        } else {
            ++it;
        }
    }
    return taken;
}

// The panel is on screen with the trade open: the outcomes it tells are
// seen.
void seenOn(const ui::ModalButtonPanel& panel) {
    for (const auto& told : takeTold([&](Told& t) { return t.holds(panel); })) told->seen();
}

// The panel went unread: an outcome none of whose notices is left is
// unseen.
void goneUnread(const ui::ModalButtonPanel& panel) {
    for (const auto& told : takeTold([&](Told& t) {
             if (t.inPlace) return false;
             std::erase_if(t.panels, [&](const auto& weak) {
                 auto held = weak.lock();
                 return !held || held.get() == &panel;
             });
             return t.panels.empty();
         }))
        told->unseen();
}

// The idle time has run out: the lock comes at the timer's next look.
bool lockComing() {
    const QuorvelAppDelegate* delegate = AppDelegate();
    return delegate && delegate->isIdleTimeOver();
}

// An outcome told as the lock was about to come: once the lock had its
// look, either it came (and decides), or the notice stood on screen with
// the trade open.
void lookAgain(const std::weak_ptr<Told>& weak) {
    foundation::RunLoop::main().schedule(QuorvelAppDelegate::kLockCheckSeconds, [weak] {
        auto told = weak.lock();
        if (!told || LockScreenView::lockScreanStatus()) return;
        if (lockComing()) {
            lookAgain(weak);
            return;
        }
        for (const auto& taken : takeTold([&](Told& t) { return &t == told.get(); })) taken->seen();
    });
}

// The lock screen's own alerts stand over it.
bool isLockScreens(const ui::ModalButtonPanel& panel) {
    const auto* alert = dynamic_cast<const ui::AlertView*>(&panel);
    return alert && dynamic_cast<const LockScreenView*>(alert->delegate()) != nullptr;
}

// A line too long for the box (a bank account with its main mark "（主）")
// would wrap and leave its end alone on a line of its own: the message
// shrinks, half a point at a time down to 12 points, until every line fits.
// The size is chosen once, from the message's first lines: a line of more
// than kLineBytes is wider than the box at any size (it wraps at 12 points),
// and lines past the first kLines wrap at the size they chose. The message
// is then laid out and drawn as far as it shows (see ui::AlertView).
void keepLinesWhole(ui::AlertView& alert) {
    constexpr double kSmallest = 12;
    constexpr std::size_t kLines = 64;
    constexpr std::size_t kLineBytes = 512;
    ui::Label& label = alert.messageLabel();
    alert.setFrame({0, 0, ui::AlertView::kWidth, alert.sizeThatFits({}).height});
    alert.layoutIfNeeded();
    const double width = label.bounds().width();
    const std::string_view text = label.text();
    std::vector<std::string_view> lines;
    bool tooLong = false;
    for (std::size_t at = 0; at <= text.size() && lines.size() < kLines && !tooLong;) {
        const std::size_t feed = std::min(text.find('\n', at), text.size());
        tooLong = feed - at > kLineBytes;
        lines.push_back(text.substr(at, feed - at));
        at = feed + 1;
    }
    auto fits = [&](const gfx::Font& font) {
        return !tooLong && std::all_of(lines.begin(), lines.end(), [&](std::string_view line) {
            return gfx::measureText(line, font).width <= width;
        });
    };
    gfx::Font font = label.font();
    while (!fits(font) && font.size() - 0.5 >= kSmallest) font = font.withSize(font.size() - 0.5);
    label.setFont(font);
}

// An alert whose message lists order lines: they stand left-aligned, 30
// points in, inside the box.
std::shared_ptr<ui::AlertView> listing(const std::string& title, const std::string& message,
                                       ui::AlertViewDelegate* delegate, std::vector<std::string> buttons) {
    auto alert = ui::View::create<ui::AlertView>(title, message, delegate, std::nullopt, std::move(buttons));
    alert->setTag(0);
    alert->messageLabel().setTextAlignment(ui::TextAlignment::Left);
    alert->setMessageIndent(30);
    return alert;
}

} // namespace

void TradeAlerts::setObserver(Observer o) {
    observer() = std::move(o);
}

void TradeAlerts::shown(const std::shared_ptr<ui::ModalButtonPanel>& panel) {
    auto& open = openPanels();
    std::erase_if(open, [](const auto& weak) {
        auto held = weak.lock();
        return !held || !held->isVisible();
    });
    open.push_back(panel);
    for (Telling* telling = innermostTelling(); telling; telling = telling->outer_) telling->shown_.push_back(panel);
    if (observer()) observer()(panel);
    if (!LockScreenView::lockScreanStatus()) {
        if (panel->isVisible() && !lockComing()) seenOn(*panel);
        return;
    }
    if (!panel->isVisible() || isLockScreens(*panel)) return;
    // Shown under the lock (a late reply's): it goes on the next turn, once
    // its page has tagged it, so that the page hears its cancel as its own.
    foundation::RunLoop::main().post([weak = std::weak_ptr<ui::ModalButtonPanel>(panel)] {
        auto held = weak.lock();
        if (held && held->isVisible() && LockScreenView::lockScreanStatus()) closeAsCancel(held);
    });
}

// ---- The trade lock ------------------------------------------------------------------

void TradeAlerts::closeAsCancel(const std::shared_ptr<ui::ModalButtonPanel>& panel) {
    // Closed by the lock, nobody read it.
    if (!setAsideOrCancel(panel)) goneUnread(*panel);
}

bool TradeAlerts::setAsideOrCancel(const std::shared_ptr<ui::ModalButtonPanel>& panel) {
    // A list: closed by its back button; its page closes the sheet.
    for (const auto& sub : panel->subviews()) {
        if (auto* list = dynamic_cast<MenuListView*>(sub.get())) {
            list->closeView();
            break;
        }
    }
    if (!panel->isVisible()) return false;
    auto* alert = dynamic_cast<ui::AlertView*>(panel.get());
    if (!alert) {
        // A sheet (a keypad, a picker, a choice of actions): its cancel,
        // as the page's own cancelActionSheet closes it, unanswered.
        const int cancel = panel->cancelButtonIndex();
        panel->dismissWithClickedButtonIndex(cancel >= 0 ? cancel : 1, false);
        return false;
    }
    const std::vector<std::string> buttons = alert->buttonTitles();
    for (int i = 0; i < int(buttons.size()); ++i) {
        if (buttons[std::size_t(i)] == kCancelButton || buttons[std::size_t(i)] == kBackButton) {
            alert->tapButton(i);
            return false;
        }
    }
    if (buttons.size() == 1 && buttons.front().empty()) {
        // Content hosted over the alert's one blank button (a picker):
        // closed as the page's dismissSheetView does.
        alert->dismissWithClickedButtonIndex(1, false);
        return false;
    }
    // Nothing to cancel: kept, unanswered, until the lock is over.
    alert->dismissWithClickedButtonIndex(-1, false);
    keptAside().push_back(panel);
    return true;
}

void TradeAlerts::closeForLock() {
    // A page that hears its cancel may show something more: the next pass
    // takes that too.
    constexpr int kPasses = 8;
    for (int pass = 0; pass < kPasses; ++pass) {
        std::vector<std::shared_ptr<ui::ModalButtonPanel>> up;
        for (const auto& weak : openPanels())
            if (auto panel = weak.lock(); panel && panel->isVisible() && !isLockScreens(*panel)) up.push_back(panel);
        if (up.empty()) return;
        for (auto it = up.rbegin(); it != up.rend(); ++it)
            if ((*it)->isVisible()) closeAsCancel(*it);
    }
}

void TradeAlerts::showKeptAside() {
    for (const auto& panel : std::exchange(keptAside(), {})) {
        auto* alert = dynamic_cast<ui::AlertView*>(panel.get());
        if (alert && alert->show())
            shown(panel); // on screen with the trade open: seen
        else
            goneUnread(*panel);
    }
    // One the lock had not yet taken stands on screen too, and so does what
    // a page showed in place.
    for (const auto& told : takeTold([](Told& t) { return t.onScreen() || t.inPlace; }))
        told->seen();
}

void TradeAlerts::dropKeptAside() {
    closeForLock();
    forgetKeptAside();
}

void TradeAlerts::forgetKeptAside() {
    for (const auto& panel : std::exchange(keptAside(), {})) goneUnread(*panel);
    // What a page showed in place goes unseen with the trade behind the lock.
    for (const auto& told : takeTold([](Told& t) { return t.inPlace; }))
        told->unseen();
}

// ---- An outcome told ------------------------------------------------------------------

TradeAlerts::Telling::Telling() : outer_(innermostTelling()) {
    innermostTelling() = this;
}

TradeAlerts::Telling::~Telling() {
    innermostTelling() = outer_;
}

void TradeAlerts::Telling::end(std::function<void()> seen, std::function<void()> unseen,
                               std::function<void()> waiting) {
    const bool locked = LockScreenView::lockScreanStatus();
    const bool coming = !locked && lockComing();
    if (!locked && !coming) {
        // On screen with the trade open (or shown in place there).
        shown_.clear();
        seen();
        return;
    }
    auto told = std::make_shared<Told>();
    if (shown_.empty()) {
        // Nothing shown: its page tells it in place, behind the lock.
        told->inPlace = true;
    } else {
        for (const auto& weak : std::exchange(shown_, {}))
            if (auto panel = weak.lock(); panel && panel->isVisible() && !isLockScreens(*panel))
                told->panels.push_back(weak);
        if (told->panels.empty()) {
            // Gone already, under the lock: nobody read it.
            unseen();
            return;
        }
    }
    told->seen = std::move(seen);
    told->unseen = std::move(unseen);
    if (waiting) waiting();
    waitingTold().push_back(told);
    if (coming) lookAgain(told);
}

std::shared_ptr<ui::AlertView> TradeAlerts::showAlert(const std::string& title, const std::string& message,
                                                      ui::AlertViewDelegate* delegate,
                                                      std::vector<std::string> buttons) {
    if (buttons.empty()) buttons.push_back(kCloseButton);
    auto alert = ui::View::create<ui::AlertView>(title, message, delegate, std::nullopt, std::move(buttons));
    alert->setTag(0);
    alert->show();
    shown(alert);
    return alert;
}

std::shared_ptr<ui::AlertView> TradeAlerts::showListing(const std::string& title, const std::string& message,
                                                        ui::AlertViewDelegate* delegate,
                                                        std::vector<std::string> buttons) {
    auto alert = listing(title, message, delegate, std::move(buttons));
    alert->show();
    shown(alert);
    return alert;
}

std::shared_ptr<ui::AlertView> TradeAlerts::showConfirm(const std::string& title, const std::string& message,
                                                        ui::AlertViewDelegate* delegate, const std::string& confirm,
                                                        gfx::Color confirmColor) {
    auto alert = listing(title, message, delegate, {confirm, kCancelButton});
    keepLinesWhole(*alert);
    alert->show();
    if (ui::Button* button = alert->buttonAtIndex(0)) {
        button->setBackgroundColor(confirmColor);
        button->layer().setCornerRadius(5);
        button->layer().setBorderWidth(1);
        button->layer().setBorderColor(confirmColor);
    }
    shown(alert);
    return alert;
}

std::shared_ptr<ui::AlertView> TradeAlerts::showHostingAlert(const std::string& title,
                                                             const std::shared_ptr<ui::View>& content,
                                                             ui::AlertViewDelegate* delegate) {
    auto alert =
        ui::View::create<ui::AlertView>(title, "", delegate, std::nullopt, std::vector<std::string>{std::string()});
    alert->setTag(0);
    if (content) alert->addSubview(content);
    alert->show();
    alert->setBounds(content ? content->bounds() : gfx::Rect{});
    shown(alert);
    return alert;
}

std::shared_ptr<ui::ActionSheet> TradeAlerts::showButtonSheet(const std::string& title, ui::View& host,
                                                              ui::ActionSheetDelegate* delegate,
                                                              std::vector<std::string> others,
                                                              std::optional<std::string> cancel) {
    auto sheet = ui::View::create<ui::ActionSheet>(title, delegate, std::move(cancel), std::nullopt, std::move(others));
    sheet->showInView(host);
    shown(sheet);
    return sheet;
}

std::shared_ptr<ui::ActionSheet> TradeAlerts::showHostingSheet(const std::shared_ptr<ui::View>& content,
                                                               ui::View* host, ui::ActionSheetDelegate* delegate,
                                                               std::optional<std::string> cancel,
                                                               std::optional<std::string> destructive,
                                                               std::vector<std::string> others) {
    auto sheet = ui::View::create<ui::ActionSheet>(kSheetTitle, delegate, std::move(cancel), std::move(destructive),
                                                   std::move(others));
    // The sheet is only the frame under its content: its own title and
    // buttons are never seen nor pressed, and where the content leaves a gap
    // (a picker's wheel below its title bar) the sheet shows black, not the
    // page beneath.
    sheet->titleLabel().setHidden(true);
    for (int i = 0; i < sheet->numberOfButtons(); ++i)
        if (ui::Button* button = sheet->buttonAtIndex(i)) button->setHidden(true);
    const gfx::Rect covered = content ? content->bounds() : gfx::Rect{};
    auto cover = ui::View::create(gfx::Rect{0, 0, covered.width(), covered.height()});
    cover->setBackgroundColor(gfx::Color::black());
    cover->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    sheet->addSubview(cover);
    if (content) sheet->addSubview(content);
    if (host) sheet->showInView(*host);
    sheet->setBounds(content ? content->bounds() : gfx::Rect{});
    shown(sheet);
    return sheet;
}
