#pragma once

#include "market/charts/kpCheckPicViewObserver.h"
#include "quote/ZELStock.h"
#include "quote/stockSelf.h"
#include "ui/View.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Button;
}

// What the quote header's two buttons ask of the page that shows it.
class kpTitleQuoteViewDelegate {
public:
    virtual ~kpTitleQuoteViewDelegate() = default;
    virtual void showResearchInfo() {}
    virtual void pushGGZDViewController() {}
};

// The quote header above the detail pager: name, code and time on the left;
// on a red, green or grey plate by the sign of the change, the last price
// large with the high above, the low below and the change and its
// percentage on the right, and an up or down arrow. While a chart's
// cross-hair is held it shows the values under the cross-hair instead.
class kpTitleQuoteView : public ui::View, public kpCheckPicViewObserver {
public:
    static constexpr int kResearchButtonTag = 102;
    static constexpr int kDiagnosisButtonTag = 103;

    explicit kpTitleQuoteView(const gfx::Rect& frame = {});
    ~kpTitleQuoteView() override;

    const std::shared_ptr<stockSelf>& stock() const { return stock_; }
    // Keeps the stock; the buttons take touches only for a stock that is
    // neither an index nor a sector. Another code or market forgets the
    // quote, its time and the cross-hair values shown so far.
    void setStock(std::shared_ptr<stockSelf> stock);
    const std::shared_ptr<ZELStock>& quoteResult() const { return quoteResult_; }
    void setQuoteResult(std::shared_ptr<ZELStock> row) { quoteResult_ = std::move(row); }
    const std::optional<std::string>& time() const { return time_; }
    void setTime(std::optional<std::string> text) { time_ = std::move(text); }
    kpTitleQuoteViewDelegate* delegate() const { return delegate_; }
    void setDelegate(kpTitleQuoteViewDelegate* delegate) { delegate_ = delegate; }
    void updateResult() { setNeedsDisplay(); }

    void doGetYanbao();
    void actionGGZD();

    // ---- Cross-hair (kpCheckPicViewObserver)
    void checkValueUpdated(const std::string& close, const std::string& price, const std::string& high,
                           const std::string& low, const std::string& zhd) override;
    void checkValueUpdated2(const std::string& close, const std::string& price, const std::string& high,
                            const std::string& low, const std::string& zhd, const std::string& time) override;
    void checkValueReset() override;
    bool isDrawCheck() const { return isDrawCheck_; }
    const std::shared_ptr<ZELStock>& checkResult() const { return checkResult_; }
    const std::optional<std::string>& checkTime() const { return checkTime_; }

    // The sign of a change text: 0 when empty, its whole value without a
    // ".", else the value in units of its last decimal ("-0.01" is -1).
    static int changeSign(const std::optional<std::string>& zhd);
    // The plate drawn for the shown row ("quoterisebg.png", ...).
    std::string plateImageName() const;
    // x of the value block: the plate's middle plus 20, 10 more above 10000.
    int valueCentreX() const;

    void layoutSubviews() override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

private:
    std::shared_ptr<stockSelf> stock_;
    std::shared_ptr<ZELStock> quoteResult_;
    kpTitleQuoteViewDelegate* delegate_ = nullptr; // not owned
    bool isDrawCheck_ = false;
    std::shared_ptr<ZELStock> checkResult_;
    std::optional<std::string> time_;
    std::optional<std::string> checkTime_;
    std::shared_ptr<ui::Button> researchButton_, diagnosisButton_;

    const std::shared_ptr<ZELStock>& shownRow() const;
};
