#pragma once

#include "market/detail/VerticalBarItem.h"
#include "shell/kpCancelTapView.h"
#include "ui/ScrollView.h"
#include "ui/View.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class kpBaseController;
class kpPicHisView;
class kpVerticalBarView;

namespace gfx {
class Image;
}
namespace ui {
class Button;
class ImageView;
} // namespace ui
class kpMoreSignView;

class kpVerticalBarDelegate {
public:
    virtual ~kpVerticalBarDelegate() = default;
    virtual void verticalMenuBar(kpVerticalBarView& bar, const VerticalBarItem& item) {}
};

// The column of large icon buttons down the left edge of the stock detail
// page in landscape. It shows one page of items at a time (chosen by the
// pager's chart page), reports a touched item to its delegate, highlights
// an item, and opens a sub-menu of K-line periods or indicators beside
// itself whose choice goes straight to the K-line chart.
//
// Closed (54 wide, on the page) -> opening (sub-menu on, no touches for
// 0.36 s, over a backdrop) -> open (108 wide) -> closed.
//
// Items below the bar's edge are reached by scrolling it; an arrow at its
// foot says so while any lie below. A sub-menu's entries are 46 points
// high; one that does not fit the screen's height scrolls. A tap beside an
// open sub-menu closes it.
class kpVerticalBarView : public ui::View, public kpCancelTapViewDelegate, public ui::ScrollViewDelegate {
public:
    static constexpr double kWidth = 54;
    static constexpr double kSlot = 66;
    static constexpr double kEntryHeight = 46;
    static constexpr double kMoreSignHeight = 14;
    static constexpr double kShowDelay = 0.36;
    static constexpr int kBackgroundTag = 200;
    static constexpr int kTopButtonTag = 100;

    explicit kpVerticalBarView(const gfx::Rect& frame = {});
    ~kpVerticalBarView() override;

    void addAllItems(std::vector<VerticalBarItem> items);
    void addPage(const std::string& pageId, std::vector<std::string> names);
    std::int32_t nCurrentPage() const { return nCurrentPage_; }
    void setNCurrentPage(std::int32_t page) { nCurrentPage_ = page; }
    void setHighlightedItem(const std::string& name);
    void resetState();

    bool isChildMenu() const { return popMenu_ != nullptr; }
    std::int32_t getPopMenuIndex() const { return popMenuIndex_; }
    void showPopMenu(std::int32_t index);
    void show(bool animated);
    void dismiss(bool animated);
    void willShow();
    void didShow();
    void insertReturn(const std::string& name);
    void deleteReturn(const std::string& name);

    // The item picture on a slot of the item height.
    static std::shared_ptr<const gfx::Image> produceImage(const std::shared_ptr<const gfx::Image>& image);
    void touchDown(ui::Button* button);
    void touchPopMenuDown(ui::Button* button);

    const std::vector<VerticalBarItem>& itemsArray() const { return itemsArray_; }
    kpVerticalBarDelegate* delegate() const { return delegate_; }
    void setDelegate(kpVerticalBarDelegate* delegate) { delegate_ = delegate; }
    kpPicHisView* hisView() const { return hisView_; }
    void setHisView(kpPicHisView* view) { hisView_ = view; }
    kpBaseController* controller() const { return baseController_; }
    void setController(kpBaseController* controller) { baseController_ = controller; }

    static const std::array<std::vector<std::string>, 2>& popMenuArray();
    // The item button of that name, or null.
    ui::Button* buttonNamed(const std::string& name) const;
    ui::ScrollView* popMenu() const { return popMenu_.get(); }
    kpCancelTapView* tapView() const { return tapView_.get(); }
    const std::vector<std::vector<std::string>>& names_array() const { return namesArray_; }

    ui::ScrollView* itemsView() const { return scrollView_.get(); }
    // The arrow that tells of items below the bar's edge.
    ui::View* moreSign() const;

    void layoutSubviews() override;
    void tapCancel() override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

private:
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::ScrollView> popMenu_;
    std::int32_t popMenuIndex_ = 0;
    std::vector<VerticalBarItem> itemsArray_;
    std::vector<std::string> pageIds_;
    std::vector<std::vector<std::string>> namesArray_;
    std::int32_t nCurrentPage_ = 0;
    kpVerticalBarDelegate* delegate_ = nullptr;  // not owned
    std::shared_ptr<kpCancelTapView> tapView_;
    kpPicHisView* hisView_ = nullptr;            // not owned
    kpBaseController* baseController_ = nullptr; // not owned
    std::shared_ptr<ui::ImageView> background_;
    std::shared_ptr<kpMoreSignView> moreSign_;
    std::shared_ptr<ui::Button> topButton_;
    std::vector<std::shared_ptr<ui::Button>> buttons_;

    // The item picture of that name, made once.
    std::map<std::string, std::shared_ptr<const gfx::Image>> slotImages_;

    const VerticalBarItem* itemNamed(const std::string& name) const;
    std::shared_ptr<const gfx::Image> slotImage(const std::string& name);
    void addSubMenuItems();
    void updateMoreSign();
    static double screenWidth();
    static double screenHeight();
};
