/*
 * Does all its work in the constructor, through setters of the base class, so a new field comes
 * out fully styled; its frame is left to the code that places it.
 */
#include "market/kpSearchTextField.h"


kpSearchTextField::kpSearchTextField() {
    setKeyboardType(ui::KeyboardType::ASCIICapable);
    setAutocorrectionType(ui::TextAutocorrectionType::No);
    setReturnKeyType(ui::ReturnKeyType::Search);
    setBorderStyle(ui::TextBorderStyle::RoundedRect);
    setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
    // A small inset on the left, always shown.
    setLeftView(ui::View::create<ui::View>(gfx::Rect{0, 0, 8, 8}));
    setLeftViewMode(ui::TextFieldViewMode::Always);
    setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    layer().setCornerRadius(14);
}
