/*
 * Shows an SMS draft as a full-window modal sheet with a cancel and a send button, and reports how
 * it ended. install() must run first: it gives device::SmsComposer one callback that builds and
 * shows a sheet for a draft and one that takes it down. A button's index goes to tapButton, and
 * notifyClicked turns an index into an SmsResult for SmsComposer::finishPending. The callbacks and
 * shown() find the sheet through one weak pointer kept in current(). The recipients and body are
 * displayed in labels, so they are not edited here.
 */
#include "ui/MessageComposeSheet.h"

#include <algorithm>

#include "device/SmsComposer.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace ui {

namespace {

constexpr double kBarHeight = 44;
constexpr double kRowHeight = 44;
const gfx::Color kSendBlue = gfx::Color::rgb255(38, 120, 226);

// The latest sheet, held weakly so this slot never prolongs its life; once the sheet is gone,
// lock() gives null.
std::weak_ptr<MessageComposeSheet>& current() {
    static std::weak_ptr<MessageComposeSheet> sheet;
    return sheet;
}

// The separator depends on the text so far, not on the position: {"a", "b"} gives "a, b", while
// {"", "a"} gives just "a".
std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) {
        if (!out.empty()) out += ", ";
        out += p;
    }
    return out;
}

std::shared_ptr<Label> label(const gfx::Font& font, gfx::Color color) {
    auto l = View::create<Label>();
    l->setFont(font);
    l->setTextColor(color);
    l->setBackgroundColor(std::nullopt);
    return l;
}

std::shared_ptr<Button> barButton(const std::string& title, bool primary) {
    auto b = View::create<Button>();
    b->setTitle(title, ControlState::Normal);
    b->titleLabel().setFont(gfx::Font::boldSystem(15));
    b->setTitleColor(primary ? gfx::Color::whiteColor() : gfx::Color::rgb255(40, 46, 56),
                     ControlState::Normal);
    b->setBackgroundColor(primary ? kSendBlue : gfx::Color::white(0.97));
    b->layer().setCornerRadius(6);
    b->layer().setBorderWidth(1);
    b->layer().setBorderColor(primary ? gfx::Color::rgb255(24, 84, 170) : gfx::Color::white(0.62));
    return b;
}

} // namespace

MessageComposeSheet::MessageComposeSheet(std::vector<std::string> recipients, std::string body)
    : recipients_(std::move(recipients)), body_(std::move(body)) {
    setBackgroundColor(gfx::Color::white(0.94));
    bar_ = View::create<View>();
    bar_->setBackgroundColor(gfx::Color::rgb255(214, 219, 226));
    addSubview(bar_);
    titleLabel_ = label(gfx::Font::boldSystem(18), gfx::Color::rgb255(40, 46, 56));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setText(title());
    bar_->addSubview(titleLabel_);
    // The order must agree with kCancelIndex and kSendIndex, because layoutSubviews and
    // notifyClicked pick the buttons by those constants.
    buttons_ = {barButton("取消", false), barButton("发送", true)};
    cancelIndex_ = kCancelIndex;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const int index = int(i);
        // The handler captures a raw this, registered under this as its target so that the
        // destructor can remove it.
        buttons_[i]->addTarget(this, [this, index](Control*) { tapButton(index); }, ControlEvents::TouchUpInside);
        bar_->addSubview(buttons_[i]);
    }
    toLabel_ = label(gfx::Font::system(16), gfx::Color::white(0.5));
    toLabel_->setText("收件人:");
    addSubview(toLabel_);
    recipientLabel_ = label(gfx::Font::system(16), gfx::Color::black());
    recipientLabel_->setText(joined(recipients_));
    addSubview(recipientLabel_);
    line_ = View::create<View>();
    line_->setBackgroundColor(gfx::Color::white(0.78));
    addSubview(line_);
    bubble_ = View::create<View>();
    bubble_->setBackgroundColor(gfx::Color::whiteColor());
    bubble_->layer().setCornerRadius(12);
    bubble_->layer().setBorderWidth(1);
    bubble_->layer().setBorderColor(gfx::Color::white(0.7));
    addSubview(bubble_);
    bodyLabel_ = label(gfx::Font::system(16), gfx::Color::black());
    bodyLabel_->setNumberOfLines(0);
    bodyLabel_->setLineBreakMode(LineBreakMode::CharacterWrap);
    bodyLabel_->setText(body_);
    bubble_->addSubview(bodyLabel_);
}

