#pragma once

#include "market/charts/kpDay.h"
#include "market/charts/kpIndCalcDelegate.h"
#include "market/charts/kpIndData.h"
#include "market/charts/kpIndScrollView.h"
#include "market/charts/kpInd_MA.h"
#include "market/charts/kpPicView.h"
#include "market/charts/kpShowGoodsHost.h"
#include "shell/kpShownSubject.h"
#include "ui/PickerView.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class ZELTCRS;
class ZELRequest_kline;

namespace ui {
class ActionSheet;
class Button;
class Label;
class ViewController;
} // namespace ui

// The K-line chart: the last 120 bars of the chosen period as candles (red
// hollow rising, cyan filled falling) with three moving averages over them,
// and below them the indicator pane that pages through ten server-computed
// indicators. It sends its own request (31000/22), reads the answer's sets
// into bars and indicator values, zooms by the width of a bar (buttons or a
// two-finger pinch), offers period and indicator pickers, and reports the
// bar under the finger to the observer (the quote header).
class kpPicHisView : public kpPicView,
                     public kpIndCalcDelegate,
                     public kpIndScrollViewOwner,
                     public ui::PickerViewDataSource,
                     public ui::PickerViewDelegate,
                     public kpShownSubject {
public:
    explicit kpPicHisView(const gfx::Rect& frame = {});
    ~kpPicHisView() override;

    // Periods: 0 5分, 1 15分, 2 30分, 3 60分, 4 日线, 5 周线, 6 月线.
    static constexpr std::int32_t kPeriodCount = 7;
    static std::string_view periodTitle(std::int32_t index);
    static std::int32_t periodCode(std::int32_t index);
    // Subview tags.
    enum : int {
        kPeriodButtonTag = 100,
        kIndicatorButtonTag = 101,
        kPeriodLabelTag = 102,
        kIndicatorLabelTag = 103,
        kZoomInTag = 104,
        kZoomOutTag = 105,
        kCheckLabelTag = 106,
    };
    // The pickers' tags.
    enum : int { kPeriodPicker = 104, kIndicatorPicker = 105 };

    // ---- Stock, header and page
    void setStock(std::shared_ptr<stockSelf> stock) override;
    // The header; also the overlay's and the pane's scale.
    void setgoodsInfo(std::shared_ptr<kpLineGoodsInfo> info);
    void setGoodsInfo(std::shared_ptr<kpLineGoodsInfo> info) override { setgoodsInfo(std::move(info)); }
    // The K-line page controller, handed back to the detail page after
    // each answer.
    void setRefreshDelegate(ui::ViewController* controller) { hisController_ = controller; }
    ui::ViewController* refreshDelegate() const { return hisController_; }
    kpShowGoodsHost* goodsController() const { return goodsController_; }
    void setGoodsController(kpShowGoodsHost* host) { goodsController_ = host; }

    // ---- Period and indicator
    std::int32_t getPeriod() const { return periodCode(periodIndex_); }
    std::int32_t getPeriodIndex() const { return periodIndex_; }
    // Stores the period and retitles its button; the caller then calls
    // requestNew. Another period forgets the bars until its answer comes.
    void setPeriodIndex(std::int32_t index);
    // The pane's indicator id (1 to 10).
    std::int32_t getIndType() const;
    // The pane's index (0 to 9), -1 without a pane.
    std::int32_t getIndTypeIndex() const;
    // Shows that indicator in the pane; the caller then calls requestNew.
    void setIndTypeIndex(std::int32_t index);
    void updateIndex() override;

    // ---- Requests and answers
    static constexpr std::int32_t getCount() { return 120; }
    void requestNew() override { sendPackage(); }
    void sendPackage();
    // What the chart shows now: its stock, period and indicator. Only the
    // answer to a request for that is read.
    std::string shownSubject(const ZELBaseRequest& request) const override;
    void responds(ZELBaseRequest& request) override;
    // One record set of an answer: the bars ("hq.kx") or an indicator.
    void setHisData(ZELTCRS* set);
    void updateResult();
    // Whether the column holds a value (not the missing mark 999999999).
    static bool getCorrect(ZELTCRS* set, std::string_view fieldName);

    // ---- Data
    std::int32_t days() const { return days_; }
    // What the chart says while it has no bars: empty once it has some.
    static constexpr const char* kNoBarsText = kNoDataText;
    std::string statusText() const override;
    const std::vector<kpDay>& klineArray() const { return klineArray_; }
    void setKlineArray(std::vector<kpDay> bars) { klineArray_ = std::move(bars); }
    const kpIndDictionary& kIndArray() const { return *kIndArray_; }
    void setKIndArray(kpIndDictionary dictionary) { *kIndArray_ = std::move(dictionary); }
    std::int32_t last() const { return last_; }
    kpInd_MA& indMA() const { return *indMA_; }
    kpIndScrollView& scrollView() const { return *scrollView_; }

    // ---- Zoom
    std::int32_t widthPerDay() const { return widthPerDay_; }
    void zoomIn();
    void zoomOut();
    static constexpr std::int32_t kMinWidthPerDay = 2;
    static constexpr std::int32_t kMaxWidthPerDay = 10;

    // ---- Pickers
    void changePeriod() { showPicker(kPeriodPicker); }
    void changeIndex() { showPicker(kIndicatorPicker); }
    void showPicker(int tag);
    void datePickerDoneClick(int tag);
    ui::ActionSheet* picker() const { return sheet_.get(); }

    // ---- Chart
    void calcTB() override;
    void calcMM() override;
    std::int32_t getDataSize() const override { return days_; }
    std::int32_t pos2X(std::int32_t slot) const override;
    // The bar slot under x: slots are widthPerDay wide from left, the way
    // the candles are drawn.
    std::int32_t x2Pos(std::int32_t x) const override;
    bool cleanStockInfo() override;
    // Redraws the chart and the pane.
    void redraw();
    bool bshowQuoted() const { return bshowQuoted_; }
    void setBshowQuoted(bool on) { bshowQuoted_ = on; }

    // The overlay's mapping (the moving averages).
    std::int32_t value2X(std::int32_t slot) const override { return pos2X(slot); }
    std::int32_t value2Y(std::int64_t value) const override { return price2Y(std::int32_t(value)); }
    std::int32_t getWidthPerDay() const override { return widthPerDay_; }

    void layoutSubviews() override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
    void drawCheck(gfx::Context& context) override;
    std::vector<gfx::Rect> checkAreas(std::int32_t index) const override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;

    // ---- Picker wheels
    int numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
    int numberOfRowsInComponent(ui::PickerView& picker, int component) override;
    std::optional<std::string> titleForRow(ui::PickerView& picker, int row, int component) override;
    void didSelectRow(ui::PickerView& picker, int row, int component) override;

private:
    std::int32_t days_ = 0;
    bool lastAnswerFailed_ = false;
    // The last answer for what the chart asks now held no bars.
    bool answeredWithoutBars_ = false;
    std::int32_t periodIndex_ = 4;
    std::unique_ptr<kpInd_MA> indMA_;
    std::int32_t widthPerDay_ = 6;
    std::vector<kpDay> klineArray_;
    std::shared_ptr<kpIndDictionary> kIndArray_;
    std::shared_ptr<kpIndScrollView> scrollView_;
    std::int32_t last_ = 0;
    ui::ViewController* hisController_ = nullptr; // not owned
    float initialDistance_ = 0;
    std::int32_t tempPeriodIndex_ = 4;
    std::int32_t tempIndIndex_ = 0;
    kpShowGoodsHost* goodsController_ = nullptr; // not owned
    bool bshowQuoted_ = false;
    std::shared_ptr<ui::ActionSheet> sheet_;
    std::shared_ptr<ui::PickerView> pickerView_;
    // Subviews by tag.
    std::shared_ptr<ui::Button> periodButton_, indicatorButton_, zoomInButton_, zoomOutButton_;
    std::shared_ptr<ui::Label> periodLabel_, indicatorLabel_, checkLabel_;

    void readBars(ZELTCRS& set);
    // Forgets the bars and indicator values of the stock or period shown
    // until now: the chart says it is loading until the next answer.
    void forgetBars();
    // The window, the levels and the pane's range without bars.
    void clearWindow();
    void readIndicator(ZELTCRS& set, std::string_view key);
    void readVolumeAverages(ZELTCRS& set);
    // Reports the bar under the cross-hair (portrait) and shows its date.
    void reportCheck();
    void showCheckLabel(bool shown);
    // Where the moving averages' and the pane's title rows are drawn.
    gfx::Rect titleArea() const;
    gfx::Rect paneTitleArea() const;
    // The landscape box of the bar's values, beside the cross-hair at x.
    gfx::Rect checkBoxArea(std::int32_t x) const;
    void drawCandles(gfx::Context& ctx);
    void drawMATitle(gfx::Context& ctx, std::int32_t bar);
    void drawCheckBox(gfx::Context& ctx, std::int32_t x, const kpDay& bar);
    void closePicker();
};
