#pragma once

#include "market/charts/kpMarkerIndex.h"
#include "market/charts/kpMarkerList.h"
#include "market/charts/kpMinute.h"
#include "market/charts/kpPicView.h"
#include "market/charts/kpPlaceQueue.h"
#include "shell/kpShownSubject.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZELRequest_F10_XXLD_Content;
class ZELTCRS;
class kpTipView;

namespace ui {
class Button;
}

// Asked by the intraday chart to hide or show the page's side panel (a
// double tap on the chart).
class kpPicCurViewDelegate {
public:
    virtual ~kpPicCurViewDelegate() = default;
    virtual void changeViewSize() {}
};

// The intraday minute chart: the price and average-price lines of the day
// in the upper two thirds, the minute volumes below, the session's time
// labels underneath, a cross-hair that reports the minute under the finger,
// and up to ten markers of the information mine whose text opens on a tap.
//
// The detail page hands it its data: setGoodsInfo (the header), setMinData
// (the minute set), setXXDLData (marker sets), then updateResult. The chart
// requests the text of each new marker itself.
class kpPicCurView : public kpPicView, public kpShownSubject {
public:
    explicit kpPicCurView(const gfx::Rect& frame = {});
    ~kpPicCurView() override;

    // ---- Data
    // Keeps the stock; another code or market forgets the minutes, the
    // header and the markers shown so far (an empty chart until its data).
    void setStock(std::shared_ptr<stockSelf> stock) override;
    // Replaces the minute points from a minute record set (columns hqtm,
    // zjcj, cjsl, cjjj). Ignored without a header or with a nil set.
    void setMinData(ZELTCRS* set);
    // The same from a set the chart may keep: one of more than
    // kMinutesAtOnce records is read in the next turns of the loop, a slice
    // a turn, the chart showing the minutes it had until the new ones are
    // whole (then it recomputes and redraws, as updateResult, and calls
    // the minutesShown hook). Another set, another stock or the chart's end
    // drops a reading under way.
    void setMinData(std::shared_ptr<ZELTCRS> set);
    bool readingMinutes() const { return minReading_ != nullptr; }
    // Called once minutes read over several turns are shown.
    void setMinutesShown(std::function<void()> hook) { minutesShown_ = std::move(hook); }
    static constexpr int kMinutesAtOnce = 1 << 17;
    // Adds the markers of a "get xxld" set and requests their texts; an empty
    // set clears them. A long set is listed over several turns of the loop
    // (the chart holds it meanwhile and reads it by its own record number);
    // the next set, another stock or an empty set ends that listing.
    void setXXDLData(std::shared_ptr<ZELTCRS> set);
    // Whether a long set is still being listed on later turns.
    bool listingMarkers() const { return listing_ != nullptr; }
    // Tests: how long a turn lists a long set (0: the fewest records a turn).
    static void setListingTurnSecondsForTesting(double seconds);
    // Recomputes the levels and geometry and redraws (when there are minutes).
    void updateResult();
    const std::optional<std::vector<kpMinute>>& minsResult() const { return minsResult_; }
    void setMinsResult(std::vector<kpMinute> points) {
        stopMinuteReading();
        minsResult_ = std::move(points);
    }
    const kpMarkerList& xxldArray() const { return xxldArray_; }
    // An answer for the minutes came, failed or not: a chart without
    // minutes then says which in place of its wait (statusText), until
    // the next answer or another stock.
    void answerCame(bool failed);
    std::string statusText() const override;

    // ---- Requests
    // The whole day's minutes (time 0, maximum volume 999999999).
    void sendPackage();
    // The text of a marker.
    void reqXXLD(const std::string& newsId, const std::string& date);
    void responds(ZELBaseRequest& request) override;
    // The stock shown: a marker's text is read only for it.
    std::string shownSubject(const ZELBaseRequest& request) const override;

    // ---- Markers
    // Shows the buttons of the markers of that time (minutes since midnight).
    void setXxldTime(const std::optional<std::string>& time);
    // Shows a marker's text in an alert.
    void showXXLD(ui::Button* button);
    // Shows the first marker's text, if fetched.
    void doPopXXLD();
    ui::Button* markerButton(std::size_t index) const;
    static constexpr std::size_t kMarkerButtons = 10;
    static constexpr int kMarkerButtonTag = 100;
    static constexpr int kRotateTipTag = 6876;
    // Marker texts asked at a time; the others wait for their answers.
    static constexpr std::size_t kTextAsksAtOnce = 32;

