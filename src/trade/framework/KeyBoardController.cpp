/*
 * Puts a new keypad over the view for each bound field and stands between it and the delegate, so
 * that "OK" stays here even when no popover is set.
 */
#include "trade/framework/KeyBoardController.h"

#include "ui/PopoverController.h"
#include "ui/TextField.h"

void KeyBoardController::loadView() {
    setView(ui::View::create<ui::View>(gfx::Rect{0, 0, kWidth, kHeight}));
}

void KeyBoardController::setRect(const gfx::Rect& rect) {
    view()->setFrame(rect);
}

void KeyBoardController::setTextField(ui::TextField& field, UICustomKeyBoardDelegate* delegate, int boardType) {
    ui::View* root = view();
    const gfx::Rect frame = root->frame();
    // Keys of the keypad being replaced must stop reaching this controller, or two keypads would
    // report to the same delegate.
    if (keyBoard_) keyBoard_->setCallBackDelegate(nullptr);
    keyBoard_ = std::make_shared<UICustomKeyBoard>(frame);
    keyBoard_->setCallBackDelegate(this);
    keyBoard_->setBoardType(boardType);
    keyBoard_->setTextField(field);
    field.resignFirstResponder();
    keyDelegate_ = delegate;
    root->addSubview(keyBoard_);
}

void KeyBoardController::onKeyPressed(const std::string& key) {
    if (key == "OK") {
        if (popover_) popover_->dismissPopoverAnimated(true);
        return;
    }
    if (keyDelegate_) keyDelegate_->onKeyPressed(key);
}
