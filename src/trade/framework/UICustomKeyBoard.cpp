/*
 * Builds a keypad from a layout number and turns its key presses into edits of a bound text field.
 * setBoardType picks the grid and pictures through setRow, appends the keys, and update then
 * places them by their index, so the order of the add calls is the layout. A touch reaches
 * onKeyPressed, which tells confirm and delete from input keys by tag, edits the field and then
 * informs the delegate. The field is held weakly and the delegate as a bare pointer, so neither is
 * kept alive by the keypad.
 */
#include "trade/framework/UICustomKeyBoard.h"

#include <random>

#include "foundation/Text.h"
#include "gfx/Image.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

// "1" to "9" in an order where no digit keeps its home position (each pass
// swaps position i with one before it).
std::vector<std::string> shuffledDigits() {
    std::vector<std::string> digits{"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    static std::mt19937 random{std::random_device{}()};
    for (std::size_t i = 8; i >= 1; --i) {
        // j is below i, so the digit at i has to move; at i = 1 only j = 0 is left. The loop stops
        // there because i = 0 would make this a division by zero.
        const std::size_t j = std::size_t(random()) % i;
        std::swap(digits[i], digits[j]);
    }
    return digits;
}

} // namespace

UICustomKeyBoard::UICustomKeyBoard(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundPattern(gfx::Image::named("keybg.png"));
}

UICustomKeyBoard::~UICustomKeyBoard() {
    // The buttons are shared and may outlive the keypad, while their handlers capture this, so
    // they are detached first.
    for (auto& key : keys_)
        key->removeTarget(this);
}

// Only stores the grid and loads pictures; the keys change when update runs next. None of the
// layouts in setBoardType has 4 columns, so they all use the large set.
void UICustomKeyBoard::setRow(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    const bool small = cols == 4;
    imgKeyBG_ = gfx::Image::named(small ? "KeyPad_Small_NumBG.png" : "KeyPad_NumBG.png");
    imgKeyCancel_ = gfx::Image::named(small ? "KeyPad_Small_Delete.png" : "KeyPad_Delete.png");
    imgKeyClickBG_ = gfx::Image::named(small ? "KeyPad_Small_NumClickedBG.png" : "KeyPad_NumClickedBG.png");
}

