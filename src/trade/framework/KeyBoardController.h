#pragma once

#include <memory>

#include "trade/framework/UICustomKeyBoard.h"
#include "ui/ViewController.h"

namespace ui {
class PopoverController;
class TextField;
} // namespace ui

// Hosts an on-screen keypad for one text field, for showing in a popover:
// the confirm key closes the popover, every other key goes on to the
// delegate (the keypad has already edited the field).
class KeyBoardController : public ui::ViewController, public UICustomKeyBoardDelegate {
public:
    static constexpr double kWidth = 320;
    static constexpr double kHeight = 210;

    void loadView() override;
    void setRect(const gfx::Rect& rect);
    // Builds a keypad of the board type over the view, bound to the field
    // (which ends editing and is emptied), with this controller as its
    // receiver; the delegate (may be null) gets the keys but "OK".
    void setTextField(ui::TextField& field, UICustomKeyBoardDelegate* delegate, int boardType);
    void setTextField(ui::TextField& field, int boardType) { setTextField(field, nullptr, boardType); }

    void onKeyPressed(const std::string& key) override;

    ui::PopoverController* popDelgate() const { return popover_; }
    void setPopDelgate(ui::PopoverController* popover) { popover_ = popover; }
    bool bHadCallBackDelgate() const { return keyDelegate_ != nullptr; }
    // The keypad added last, or null.
    UICustomKeyBoard* keyBoard() const { return keyBoard_.get(); }

private:
    ui::PopoverController* popover_ = nullptr;
    UICustomKeyBoardDelegate* keyDelegate_ = nullptr;
    std::shared_ptr<UICustomKeyBoard> keyBoard_;
};
