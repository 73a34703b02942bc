#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gfx/Color.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/View.h"

class OrderTitleView;

// Told when a sortable column title is touched.
class OrderTitleViewDelegate {
public:
    virtual ~OrderTitleViewDelegate() = default;
    virtual void orderButtonDown(OrderTitleView& view) {}
};

// A column title of a quote list's header: a right-aligned bold title over
// the whole frame and, while it heads the sort column, a highlight behind it.
class OrderTitleView : public ui::View {
public:
    explicit OrderTitleView(const gfx::Rect& frame);
    ~OrderTitleView() override;

    void setTitle(std::string title);
    const std::string& title() const { return title_; }
    void setTitleColor(gfx::Color color);
    // Whether a tap on the title (the finger lifting on it) tells the
    // delegate.
    void setIsOrder(bool on);
    bool isOrder() const { return isOrder_; }
    void orderButtonDown();
    void setSelected(bool selected);
    bool isSelected() const { return selectionImage_ != nullptr; }
    void setEnabled(bool enabled) { button_->setEnabled(enabled); }
    void setFrame(const gfx::Rect& frame) override;

    void setDelegate(OrderTitleViewDelegate* delegate) { delegate_ = delegate; }
    OrderTitleViewDelegate* delegate() const { return delegate_; }
    ui::Button& button() const { return *button_; }
    ui::ImageView* selectionImage() const { return selectionImage_.get(); }

    std::string displayedText() const override { return title_; }

private:
    std::shared_ptr<ui::Button> button_;
    std::shared_ptr<ui::ImageView> selectionImage_;
    OrderTitleViewDelegate* delegate_ = nullptr; // not owned
    std::string title_;
    bool isOrder_ = false;

    void placeSelection();
};
