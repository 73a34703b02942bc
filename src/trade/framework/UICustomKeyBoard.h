#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/View.h"

namespace gfx {
class Image;
}
namespace ui {
class Button;
class TextField;
} // namespace ui

// Told of each key of an on-screen keypad: the key's text after it edited
// the bound field, "OK" for the confirm key, "DEL" for the delete key.
class UICustomKeyBoardDelegate {
public:
    virtual ~UICustomKeyBoardDelegate() = default;
    virtual void onKeyPressed(const std::string& key) {}
};

// The on-screen keypad the trade pages show in place of the system keyboard
// for numbers. It edits one bound text field by fixed rules and reports each
// key to its receiver. Five layouts:
//   0 digits (quantity), 4 x 3;  1 price with up to three decimals, 5 x 3;
//   2 stock code with market prefixes, 5 x 5;  3 password digits, shuffled,
//   4 x 3;  4 hexadecimal digits, 6 x 3.
class UICustomKeyBoard : public ui::View {
public:
    static constexpr int kConfirmTag = 100;
    static constexpr int kDeleteTag = 101;

    explicit UICustomKeyBoard(const gfx::Rect& frame);
    ~UICustomKeyBoard() override;

    // Adds the layout's keys and lays them out (another type only lays out
    // the keys already added).
    void setBoardType(int type);
    int boardType() const { return type_; }
    // The grid; also picks the key pictures (the small set for 4 columns).
    void setRow(int rows, int cols);
    void addInputKey(const std::string& title);
    void addInputKeys(const std::vector<std::string>& titles);
    void addDelKeyByName(const std::string& title);
    void addConfirmKeyByName(const std::string& title);
    // Places the keys: key i at column i mod C, row i div C; only the first
    // R x C keys are placed.
    void update();

    // Binds the field the keys edit (it is emptied). The keypad does not own
    // it.
    void setTextField(ui::TextField& field);
    UICustomKeyBoardDelegate* callBackDelegate() const { return delegate_; }
    void setCallBackDelegate(UICustomKeyBoardDelegate* delegate) { delegate_ = delegate; }

    // The action of every key (fired on touch-down).
    void onKeyPressed(ui::Button& key);

    const std::vector<std::shared_ptr<ui::Button>>& keys() const { return keys_; }
    // The key with the title (the delete key has an empty title: find it by
    // its tag), or null.
    ui::Button* keyWithTitle(const std::string& title) const;

    void layoutSubviews() override { update(); }

private:
    void addKey(const std::string& title, int tag);
    ui::TextField* field() const;

    UICustomKeyBoardDelegate* delegate_ = nullptr;
    int rows_ = 0;
    int cols_ = 0;
    int type_ = -1;
    std::shared_ptr<const gfx::Image> imgKeyCancel_;
    std::shared_ptr<const gfx::Image> imgKeyBG_;
    std::shared_ptr<const gfx::Image> imgKeyClickBG_;
    std::vector<std::shared_ptr<ui::Button>> keys_;
    int inputKeys_ = 0;
    std::weak_ptr<ui::View> field_;
};
