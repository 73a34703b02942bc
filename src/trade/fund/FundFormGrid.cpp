/*
 * Builds the controls of a fund form, places them in a two-column grid and judges what is typed
 * into its fields. Each maker adds its control to the form and also returns a shared pointer, so
 * the caller can keep it for layout and later updates. The typing rules hold no state: they look
 * at the text and the replacement, and leave any writing to the caller.
 */
#include "trade/fund/FundFormGrid.h"

#include "trade/framework/SMTradeBaseView.h"
#include "gfx/Image.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace fundform {

std::vector<std::shared_ptr<ui::Label>> makeCaptions(SMTradeBaseView& form, const std::vector<std::string>& texts) {
    std::vector<std::shared_ptr<ui::Label>> captions;
    for (const auto& text : texts) {
        auto label = ui::View::create<ui::Label>();
        label->setText(text);
        label->setFont(gfx::Font::boldSystem(15));
        label->setTextColor(gfx::Color::whiteColor());
        label->setBackgroundColor(gfx::Color::clear());
        form.addSubview(label);
        captions.push_back(std::move(label));
    }
    return captions;
}

std::shared_ptr<ui::Label> makeValueLabel(SMTradeBaseView& form, int size, bool shrink) {
    auto label = ui::View::create<ui::Label>();
    form.setFontSize(size, *label);
    label->setAdjustsFontSizeToFitWidth(shrink);
    form.addSubview(label);
    return label;
}

std::shared_ptr<ui::TextField> makeField(SMTradeBaseView& form, const std::string& placeholder) {
    auto field = ui::View::create<ui::TextField>();
    form.setTextField(*field, placeholder);
    field->setReturnKeyType(ui::ReturnKeyType::Done);
    form.addSubview(field);
    return field;
}

std::shared_ptr<ui::Button> makeButton(SMTradeBaseView& form, const char* image, const std::string& title) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setBackgroundImage(gfx::Image::named(image), ui::ControlState::Normal);
    form.setButtonTitle(*button, title, gfx::Color::whiteColor());
    form.addSubview(button);
    return button;
}

std::shared_ptr<ui::Button> makeChoiceButton(SMTradeBaseView& form) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setBackgroundImage(gfx::Image::named("checkbox.png"), ui::ControlState::Normal);
    form.addSubview(button);
    return button;
}

// With width 320 and three captions, half is 160. Value 0 runs from x 80 to 150 and value 1 from
// 240 to 310, both at y 2. Caption 2 stands alone at y 28, so its value's right edge moves from
// 150 to 200 and it is 120 wide. The answer is 26 * 2 = 52; no captions give 0.
double layout(const std::vector<std::shared_ptr<ui::Label>>& captions, const std::vector<ui::View*>& values,
              double width) {
    const double half = width / 2;
    for (std::size_t i = 0; i < captions.size(); ++i) {
        const bool left = i % 2 == 0;
        const double x = left ? 10 : half + 10;
        const double y = kRowHeight * double(i / 2) + 2;
        captions[i]->setFrame({x, y, 70, 22});
        // `values` may be shorter than `captions` or hold nulls; such a caption is placed without
        // a value.
        if (i >= values.size() || !values[i]) continue;
        double right = left ? half - 10 : width - 10;
        if (left && i + 1 == captions.size()) right += 50;
        // The floor of 0 keeps a value's width from turning negative while the form is still
        // narrow or has no size.
        values[i]->setFrame({x + 70, y, std::max(0.0, right - x - 70), 22});
    }
    return kRowHeight * double((captions.size() + 1) / 2);
}

AmountEdit judgeAmount(const std::string& text, const std::string& replacement) {
    // A deletion arrives as an empty replacement and the Done key as a line feed, so both pass
    // before the last character is judged.
    if (replacement.empty() || replacement.back() == '\n') return AmountEdit::Accept;
    const char c = replacement.back();
    const bool digit = c >= '0' && c <= '9';
    if (!digit && c != '.') return AmountEdit::Refuse;
    if (c == '.' && text.empty()) return AmountEdit::WriteZeroPoint;
    const auto point = text.find('.');
    const bool holdsPoint = point != std::string::npos && point >= 1 && point <= 99;
    if (!holdsPoint) return AmountEdit::Accept;
    if (c == '.') return AmountEdit::Refuse;
    // Counts the decimals already there, before the new digit goes in: "12.34" has 5 - 2 - 1 = 2
    // and takes another, "12.345" has 3 and refuses.
    return text.size() - point - 1 < 3 ? AmountEdit::Accept : AmountEdit::Refuse;
}

bool acceptsCodeCharacter(const std::string& replacement) {
    if (replacement.empty() || replacement.back() == '\n') return true;
    const char c = replacement.back();
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string raiseLastLetter(std::string code) {
    // Only a to z is shifted, so digits, capitals and an empty code come back unchanged.
    if (!code.empty() && code.back() >= 'a' && code.back() <= 'z') code.back() = char(code.back() - 'a' + 'A');
    return code;
}

} // namespace fundform
