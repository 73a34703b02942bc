/*
 * Places a text field and a cancel button side by side and vets edits of the field. As the field's
 * delegate it builds the text an edit would leave and lets the edit through only if isAllowedText
 * accepts that text.
 */
#include "market/kpSearchBar.h"

#include "foundation/Text.h"
#include "gfx/Image.h"
#include "shell/DrawingFunctions.h"
#include "ui/Label.h"

kpSearchBar::kpSearchBar(const gfx::Rect& frame) : ui::View(frame) {
    textField_ = ui::View::create<kpSearchTextField>();
    textField_->layer().setCornerRadius(19);
    textField_->setPlaceholder("请输入股票代码或拼音");
    textField_->setDelegate(this);
    addSubview(textField_);

    cancelButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    cancelButton_->setTitle(std::string("取消"), ui::ControlState::Normal);
    if (auto font = FontForType(1)) cancelButton_->titleLabel().setFont(*font);
    auto image = gfx::Image::named("1_cancel.png");
    if (image) cancelButton_->setBackgroundImage(image->stretchable(8, 0), ui::ControlState::Normal);
    cancelButton_->setFrame({0, 0, kCancelWidth, image ? image->size().height : 33});
    addSubview(cancelButton_);
}

// The field can outlive the bar through another owner and would then still point to it as
// delegate.
kpSearchBar::~kpSearchBar() {
    if (textField_) textField_->setDelegate(nullptr);
}

void kpSearchBar::clearInput() {
    textField_->setText("");
}

void kpSearchBar::layoutSubviews() {
    const double w = bounds().width();
    // The field ends at w - 65; the button starts at w - 60 and is 50 wide, leaving 10 at the
    // right edge.
    textField_->setFrame({5, 5, w - 70, 33});
    const gfx::Rect c = cancelButton_->frame();
    cancelButton_->setFrame({w - 60, 5, c.width(), c.height()});
}

bool kpSearchBar::isAllowedText(const std::string& text) {
    // An empty text passes, so the field can be cleared.
    if (text.size() > kMaxLength) return false;
    for (unsigned char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

bool kpSearchBar::shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                                const std::string& string) {
    const std::string& now = field.text();
    // With "6005" in the field, replacing two characters at 1 by "12" gives "6" + "12" + "5".
    const std::string result = foundation::text::substringUtf16(now, 0, range.location) + string +
                               foundation::text::substringUtf16(now, range.location + range.length);
    return isAllowedText(result);
}