// Keys are appended to those already present, so a keypad should get one layout only: a second one
// would land behind the first and mostly outside the grid. Each layout's key count fills its grid
// exactly, for example 10 digits, delete and confirm for 4 x 3.
void UICustomKeyBoard::setBoardType(int type) {
    switch (type) {
    case 0:
        setRow(4, 3);
        addInputKeys({"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"});
        addDelKeyByName("");
        addConfirmKeyByName("确认");
        break;
    case 1:
        setRow(5, 3);
        addInputKeys({"1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "0", "00", "000"});
        addDelKeyByName("");
        addConfirmKeyByName("确认");
        break;
    case 2:
        setRow(5, 5);
        addInputKeys({"1",   "2",   "3",   "4",   "5",   "6",   "7",   "8",   "9",   "0",   "00",
                      "000", "002", "100", "200", "201", "300", "500", "510", "600", "601", "900"});
        addDelKeyByName("");
        // A blank filler: 22 input keys and delete take indexes 0 to 22, this one takes 23, and
        // confirm falls on 24, the bottom right corner. onKeyPressed ignores its empty title.
        addInputKey("");
        addConfirmKeyByName("确认");
        break;
    case 3:
        setRow(4, 3);
        addInputKeys(shuffledDigits());
        addConfirmKeyByName("确认");
        // The 0 stays out of the shuffle; at index 10 it is in the middle of the bottom row.
        addInputKey("0");
        addDelKeyByName("");
        break;
    case 4:
        setRow(6, 3);
        addInputKeys({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F"});
        addConfirmKeyByName("确认");
        addDelKeyByName("");
        break;
    default:
        update();
        return;
    }
    type_ = type;
    update();
}

void UICustomKeyBoard::addKey(const std::string& title, int tag) {
    auto key = ui::Button::buttonWithType(ui::ButtonType::Custom);
    key->setTitle(title, ui::ControlState::Normal);
    key->setTag(tag);
    // The handler captures this without owning it; the destructor removes it again.
    key->addTarget(
        this, [this](ui::Control* sender) { if (auto* b = dynamic_cast<ui::Button*>(sender)) onKeyPressed(*b); },
        ui::ControlEvents::TouchDown);
    keys_.push_back(key);
    addSubview(key);
}

void UICustomKeyBoard::addInputKey(const std::string& title) {
    // Input tags count up from 0 and must stay below kConfirmTag (100), or an input key would act
    // as confirm. The largest layout reaches 22.
    addKey(title, inputKeys_++);
}

void UICustomKeyBoard::addInputKeys(const std::vector<std::string>& titles) {
    for (const auto& title : titles)
        addInputKey(title);
}

void UICustomKeyBoard::addDelKeyByName(const std::string& title) {
    addKey(title, kDeleteTag);
}

void UICustomKeyBoard::addConfirmKeyByName(const std::string& title) {
    addKey(title, kConfirmTag);
}

void UICustomKeyBoard::update() {
    // Before setRow has given a grid, 4 x 4 is assumed, which also keeps the divisions below from
    // meeting a zero.
    const int rows = rows_ && cols_ ? rows_ : 4;
    const int cols = rows_ && cols_ ? cols_ : 4;
    // Key sizes are cut to whole points: a width of 320 over 3 columns gives 106, and 2 points
    // stay free at the right edge.
    const double w = double(int(bounds().width() / cols));
    const double h = double(int(bounds().height() / rows));
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        auto& key = *keys_[i];
        if (int(i) >= rows * cols) {
            key.setHidden(true);
            continue;
        }
        key.setHidden(false);
        // With 3 columns, key 10 goes to column 1, row 3.
        key.setFrame({double(int(i) % cols) * w, double(int(i) / cols) * h, w, h});
        if (key.tag() == kDeleteTag) {
            key.setImage(imgKeyCancel_, ui::ControlState::Normal);
        } else {
            if (imgKeyBG_) key.setBackgroundImage(imgKeyBG_->stretchable(10, 10), ui::ControlState::Normal);
            if (imgKeyClickBG_)
                key.setBackgroundImage(imgKeyClickBG_->stretchable(10, 10), ui::ControlState::Highlighted);
        }
        key.titleLabel().setFont(gfx::Font::boldSystem(30));
        key.setTitleColor(gfx::Color::whiteColor(), ui::ControlState::Normal);
        key.setTitleColor(gfx::Color::gray(), ui::ControlState::Highlighted);
    }
}

void UICustomKeyBoard::setTextField(ui::TextField& field) {
    field.setText("");
    field_ = field.sharedFromThis();
}

ui::TextField* UICustomKeyBoard::field() const {
    // Null when no field was bound, when it is gone, or when it is not a text field.
    return dynamic_cast<ui::TextField*>(field_.lock().get());
}

ui::Button* UICustomKeyBoard::keyWithTitle(const std::string& title) const {
    // Returns the first match in the order of adding. Delete is skipped by its tag, so an empty
    // title finds the filler key of layout 2 instead.
    for (const auto& key : keys_)
        if (key->tag() != kDeleteTag && key->titleForState(ui::ControlState::Normal).value_or("") == title)
            return key.get();
    return nullptr;
}

void UICustomKeyBoard::onKeyPressed(ui::Button& key) {
    // Without a delegate a press does nothing at all, not even edit the field.
    if (!delegate_) return;
    UICustomKeyBoardDelegate& receiver = *delegate_;
    ui::TextField* bound = field();
    if (key.tag() == kConfirmTag) {
        receiver.onKeyPressed("OK");
        return;
    }
    if (key.tag() == kDeleteTag) {
        if (bound && !bound->text().empty()) {
            const std::string& t = bound->text();
            // Cuts one UTF-16 unit, not one byte, so a character of several bytes in UTF-8 is not
            // split in the middle of them. The delegate hears DEL even if there was nothing to
            // remove.
            const std::size_t units = foundation::text::utf16Length(t);
            bound->setText(foundation::text::substringUtf16(t, 0, units - 1));
        }
        receiver.onKeyPressed("DEL");
        return;
    }
    const std::string k = key.titleForState(ui::ControlState::Normal).value_or("");
    if (k.empty()) return;
    const std::string t = bound ? bound->text() : std::string();
    std::string next;
    if (t.empty()) {
        // A price cannot start with a bare point, so it becomes "0."; the delegate is still told
        // ".".
        next = (type_ == 1 && k == ".") ? "0." : k;
    } else {
        const std::size_t point = t.find('.');
        if (type_ == 1 && point != std::string::npos && point >= 1 && point <= 99) {
            if (k == ".") return;
            // The length from the point on, point included, may reach 4. On "12.34" a "5" gives 3
            // + 1 = 4 and is taken; "00" gives 5 and is refused whole. A refused key is not
            // reported either.
            if ((t.size() - point) + k.size() > 4) return;
        }
        next = t + k;
    }
    if (bound) bound->setText(next);
    receiver.onKeyPressed(k);
}
