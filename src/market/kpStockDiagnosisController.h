#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/PngDecodeInTurns.h"
#include "market/kpStockOverlayController.h"
#include "quote/ZELInfoDictionary.h"
#include "ui/ActionSheet.h"
#include "ui/Label.h"
#include "ui/PickerView.h"
#include "ui/TableView.h"

// The stock diagnosis overlay of the stock page: the total score, and for
// each section of the firm's diagnosis menu its score and a chart of one
// of the section's options, chosen with a picker. It sends only when asked
// (opening, another stock, an option picked), never on a timer. Only the
// answers for the stock shown, and the charts of the options chosen, are
// drawn; a diagnosis that cannot be had leaves words in place of the wait.
// A section's chart area shows a chart of the stock and option shown, or
// words: that it comes, that none came, or why it could not be had.
class kpStockDiagnosisController : public kpStockOverlayController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public ui::PickerViewDataSource,
                                   public ui::PickerViewDelegate {
public:
    // The section titles on the light header picture.
    static inline const gfx::Color kHeaderTextColor = gfx::Color::black();
    static constexpr int kSections = 3;
    static constexpr double kRowHeight = 130;
    static constexpr int kHeaderControlTagBase = 200;
    static constexpr int kImageTag = 107;
    // The words in a chart area without its chart.
    static constexpr int kChartWordsTag = 110;
    static constexpr const char* kChartLoadingText = "正在下载数据...";
    static constexpr const char* kNoChartText = "暂无数据";
    static constexpr const char* kNoDataMessage = "抱歉,该股没有相关研报信息";

    kpStockDiagnosisController();
    ~kpStockDiagnosisController() override;

    // ---- What the stock page hands over
    void setStockCode(const std::optional<std::string>& code);
    void setGoodsName(const std::string& name);
    // A stock (opening, or a step to another): code, name and an empty page.
    void setStock(std::shared_ptr<stockSelf> stock) override;
    void clean();

    const std::string& StockCode() const { return stockCode_; }
    const std::string& goodsName() const { return goodsName_; }
    const std::string& netscode() const { return netscode_; }
    bool bRefresh() const { return bRefresh_; }
    const ZELInfoList& infoArray() const { return infoArray_; }
    std::int32_t chosenOption(int section) const { return indexs_[std::size_t(section)]; }
    ui::Label* NameLabel() const { return nameLabel_.get(); }
    ui::Label* ScoreLabel() const { return scoreLabel_.get(); }
    ui::TableView* TableView() const { return tableView_.get(); }
    ui::ActionSheet* actionSheet() const { return actionSheet_.get(); }
    ui::PickerView* picker() const { return picker_.get(); }

    // The options of a section as the firm's menu lists them (may be short).
    static const ZELInfoList* optionsOf(int section);
    // Sections the page shows: those of the menu, at most three.
    int sectionCount() const;
    std::string getSubName(int section) const;
    std::optional<std::string> getSubScore(int section) const;

    // A section's chart picture and what it shows: the stock code and the
    // option's link it was asked with.
    struct ChartImage {
        std::string subject;
        std::vector<std::uint8_t> png;
        bool operator==(const ChartImage&) const = default;
    };
    // The chart pictures, one a section, kept for the process. A section
    // shows its picture only while the picture's subject is the one shown
    // there (chartSubject).
    static std::array<std::optional<ChartImage>, kSections>& imageSlots();
    // The stock shown and the option chosen in a section.
    std::string chartSubject(int section) const;
    // Whether a section's chart area shows its picture.
    bool showsChart(int section) const;
    // The words in a section's chart area while it shows no picture.
    const std::string& chartWords(int section) const { return chartWords_[std::size_t(section)]; }

    // ---- Screen
    void loadView() override;
    void layoutSubviewsForView(DelegatingView& view) override;
    void sendPackage() override;
    void responds(ZELBaseRequest& request) override;
    // The stock shown; for a section's chart also the option chosen there.
    std::string shownSubject(const ZELBaseRequest& request) const override;
    void backButtonTouched() override;
    void actionSelected(ui::Button& control);
    void showPicker(int tag);
    void datePickerDoneClick();
    void setLabelName();
    void setLabelScore();

    // ---- Table
    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             ui::IndexPath indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return kRowHeight; }
    std::optional<double> heightForHeaderInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, int section) override;

    // ---- Picker
    int numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
    int numberOfRowsInComponent(ui::PickerView& pickerView, int component) override;
    std::optional<std::string> titleForRow(ui::PickerView& pickerView, int row, int component) override;
    void didSelectRow(ui::PickerView& pickerView, int row, int component) override;

private:
    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<ui::Label> captionLabel_, nameLabel_, scoreLabel_;
    std::shared_ptr<ui::TableView> tableView_;
    ZELInfoList infoArray_;
    std::string stockCode_;
    std::array<std::int32_t, kSections> indexs_{};
    std::string link_;
    std::shared_ptr<ui::ActionSheet> actionSheet_;
    std::shared_ptr<ui::PickerView> picker_;
    std::string goodsName_;
    bool bRefresh_ = false;
    std::map<int, std::shared_ptr<ui::View>> tableHeadViewArray_;
    std::string netscode_;
    std::array<std::string, kSections> chartWords_;
    // Each section's chart as drawn: the picture's bytes and the pixels it
    // is decoded for, the picture made of them (while it is decoded anew
    // for another size, the one made for the size before), and its decode
    // while it runs, a piece each turn of the main loop.
    struct DrawnChart {
        std::vector<std::uint8_t> png;
        int width = 0, height = 0;
        std::shared_ptr<const gfx::Image> image;
        std::unique_ptr<gfx::PngDecodeInTurns> decoding;
    };
    std::array<DrawnChart, kSections> drawnCharts_;
    // A section's chart for an area of `size` points: decoded once for its
    // bytes and size, over the turns after the first ask; nothing until the
    // picture is made.
    std::shared_ptr<const gfx::Image> chartImage(int section, gfx::Size size);
    void chartDecoded(int section, std::shared_ptr<const gfx::Image> image);
    // Forgets a section's chart as drawn and drops its decode.
    void dropDrawnChart(int section);

    void sendDetail(const std::string& code, const std::string& link);
    // The section whose options list `link`; -1 for none.
    int sectionOfLink(const std::string& link) const;
    // The link of the option chosen in the section that lists `link`.
    std::optional<std::string> chosenLinkBeside(const std::string& link) const;
    void closeSheet();
    void layoutHeaderControls();
};
