#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "trade/framework/MenuListView.h"
#include "ui/AlertView.h"
#include "ui/Button.h"

// Told of a new choice in a KTUICombobox.
class KTUIComboboxDelegate {
public:
    virtual ~KTUIComboboxDelegate() = default;
    virtual void valueChange(int index) {}
};

// A button that shows the chosen text of a short list; a tap opens the list
// (titled "选择股东账户") over its superview, and a new choice is reported to
// the delegate. Lists hold at most 127 texts.
class KTUICombobox : public ui::Button, public MenuListViewDelegate, public ui::AlertViewDelegate {
public:
    static constexpr int kMaxTexts = 127;
    static constexpr const char* kListTitle = "选择股东账户";

    explicit KTUICombobox(const gfx::Rect& frame);
    ~KTUICombobox() override;

    // Appends; the first text becomes the chosen one when none is.
    void addText(const std::string& text);
    // Removes the texts; the index and title stay.
    void clear();
    // Chooses a text without telling the delegate; the same index or one
    // outside the list changes nothing.
    void setSelected(int index);
    int selected() const { return selected_; }
    const std::vector<std::string>& texts() const { return texts_; }
    using ui::Button::setTitle;
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    KTUIComboboxDelegate* delegate() const { return delegate_; }
    void setDelegate(KTUIComboboxDelegate* delegate) { delegate_ = delegate; }

    // Opens the list (nothing without texts).
    void showSelected();
    void menuSelected(int index) override;
    // An alert tagged 222 chooses its button's index.
    void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

private:
    void showChosenText();

    std::vector<std::string> texts_;
    int selected_ = -1;
    std::string title_;
    std::weak_ptr<ui::AlertView> alertView_;
    KTUIComboboxDelegate* delegate_ = nullptr;
};
