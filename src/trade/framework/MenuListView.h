#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gfx/Color.h"
#include "trade/framework/RowTexts.h"
#include "ui/TableView.h"
#include "ui/TextAlignment.h"
#include "ui/View.h"

namespace ui {
class Button;
}

// Told which row of a MenuListView was chosen: the row, or -1 when the list
// was closed by its back button.
class MenuListViewDelegate {
public:
    virtual ~MenuListViewDelegate() = default;
    virtual void menuSelected(int index) {}
};

// A list of texts to pick one from: with a title bar and a back button
// inside a trade page's list sheet (accounts, order types, banks, products,
// ...), or without one as a sub-menu. A row's text is made when the row is
// drawn. It reports the chosen row and leaves closing itself to its
// delegate.
class MenuListView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // No title bar: black items, left-aligned, separators of grey 39.
    MenuListView(const gfx::Rect& frame, RowTexts items);
    // No title bar, with the table background, item colour and alignment.
    MenuListView(const gfx::Rect& frame, RowTexts items, gfx::Color background,
                 gfx::Color itemColor, ui::TextAlignment alignment);
    // A 44-point black title bar with the title and a "返回" button (which
    // closes the list: -1), the table below, a rounded black border.
    MenuListView(const gfx::Rect& frame, RowTexts items, const std::string& title);
    ~MenuListView() override;

    static std::shared_ptr<MenuListView> initWithFrame(const gfx::Rect& frame, RowTexts items) {
        return std::make_shared<MenuListView>(frame, std::move(items));
    }
    static std::shared_ptr<MenuListView> initWithFrame(const gfx::Rect& frame, RowTexts items,
                                                       const std::string& title) {
        return std::make_shared<MenuListView>(frame, std::move(items), title);
    }

    MenuListViewDelegate* m_delegate() const { return delegate_; }
    void setM_delegate(MenuListViewDelegate* delegate) { delegate_ = delegate; }
    const RowTexts& rows() const { return items_; }
    // Every row's text (for a short list).
    std::vector<std::string> items() const { return items_.all(); }
    ui::TableView& tableView() const { return *table_; }
    // The title bar's back button (null without a title bar).
    ui::Button* backButton() const { return backButton_.get(); }

    // Selects the row (scrolled to the bottom of the view) when it exists.
    void selectMenuIndex(int index);
    // The back button: -1 to the delegate.
    void closeView();

    // ---- Table
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             ui::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

    static constexpr double kTitleBarHeight = 44;

private:
    void build(const gfx::Rect& tableFrame);

    std::shared_ptr<ui::TableView> table_;
    RowTexts items_;
    MenuListViewDelegate* delegate_ = nullptr;
    gfx::Color itemColor_ = gfx::Color::black();
    ui::TextAlignment alignment_ = ui::TextAlignment::Left;
    std::shared_ptr<ui::Button> backButton_;
};
