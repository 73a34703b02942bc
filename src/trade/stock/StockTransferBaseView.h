#pragma once

#include <memory>
#include <string>

#include "gfx/Color.h"
#include "trade/framework/SMTradeBaseView.h"

namespace ui {
class ImageView;
}

// The base of the share-transfer market's pages. Each carries its page
// number (bsView):
//
//   0 意向买入  1 意向卖出  2 定价买入  3 定价卖出
//   4 成交确认买入  5 成交确认卖出  6 意向行情查询
//
// and a 36-point title bar with the page's title between the previous and
// next arrows, which step through the seven pages in a ring, and "切换",
// which puts the market's menu back. A step builds the new page in the
// current page's place; the current page goes.
class StockTransferBaseView : public SMTradeBaseView {
public:
    static constexpr int kPageCount = 7;
    static constexpr int kQuotePage = 6;
    static constexpr double kTitleBarHeight = 36;
    // The side of the arrows' square.
    static constexpr double kArrowSide = 30;
    static constexpr int kTitleLabelTag = 201;
    static constexpr int kPrevTag = 105;
    static constexpr int kNextTag = 106;
    static constexpr int kSwitchTag = 107;

    StockTransferBaseView(const gfx::Rect& frame, int bsView);
    ~StockTransferBaseView() override;

    int bsView() const { return bsView_; }
    // The title of a page number ("" outside 0 to 6).
    static std::string titleOf(int bsView);
    // A page of the market: the order form for 0 to 5, the quote list for 6.
    static std::shared_ptr<StockTransferBaseView> makePage(const gfx::Rect& frame, int bsView);

    // ---- Alerts
    // Type 4: "关闭"; type 8: "确定" and "返回"; other types show nothing.
    void showAlert(const std::string& title, const std::string& message, int type);
    // A one-button alert titled "温馨提示".
    void errorAction(std::int16_t code, const std::string& message) override;
    // The confirmation (the coloured button, then "取消"), tagged.
    void showConfirmAlert(const std::string& title, const std::string& message, const std::string& button,
                          gfx::Color color, int tag);

    // ---- Fields: rounded border, numbers-and-punctuation keyboard, bold 15
    // points, the Done key; the page is the delegate.
    void setTextField(ui::TextField& field, const std::string& placeholder);

    // ---- The title bar's buttons
    void prevView();
    void nextView();
    void cancel();

    ui::ImageView& titleBar() const { return *titlebar_; }
    void layoutSubviews() override;

private:
    void initTitleBar();
    void layoutTitle();
    void replaceWith(int bsView);

    int bsView_ = 0;
    std::shared_ptr<ui::ImageView> titlebar_;
};
