#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/Accelerometer.h"
#include "market/detail/kpDetailPages.h"
#include "market/kpSearchBar.h"
#include "quote/ZELStock.h"
#include "shell/kpBaseController.h"
#include "shell/kpShownSubject.h"
#include "ui/ImageView.h"
#include "ui/TableView.h"


// The stock search: the user types a code or the pinyin initials of a name;
// three characters and more ask the quote service for matching securities
// (two seconds after the last edit, at once on the sixth character). Until
// results are held the list shows the recently viewed stocks. A row opens
// the stock page or, with its add button, joins the watch list.
//
// Presented modally by every quote screen's search button, in add mode by
// the watch list being edited (a full code answered by one security is
// added at once and closes the screen), and page 0 of the stock page.
class kpSearchController : public kpBaseController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate,
                           public kpDetailSearchPage,
                           public device::AccelerometerDelegate,
                           public kpShownSubject {
public:
    static constexpr double kSearchDelay = 2.0;
    static constexpr std::int32_t kSearchCount = 100;
    static constexpr double kRowHeight = 44;
    static constexpr const char* kErrorText = "没有找到相关证券!";
    static constexpr const char* kAddedText = "已添加";
    static constexpr int kNameLabelTag = 200;
    static constexpr int kAddedLabelTag = 300;
    static constexpr int kWideAddButtonBase = 10000;

    kpSearchController();
    ~kpSearchController() override;

    // ---- State
    kpSearchBar* SearchBar() const { return searchBar_.get(); }
    ui::TableView* TableView() const { return tableView_.get(); }
    ui::View* tabtitlebar() const { return tabtitlebar_.get(); }
    const std::string& strSearch() const { return strSearch_; }
    bool bForAdd() const { return bForAdd_; }
    void setBForAdd(bool on) { bForAdd_ = on; }
    bool ownedSearchBar() const { return ownedSearchBar_; }
    void setOwnedSearchBar(bool on) { ownedSearchBar_ = on; }
    const std::optional<std::vector<std::shared_ptr<ZELStock>>>& stockArray() const { return stockArray_; }
    bool bSearchErrorStatus() const { return bSearchErrorStatus_; }
    kpDetailSearchHost* showGoodsController() const { return showGoodsController_; }
    // Page 0 of a stock page (the stock page owns this screen).
    void setShowGoodsController(kpDetailSearchHost* page) { showGoodsController_ = page; }

    // Rows shown: the results, else the recently viewed stocks.
    std::size_t shownCount() const;
    // The name, code (from its first digit) and market text of a shown row;
    // with `shownOnly`, each as far as a screen shows it (kpField).
    struct RowTexts {
        std::string name, code, market;
    };
    std::optional<RowTexts> rowTexts(std::size_t row, bool shownOnly = false) const;

    // ---- Screen
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Shown on its own (not as a stock page's page 0), the screen listens to
    // the shared accelerometer: a shake closes it as the cancel button does.
    void accelerometerDidAccelerate(device::Accelerometer& accelerometer,
                                    const device::Acceleration& acceleration) override;
    void layoutSubviewsForView(DelegatingView& view) override;
    void sendPackage() override;
    void responds(ZELBaseRequest& request) override;
    // The text typed: only the answer to the search for it is shown (an
    // earlier search's answer could otherwise come last, or add its stock).
    std::string shownSubject(const ZELBaseRequest&) const override { return strSearch_; }

    void clearSearchResult() override;
    void resignKeyboard() override;
    void textFieldDidChange();
    void addZxg(ui::Button& button);
    void backZXG(std::shared_ptr<const ZELStock> row);
    void doAddZXG(const std::string& name, const std::string& code, const std::string& market);
    void searchBarCancelButtonClicked();
    void searchBarSearchButtonClicked();
    // An on-screen keypad's key (none is attached).
    void keypressed(const std::string& key);
    void cancelSearch() {}
    void tttt() {}

    // ---- Table
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             ui::IndexPath indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return kRowHeight; }
    void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

private:
    std::shared_ptr<ui::ImageView> titlebar_;
    std::shared_ptr<ui::ImageView> tabtitlebar_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<kpSearchBar> searchBar_;
    std::shared_ptr<ui::TextField> textField_; // the keypad's field; none is set
    std::string strSearch_;
    bool bForAdd_ = false;
    bool ownedSearchBar_ = false;
    std::optional<std::vector<std::shared_ptr<ZELStock>>> stockArray_;
    kpDetailSearchHost* showGoodsController_ = nullptr; // not owned
    bool bSearchErrorStatus_ = false;

    void relayout();
    void scheduleSearch(double delay);
    void openStock(std::shared_ptr<stockSelf> stock, std::size_t row);
    void close();
    void stopListeningForShake();
};