    // ---- Page
    kpPicCurViewDelegate* delegate() const { return delegate_; }
    void setDelegate(kpPicCurViewDelegate* delegate) { delegate_ = delegate; }
    const std::optional<std::string>& xxldText() const { return xxldText_; }
    void setXxldText(std::optional<std::string> text) { xxldText_ = std::move(text); }
    bool bshowQuoted() const { return bshowQuoted_; }
    void setBshowQuoted(bool on) { bshowQuoted_ = on; }
    void getXXLD() {}

    // ---- Chart
    // Slots of the stock's market: 240 for markets 1, 2 and 99, 330 for Hong
    // Kong (3), 270 for 4, 215 for 7, 225 for 8 and 9, 300 otherwise.
    static std::int32_t slotsOfMarket(std::int32_t market);
    void calcLineCount();
    void calcTB() override;
    void calcMM() override;
    std::int32_t getDataSize() const override;
    std::int32_t pos2X(std::int32_t slot) const override;
    std::int64_t getValue(std::int32_t index, std::int16_t field) const override;
    void onTwoTap(gfx::Point point) override;
    bool cleanStockInfo() override;
    // The session's time labels: start, end of the morning, start of the
    // afternoon, end (index 4, Hong Kong and other stocks differ).
    static std::array<const char*, 4> timeLabels(const kpLineGoodsInfo* info);
    // x of the middle time label: the lunch break (slot 150 for Hong Kong).
    std::int32_t lunchX() const;
    // y of a ratio in ten-thousandths: +10000 at topP, -10000 at bottomP.
    std::int32_t strong2Y(std::int32_t ratio) const;

    void layoutSubviews() override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
    void drawCheck(gfx::Context& context) override;
    std::vector<gfx::Rect> checkAreas(std::int32_t index) const override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;

    // The rotation hint shows once per process; tests start afresh.
    static void resetRotateHintForTesting();

private:
    std::optional<std::vector<kpMinute>> minsResult_;
    // A long minute set being read, and the turn that reads on.
    struct MinuteReading {
        std::shared_ptr<ZELTCRS> set;
        std::int32_t magnification = 0;
        int rows = 0;
        std::vector<kpMinute> points;
    };
    std::unique_ptr<MinuteReading> minReading_;
    std::uint64_t minTimer_ = 0;
    std::function<void()> minutesShown_;
    // Appends the minutes of records [from, to) of the set.
    static void readMinutes(ZELTCRS& set, std::int32_t magnification, int from, int to,
                            std::vector<kpMinute>& points);
    void readMinutesOn();
    // Queues the next turn of the reading; false where the chart is not
    // held by a pointer the loop can keep.
    bool readMinutesLater();
    void stopMinuteReading();
    kpMarkerList xxldArray_;
    // The markers by a hash of what tells them apart (id, title, date,
    // time): a set of any length is matched against them record by record.
    kpMarkerIndex markerIndex_;
    // Markers whose text is to be asked for (each once), and the asks out.
    kpPlaceQueue textsToAsk_;
    std::vector<bool> textToAsk_; // per marker: it waits in textsToAsk_
    std::vector<std::weak_ptr<ZELBaseRequest>> textAsks_;
    kpPicCurViewDelegate* delegate_ = nullptr; // not owned
    std::optional<std::string> xxldText_;
    bool bshowQuoted_ = false;
    // What became of the last answer for the stock's minutes.
    enum class LastAnswer { None, Failed, Answered };
    LastAnswer lastAnswer_ = LastAnswer::None;
    std::vector<std::shared_ptr<ui::Button>> buttons_;
    // The set being listed, where it is, and the turn to come.
    struct MarkerListing;
    std::unique_ptr<MarkerListing> listing_;
    std::uint64_t listingTimer_ = 0;

    void placeMarkerButtons(bool showMatching, const std::optional<std::string>& time);
    void clearMarkers();
    // Lists the set in hand for a turn, then on later turns until its end.
    void listMarkers();
    // Lists records until the set ends (true) or the turn's time is spent.
    bool listSomeMarkers(double seconds);
    void stopListing();
    // Asks for the texts waiting, while fewer than kTextAsksAtOnce are out.
    void askForTexts();
    std::shared_ptr<ZELBaseRequest> askForText(const std::string& newsId, const std::string& date);
    // A marker's text come: the first marker of its id takes it.
    void takeText(ZELRequest_F10_XXLD_Content& text);
    void showRotateHint();
    void placeRotateHint();
    // Tells the observer about the minute under the cross-hair (portrait).
    void reportCheck();
    void drawTimeLabels();
    void drawCheckBox(gfx::Context& ctx, std::int32_t x, const kpMinute& point);
    // The landscape box of the minute's values, beside the cross-hair at x.
    gfx::Rect checkBoxArea(std::int32_t x) const;
};