// A button held elsewhere could outlive the sheet, and its handler would then call through a
// dangling pointer.
MessageComposeSheet::~MessageComposeSheet() {
    for (auto& b : buttons_)
        b->removeTarget(this);
}

void MessageComposeSheet::install() {
    device::SmsComposer::setPresenter(
        {[](const device::SmsDraft& draft) {
             Window* window = Application::sharedApplication().keyWindow();
             if (!window) return;
             auto sheet = View::create<MessageComposeSheet>(draft.recipients, draft.body);
             current() = sheet;
             window->showModal(sheet);
         },
         [] {
             // The local strong reference keeps the sheet alive through the dismissal. The slot is
             // cleared first, so shown() already gives null meanwhile.
             auto sheet = current().lock();
             current().reset();
             // -1 stands for no button, as a draft ended from outside has no tap behind it.
             if (sheet && sheet->isModalShown()) sheet->dismissWithClickedButtonIndex(-1, false);
         }});
}

MessageComposeSheet* MessageComposeSheet::shown() {
    auto sheet = current().lock();
    return sheet && sheet->isModalShown() ? sheet.get() : nullptr;
}

// The sheet takes the window's whole bounds, so layoutSubviews itself leaves room for the status
// bar.
void MessageComposeSheet::modalWillShow(Window& window) {
    setFrame(window.bounds());
    layoutIfNeeded();
}

void MessageComposeSheet::layoutSubviews() {
    const gfx::Rect b = bounds();
    const double top = Application::sharedApplication().isStatusBarHidden() ? 0 : Screen::kStatusBarHeight;
    bar_->setFrame({0, top, b.width(), kBarHeight});
    titleLabel_->setFrame({80, 0, b.width() - 160, kBarHeight});
    buttons_[kCancelIndex]->setFrame({8, 7, 60, 30});
    buttons_[kSendIndex]->setFrame({b.width() - 68, 7, 60, 30});
    const double row = top + kBarHeight;
    toLabel_->setFrame({10, row, 64, kRowHeight});
    recipientLabel_->setFrame({74, row, b.width() - 84, kRowHeight});
    line_->setFrame({0, row + kRowHeight - 1, b.width(), 1});
    const double width = b.width() - 40;
    const gfx::Size text = bodyLabel_->sizeThatFits({width - 24, 0});
    // At least 20 of text plus 10 of padding above and below, so a text 15 high gives 40. The cap
    // keeps 20 free below the bubble: with b 480 high and top 0, row is 44, the cap is 352, and
    // the bubble runs from 108 to 460.
    const double height = std::min(std::max(text.height, 20.0) + 20, b.height() - row - kRowHeight - 40);
    bubble_->setFrame({20, row + kRowHeight + 20, width, height});
    bodyLabel_->setFrame({12, 10, width - 24, height - 20});
}

void MessageComposeSheet::notifyClicked(int buttonIndex) {
    // Keep this sheet alive: ending the draft takes it off the screen.
    auto self = sharedFromThis();
    device::SmsResult result = device::SmsResult::Cancelled;
    if (buttonIndex == kSendIndex) {
        // Only the first recipient is checked for being empty; later ones don't affect the result.
        // Any index other than kSendIndex leaves it Cancelled.
        const bool deliverable = !recipients_.empty() && !recipients_.front().empty() && !body_.empty();
        result = deliverable ? device::SmsResult::Sent : device::SmsResult::Failed;
    }
    device::SmsComposer::finishPending(result);
}

} // namespace ui
