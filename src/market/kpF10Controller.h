#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quote/ZELInfoDictionary.h"
#include "shell/kpBaseController.h"
#include "shell/kpShownSubject.h"
#include "shell/kpWaitingSign.h"
#include "ui/Button.h"
#include "ui/TextView.h"

class kpShowGoodsController;

// Page 4 of the stock page: the company data. Column buttons, four to a
// row, over a read-only text; touching a column fetches its text for the
// stock. The column list follows the stock's class (stock, fund, bond or
// warrant data); a column that answers with information-mine items shows
// the text of the first item. Only the answers for the stock and column
// shown are drawn. The waiting text comes when another stock is set or
// another column asked for; asked again, the column keeps its text or the words of its
// failure until the answer replaces them. A column that failed is asked
// again while the page is the stock page's current one, no sooner than the
// refresh interval and later while it keeps failing (retryDelay).
class kpF10Controller : public kpBaseController, public kpShownSubject {
public:
    static constexpr double kButtonHeight = 22;
    static constexpr const char* kWaitingText = "信息下载中.....";
    static constexpr const char* kNoInfoText = "没有相关信息";
    // A failure without words of its own (kpWaitingSign::failureWords).
    static constexpr const char* kFailedText = kpWaitingSign::kFailedText;

    kpF10Controller();
    ~kpF10Controller() override;

    // The text of a column's entries: each entry's date on a line of its
    // own (where it has one), then its text and a line feed: the whole of
    // what the list reads of them (the answer's texts held within its
    // allowance by the kit), built in time and memory in proportion to its
    // bytes. The page lays it out in pieces as it scrolls.
    static std::string joinedText(const ZELInfoList& entries);

    void setGoodsController(kpShowGoodsController* page) { goodsController_ = page; }

    const std::vector<std::string>& pNames() const { return pNames_; }
    std::int32_t nLm() const { return std::int32_t(pNames_.size()); }
    std::int32_t nCurlm() const { return nCurlm_; }
    ui::TextView* textView() const { return textView_.get(); }
    const std::vector<std::shared_ptr<ui::Button>>& buttons() const { return buttons_; }
    const ZELInfoList& jsonArray() const { return jsonArray_; }

    // The column list and its menu for a class id.
    struct Columns {
        const ZELInfoList* list;
        std::int32_t menuId;
    };
    static Columns columnsForClass(std::int32_t classId);

    void setStock(std::shared_ptr<stockSelf> stock) override;
    void loadView() override;
    void layoutSubviewsForView(DelegatingView& view) override;
    void sendPackage() override;
    void responds(ZELBaseRequest& request) override;
    void viewWillDisappear(bool animated) override;
    // The stock and the column shown.
    std::string shownSubject(const ZELBaseRequest& request) const override;

    void btnTouchDown(ui::Button& button);
    void setBtnBG();
    void sendXXLDRequest(const std::string& id, const std::string& date);

private:
    std::vector<std::string> pNames_;
    std::int32_t nCurlm_ = 0;
    ui::Button* btnActive_ = nullptr; // one of buttons_
    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<ui::TextView> textView_;
    std::vector<std::shared_ptr<ui::Button>> buttons_;
    ZELInfoList jsonArray_;
    kpShowGoodsController* goodsController_ = nullptr; // not owned: the stock page owns this page

    // The stock and column whose text (or failure) is shown.
    std::string textSubject_;

    bool showsNoInfo() const;
    void showText(std::string text);
    void showAnswerOf(const ZELBaseRequest& request, std::string text);
    std::string subjectNow() const;
    // After a failure: the column is asked again later, if still on show.
    void askAgainLater();
};
