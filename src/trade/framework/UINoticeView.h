#pragma once

#include <memory>
#include <string>
#include <vector>

#include "trade/framework/TradeNotice.h"
#include "ui/TableView.h"
#include "ui/View.h"

namespace ui {
class BarButtonItem;
class Button;
class TextView;
class Toolbar;
} // namespace ui

// Told when the customer confirms the notices.
class UINoticeViewDelegate {
public:
    virtual ~UINoticeViewDelegate() = default;
    virtual void noticeViewDidCancel() {}
};

// The notices of a trade login as a modal card over the trade menu: a list
// of titles and dates, the text of one notice when its row is tapped (with a
// back button), and "确认", which tells the delegate and fades the card out;
// at the end of the fade the card removes itself. A single notice opens on
// its text, without list and back button.
class UINoticeView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr std::size_t kTitleLimit = 36;
    static constexpr double kFadeSeconds = 0.35;

    UINoticeView(const gfx::Rect& frame, std::string title, std::vector<TradeNotice> notices);
    ~UINoticeView() override;

    // Adds the card to the view, fading it in when animated.
    void showInView(ui::View& view, bool animated);
    // The toolbar's items: a "返回" button (or a spacer of its width), the
    // title centred.
    void setToolBar(bool back);
    void pushTextView();
    void popTextView();
    void doBack();
    // "确认": the delegate hears, then the card fades out.
    void clickCancel();
    void fadeIn();
    void fadeOut();

    UINoticeViewDelegate* delegate() const { return delegate_; }
    void setDelegate(UINoticeViewDelegate* delegate) { delegate_ = delegate; }
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    const std::vector<TradeNotice>& notices() const { return notices_; }

    // ---- Parts (tests, screenshots)
    ui::TableView& tableView() const { return *table_; }
    ui::TextView& textView() const { return *textView_; }
    ui::Toolbar& toolbar() const { return *toolbar_; }
    ui::Button& confirmButton() const { return *confirm_; }
    // Whether the card shows a notice's text (else the list).
    bool isShowingText() const;
    // A notice title as the list shows it.
    static std::string listTitle(const std::string& title);

    // ---- Table
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             ui::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

private:
    std::shared_ptr<ui::View> card_;
    std::shared_ptr<ui::Toolbar> toolbar_;
    std::shared_ptr<ui::TableView> table_;
    std::string title_;
    std::vector<TradeNotice> notices_;
    std::shared_ptr<ui::TextView> textView_;
    std::shared_ptr<ui::Button> confirm_;
    std::shared_ptr<ui::Button> back_;
    std::vector<std::shared_ptr<ui::BarButtonItem>> items_;
    UINoticeViewDelegate* delegate_ = nullptr;
    bool fadingOut_ = false;
};
