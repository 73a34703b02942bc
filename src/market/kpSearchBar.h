#pragma once

#include <memory>
#include <string>

#include "market/kpSearchTextField.h"
#include "ui/Button.h"
#include "ui/View.h"

// The stock search bar: the search text field and a "取消" button. It
// decides what may be typed: at most six characters, letters and digits
// only, judged on the whole text an edit would leave (a paste included),
// so that nothing else ever reaches a search request.
class kpSearchBar : public ui::View, public ui::TextFieldDelegate {
public:
    static constexpr std::size_t kMaxLength = 6;
    static constexpr double kCancelWidth = 50;

    explicit kpSearchBar(const gfx::Rect& frame = {});
    ~kpSearchBar() override;

    kpSearchTextField* textField() const { return textField_.get(); }
    ui::Button* cancelButton() const { return cancelButton_.get(); }
    void clearInput();
    // Accepted and not kept (the bar's own field reports to the screen).
    void setDelegate(const void*) {}
    void layoutSubviews() override;

    // Whether a search text may be shown in the field.
    static bool isAllowedText(const std::string& text);

    bool shouldChangeCharactersInRange(ui::TextField& textField, ui::TextRange range,
                                       const std::string& string) override;

private:
    std::shared_ptr<kpSearchTextField> textField_;
    std::shared_ptr<ui::Button> cancelButton_;
};
