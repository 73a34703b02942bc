/*
 * Shows the diagnosis of one stock: a total score, and for each section a header with its score
 * and chosen option above a chart picture. A changed stock code marks the page for a score
 * request; its reply fills infoArray_ and sends a detail request for the first option of the
 * sections shown. Detail replies put PNG bytes into slots shared by all instances, tagged with
 * stock and option, and a picture is shown only while that tag matches the present choice.
 * Pictures are decoded over later turns, and a table reload brings the result in. The picker
 * changes a section's option, and its Done button asks for the chart.
 */
#include "market/kpStockDiagnosisController.h"

#include <cmath>

#include "foundation/Format.h"
#include "foundation/Text.h"
#include "gfx/Image.h"
#include "market/kpCheckboxButton.h"
#include "market/kpShowGoodsController.h"
#include "quote/ZELManager.h"
#include "quote/ZELMenuTree.h"
#include "quote/ZELRequestsInfo.h"
#include "shell/DrawingFunctions.h"
#include "ui/AlertView.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Screen.h"
#include "ui/Toolbar.h"

namespace {

constexpr const char* kCellId = "kpStockDiagnosisCell";
// Keys into the score row, by section. In the table below, the second index is the position of an
// option in its menu list, so the order of the keys has to follow the order of the options.
constexpr const char* kSectionScoreKeys[] = {"jb", "js", "jg"};
constexpr const char* kOptionScoreKeys[][3] = {{"jz", "sz", "roe"}, {"sq", "sw", "squ"}, {"fx", "zl", "jgf"}};

std::shared_ptr<ui::Label> whiteLabel(int tag, std::int32_t fontType, ui::TextAlignment alignment) {
    auto label = ui::View::create<ui::Label>();
    label->setTag(tag);
    label->setTextColor(gfx::Color::whiteColor());
    label->setBackgroundColor(gfx::Color::clear());
    label->setTextAlignment(alignment);
    label->setNumberOfLines(1);
    if (auto font = FontForType(fontType)) label->setFont(*font);
    return label;
}

double headerHeight() {
    auto image = gfx::Image::named("gray_combobox.png");
    return image ? image->size().height : 40;
}

} // namespace

kpStockDiagnosisController::kpStockDiagnosisController() : kpStockOverlayController("个股诊断", 109, 108, true) {}

kpStockDiagnosisController::~kpStockDiagnosisController() {
    // Requests, table and picker were all given a plain pointer to this controller. They are
    // detached here so that none of them calls back into it after it is gone, even if something
    // else still holds the table.
    ZELManager::sharedZELManager().removeObserver(this);
    closeSheet();
    if (tableView_) {
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
}

std::array<std::optional<kpStockDiagnosisController::ChartImage>, kpStockDiagnosisController::kSections>&
kpStockDiagnosisController::imageSlots() {
    // One set of slots for the whole program, not one per controller: a picture outlives the page
    // that received it and can be shown again for the same stock and option. That is also why a
    // filled slot proves nothing by itself and showsChart() compares the subject.
    static std::array<std::optional<ChartImage>, kSections> slots;
    return slots;
}

std::string kpStockDiagnosisController::chartSubject(int section) const {
    // Stock "S" with a chosen link "a" gives "S|a"; without a menu list or with a choice past its
    // end it gives "S|". The section must be in range, as it indexes indexs_ directly.
    const ZELInfoList* options = optionsOf(section);
    const std::size_t chosen = std::size_t(indexs_[std::size_t(section)]);
    return stockCode_ + "|" + (options && chosen < options->size() ? (*options)[chosen].text("link") : std::string());
}

bool kpStockDiagnosisController::showsChart(int section) const {
    // A picture kept from another stock or option never stands under this
    // one's name.
    const auto& slot = imageSlots()[std::size_t(section)];
    return !stockCode_.empty() && slot && slot->subject == chartSubject(section);
}

const ZELInfoList* kpStockDiagnosisController::optionsOf(int section) {
    // Points into the menu lists themselves, so the result is good only while that list is not
    // replaced. Null stands for both a section out of range and a list that has not been set, and
    // callers test for it before reading a choice.
    const std::optional<ZELInfoList>* lists[] = {&ZdJbmTitles, &ZdJsmTitles, &ZdJgTitles};
    if (section < 0 || section >= kSections || !*lists[section]) return nullptr;
    return &**lists[section];
}

int kpStockDiagnosisController::sectionCount() const {
    // Without a score row the table has no sections, which is how clean() empties the page.
    if (infoArray_.empty()) return 0;
    // A menu with fewer sections shows only those.
    const int listed = ZdMainTitles ? int(ZdMainTitles->size()) : 0;
    return std::min(kSections, listed);
}

// ---- What the stock page hands over

void kpStockDiagnosisController::setStockCode(const std::optional<std::string>& code) {
    // A missing code is treated like an unchanged one: the choices, words and decoded pictures
    // stay, and bRefresh_ goes false, which keeps sendPackage() from asking.
    if (code && *code != stockCode_) {
        stockCode_ = *code;
        // The code the charts of the stock before were written with.
        netscode_.clear();
        // Each section goes back to option 0, the same option that responds() requests once the
        // scores arrive. A choice left from the stock before would make those charts fail the
        // subject check.
        indexs_ = {};
        chartWords_ = {};
        // Nothing of the stock before is decoded on.
        for (int section = 0; section < kSections; ++section)
            dropDrawnChart(section);
        bRefresh_ = true;
    } else {
        bRefresh_ = false;
    }
}

void kpStockDiagnosisController::setGoodsName(const std::string& name) {
    goodsName_ = name;
    setTitleName(goodsName_);
}

void kpStockDiagnosisController::setStock(std::shared_ptr<stockSelf> stock) {
    kpBaseController::setStock(stock);
    if (!stock) return;
    setStockCode(stock->strCode);
    setGoodsName(stock->goodsName.value_or(""));
    // Comes after the code and the name are set, because it rewrites the label that joins the two.
    clean();
}

void kpStockDiagnosisController::clean() {
    infoArray_.clear();
    setLabelName();
    setLabelScore();
    if (tableView_) tableView_->reloadData();
}

std::string kpStockDiagnosisController::getSubName(int section) const {
    const ZELInfoList* options = optionsOf(section);
    const std::size_t chosen = std::size_t(indexs_[std::size_t(section)]);
    return options && chosen < options->size() ? (*options)[chosen].text("name") : std::string();
}

std::optional<std::string> kpStockDiagnosisController::getSubScore(int section) const {
    // Section 1 with choice 2 reads the key "squ". The bound of 3 is the width of the key table,
    // so a longer menu list yields no score for its further options. A row lacking the key also
    // yields nothing, not an empty score.
    const std::size_t chosen = std::size_t(indexs_[std::size_t(section)]);
    if (infoArray_.empty() || chosen >= 3) return std::nullopt;
    const char* key = kOptionScoreKeys[section][chosen];
    if (!infoArray_.front().has(key)) return std::nullopt;
    return infoArray_.front().text(key);
}

// ---- Screen

void kpStockDiagnosisController::loadView() {
    kpBaseController::loadView();
    bgView_ = ui::View::create<ui::View>();
    bgView_->setBackgroundColor(gfx::Color::black());
    view()->addSubview(bgView_);
    captionLabel_ = whiteLabel(100, 0, ui::TextAlignment::Left);
    captionLabel_->setText("说明:");
    nameLabel_ = whiteLabel(101, 0, ui::TextAlignment::Left);
    scoreLabel_ = whiteLabel(102, 0, ui::TextAlignment::Left);
    for (auto* label : {captionLabel_.get(), nameLabel_.get(), scoreLabel_.get()})
        bgView_->addSubview(label->sharedFromThis());
    // A stock may be set before the view is loaded, when the label setters find no labels and do
    // nothing. These calls fill in what was missed.
    setLabelName();
    setLabelScore();
    tableView_ = ui::View::create<ui::TableView>(gfx::Rect{}, ui::TableViewStyle::Plain);
    tableView_->setTag(106);
    tableView_->setBackgroundColor(gfx::Color::clear());
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setRowHeight(kRowHeight);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    bgView_->addSubview(tableView_);
    initTitleBar();
    setTitleName(goodsName_);
}

void kpStockDiagnosisController::setLabelName() {
    if (nameLabel_ && !stockCode_.empty()) nameLabel_->setText(goodsName_ + "(" + stockCode_ + ")");
}

void kpStockDiagnosisController::setLabelScore() {
    if (!scoreLabel_) return;
    if (infoArray_.empty())
        scoreLabel_->setText("");
    else if (infoArray_.front().has("z"))
        scoreLabel_->setText(infoArray_.front().text("z") + "分");
}

void kpStockDiagnosisController::layoutSubviewsForView(DelegatingView& root) {
    const double W = root.bounds().width(), H = root.bounds().height();
    bgView_->setFrame(root.bounds());
    const bool portrait = layoutOverlay(root.bounds());
    const double y = portrait ? 49 : 5;
    // The row of labels is followed by the table 25 points lower in both orientations: 49 and 74
    // upright, 5 and 30 sideways.
    captionLabel_->setFrame({0, y, 40, 20});
    nameLabel_->setFrame({30, y, 90, 20});
    scoreLabel_->setFrame({130, y, 25, 20});
    tableView_->setFrame(portrait ? gfx::Rect{0, 74, W, H - 74} : gfx::Rect{0, 30, W, H - 30});
    // Cells and headers take their frames from the table's width, and charts are decoded for the
    // size of their area, so a new frame needs them built again.
    tableView_->reloadData();
    layoutHeaderControls();
}

void kpStockDiagnosisController::layoutHeaderControls() {
    const gfx::Rect frame = isPortrait() ? gfx::Rect{125, 5, 200, 30} : gfx::Rect{165, 5, 240, 30};
    // A header built without a score has no option button, so the lookup by tag may find nothing.
    for (auto& [section, header] : tableHeadViewArray_)
        if (auto* control = header->viewWithTag(kHeaderControlTagBase + section)) control->setFrame(frame);
}

void kpStockDiagnosisController::backButtonTouched() {
    if (backControl_) backControl_->pushGGZDViewController();
}

// ---- Requests

void kpStockDiagnosisController::sendPackage() {
    // The wait shows only while a reply is awaited: a stock with the code
    // already shown sends nothing and keeps the page as it is.
    if (!bRefresh_ || stockCode_.empty()) return;
    showWait();
    askAboutShown(ZELRequest_StockZhenduan::requestWithObserver(this, stockCode_));
}

void kpStockDiagnosisController::sendDetail(const std::string& code, const std::string& link) {
    // An option without a link has no chart to ask for. The code is passed in because it may be
    // the one taken from a detail reply instead of stockCode_. The waiting words are only stored
    // here; both callers reload the table afterwards to show them.
    if (link.empty()) return;
    if (const int section = sectionOfLink(link); section >= 0 && !showsChart(section))
        chartWords_[std::size_t(section)] = kChartLoadingText;
    askAboutShown(ZELRequest_StockZhenduanDetailed::requestWithObserver(this, code, link));
}

int kpStockDiagnosisController::sectionOfLink(const std::string& link) const {
    // The first section that lists the link wins, so a link has to be unique across the sections
    // for its replies to reach the right one. -1 means that no menu list has it, and callers must
    // test for that before using it as an index.
    for (int section = 0; section < kSections; ++section) {
        const ZELInfoList* options = optionsOf(section);
        if (!options) continue;
        for (const auto& option : *options)
            if (option.text("link") == link) return section;
    }
    return -1;
}

std::optional<std::string> kpStockDiagnosisController::chosenLinkBeside(const std::string& link) const {
    const int section = sectionOfLink(link);
    if (section < 0) return std::nullopt;
    // Not null here: sectionOfLink() has just found the link in this list. A choice past the end
    // of the list gives an empty link, unlike the missing value for a link that belongs to no
    // section.
    const ZELInfoList* options = optionsOf(section);
    const std::size_t chosen = std::size_t(indexs_[std::size_t(section)]);
    return chosen < options->size() ? (*options)[chosen].text("link") : std::string();
}

std::string kpStockDiagnosisController::shownSubject(const ZELBaseRequest& request) const {
    // The code only: the detail replies name the stock by a code of their
    // own (netscode), which a chart request then carries.
    std::string subject = stockCode_;
    // Uses the link chosen now in the request's section, not the link requested. A request for "a"
    // gives "S|a" while "a" is chosen, and "S|b" once the user has moved to "b", so its subject
    // changes with the choice. A link in no section stands for itself.
    if (auto* detail = dynamic_cast<const ZELRequest_StockZhenduanDetailed*>(&request))
        subject += "|" + chosenLinkBeside(detail->link).value_or(detail->link);
    return subject;
}

void kpStockDiagnosisController::responds(ZELBaseRequest& request) {
    // A reply for a stock no longer shown, or the chart of an option no
    // longer chosen, is dropped.
    if (!answersShown(request)) return;
    // Both kinds of request answer here and are told apart by their type: detail is null for a
    // score request. A score reply leads to further requests, whose replies come back through this
    // same method.
    auto* answer = request.response.get();
    auto* detail = dynamic_cast<ZELRequest_StockZhenduanDetailed*>(&request);
    // The section whose chart the request asked for (-1 for a score request).
    const int asked = detail ? sectionOfLink(detail->link) : -1;
    if (!answer || !answer->bsucess) {
        // The diagnosis says why it did not come; a chart that did not come
        // says so in its area, unless its section shows its chart.
        if (dynamic_cast<ZELRequest_StockZhenduan*>(&request)) {
            showFailure(request);
            return;
        }
        hideWait();
        if (asked >= 0 && !showsChart(asked)) {
            chartWords_[std::size_t(asked)] = kpWaitingSign::failureWords(request);
            if (tableView_) tableView_->reloadData();
        }
        return;
    }
    hideWait();
    if (dynamic_cast<ZELRequest_StockZhenduan*>(&request)) {
        auto* list = dynamic_cast<ZELInfoListResponse*>(answer);
        // A reply that succeeds but holds no rows only raises the alert; infoArray_ and the table
        // stay as they were.
        if (!list || list->infolistArray.empty()) {
            auto alert = ui::View::create<ui::AlertView>("温馨提示", kNoDataMessage, nullptr, std::string("关闭"));
            alert->show();
            return;
        }
        // Must be set before the loop below, since sectionCount() is 0 while infoArray_ is empty
        // and no chart would be requested.
        infoArray_ = list->infolistArray;
        setLabelName();
        setLabelScore();
        for (int section = 0; section < sectionCount(); ++section)
            if (const ZELInfoList* options = optionsOf(section); options && !options->empty())
                sendDetail(stockCode_, options->front().text("link"));
        // The sections with their charts, or the words of their wait.
        if (tableView_) tableView_->reloadData();
        return;
    }
    if (detail) {
        auto* list = dynamic_cast<ZELInfoListResponse*>(answer);
        if (list) {
            const ZELInfoList& rows = list->infolistArray;
            // The pictures looked for by their column, found once.
            const ZELInfoList::KeyReader pictures(rows, "imgdata");
            for (std::size_t i = 0; i < rows.size(); ++i) {
                auto bytes = pictures.bytesAt(i);
                if (!bytes) continue;
                const ZELInfoDictionary row = rows[i];
                // Kept for datePickerDoneClick(), which prefers this code over stockCode_ for
                // later chart requests.
                netscode_ = row.text("scode");
                // The row itself says which section its picture belongs to, so one reply can fill
                // several sections, including others than the one asked for. Values outside the
                // sections are skipped before they are used as an index.
                const int type = foundation::text::intValue(row.text("itype"));
                if (type < 0 || type >= kSections) continue;
                // Tagged with the stock and option chosen at this moment, the pair showsChart()
                // compares. The new bytes replace the section's former picture, and chartImage()
                // notices the change by comparing them with those it last decoded.
                imageSlots()[std::size_t(type)] = ChartImage{chartSubject(type), std::move(*bytes)};
                chartWords_[std::size_t(type)].clear();
            }
        }
        // The section asked for waits no more: a picture may yet come with
        // another section's answer, which then takes the words' place.
        if (asked >= 0 && !showsChart(asked) && chartWords_[std::size_t(asked)] == kChartLoadingText)
            chartWords_[std::size_t(asked)] = kNoChartText;
        if (tableView_) tableView_->reloadData();
    }
}

// ---- Sections

int kpStockDiagnosisController::numberOfSectionsInTableView(ui::TableView&) {
    return sectionCount();
}

int kpStockDiagnosisController::numberOfRowsInSection(ui::TableView&, int) {
    return 1;
}

std::optional<double> kpStockDiagnosisController::heightForHeaderInSection(ui::TableView&, int) {
    return headerHeight();
}

std::shared_ptr<ui::View> kpStockDiagnosisController::viewForHeaderInSection(ui::TableView& table, int section) {
    // The header view is kept per section, but its contents are rebuilt on each call, so scores,
    // option name and width are current after a reload.
    auto& header = tableHeadViewArray_[section];
    if (!header) {
        auto image = ui::View::create<ui::ImageView>(gfx::Image::named("gray_combobox.png"));
        // The option button sits inside this image view and gets its touches through it.
        image->setUserInteractionEnabled(true);
        header = image;
    }
    // Walks a copy of the list, because removing a view changes the header's own list during the
    // loop.
    for (auto& sub : std::vector<std::shared_ptr<ui::View>>(header->subviews())) sub->removeFromSuperview();
    const double W = table.bounds().width();
    header->setFrame({0, 0, W, headerHeight()});
    const char* key = kSectionScoreKeys[section];
    if (infoArray_.empty() || !infoArray_.front().has(key)) return header;

    auto label = whiteLabel(0, 1, ui::TextAlignment::Left);
    // Dark on the light header, like the option's name beside it.
    label->setTextColor(kHeaderTextColor);
    label->setFrame({5, 0, W / 2 - 5, 30});
    const std::string name = ZdMainTitles && std::size_t(section) < ZdMainTitles->size()
                                 ? (*ZdMainTitles)[std::size_t(section)].text("name")
                                 : std::string();
    label->setText(name + ":" + infoArray_.front().text(key) + "分");
    header->addSubview(label);

    auto control = ui::View::create<kpCheckboxButton>(isPortrait() ? gfx::Rect{125, 5, 200, 30}
                                                                   : gfx::Rect{165, 5, 240, 30});
    control->setBackgroundColor(gfx::Color::clear());
    // The tag carries the section: section 1 gets the base plus 1, and showPicker() subtracts the
    // base again. layoutHeaderControls() finds the button by the same tag.
    control->setTag(kHeaderControlTagBase + section);
    control->setNameStr(getSubName(section));
    control->setScoreCount(foundation::text::intValue(getSubScore(section).value_or("")));
    // The handler is stored in the button itself, so it captures a plain pointer; a shared one
    // would make the button own itself and never be freed.
    kpCheckboxButton* raw = control.get();
    control->addTarget(static_cast<const void*>(this), [this, raw](ui::Control*) { actionSelected(*raw); },
                       ui::ControlEvents::TouchUpInside);
    header->addSubview(control);
    return header;
}

std::shared_ptr<ui::TableViewCell> kpStockDiagnosisController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                     ui::IndexPath indexPath) {
    // A reused cell already has its image view and label, which are found again by tag. Frames,
    // picture and words are set on each pass, since the cell may last have served another section
    // or another table width.
    auto cell = table.dequeueReusableCellWithIdentifier(kCellId);
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kCellId);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setBackgroundColor(gfx::Color::clear());
        cell->contentView().setBackgroundColor(gfx::Color::clear());
        auto image = ui::View::create<ui::ImageView>();
        image->setTag(kImageTag);
        cell->contentView().addSubview(image);
        auto words = whiteLabel(kChartWordsTag, 1, ui::TextAlignment::Center);
        words->setNumberOfLines(2);
        cell->contentView().addSubview(words);
    }
    auto* image = dynamic_cast<ui::ImageView*>(cell->contentView().viewWithTag(kImageTag));
    auto* words = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(kChartWordsTag));
    const double W = table.bounds().width();
    // Has to precede the call to chartImage(), which takes the decoding size from the image view's
    // bounds.
    image->setFrame({W / 4, 0, W / 2, kRowHeight});
    words->setFrame({0, 0, W, kRowHeight});
    const int section = indexPath.section;
    if (section < 0 || section >= kSections) return cell;
    const bool shown = showsChart(section);
    // A chart no longer shown here (another stock or option) is not
    // decoded on.
    if (!shown) dropDrawnChart(section);
    const auto chart = shown ? chartImage(section, image->bounds().size) : nullptr;
    // Set even when null, so that a reused cell does not keep the picture of another section.
    image->setImage(chart);
    // While its picture is decoded, the area says that its chart comes.
    const bool decoding = shown && !chart && drawnCharts_[std::size_t(section)].decoding;
    words->setText(decoding ? std::string(kChartLoadingText)
                   : shown  ? std::string()
                            : chartWords_[std::size_t(section)]);
    return cell;
}

std::shared_ptr<const gfx::Image> kpStockDiagnosisController::chartImage(int section, gfx::Size size) {
    // A picture far larger than its area is decoded at about the area's
    // pixels, not whole: the area shows no more of it.
    const double scale = ui::Screen::mainScreen().scale();
    // Rounded up to whole pixels: 160.25 points at scale 2 is 320.5 and becomes 321.
    const int width = int(std::ceil(size.width * scale)), height = int(std::ceil(size.height * scale));
    if (width <= 0 || height <= 0) return nullptr; // not laid out yet: nothing to draw
    // The slot is read without a test, so this method may be called only for a section for which
    // showsChart() is true.
    const std::vector<std::uint8_t>& png = imageSlots()[std::size_t(section)]->png;
    DrawnChart& drawn = drawnCharts_[std::size_t(section)];
    // Other bytes drop the old picture at once, as it shows something else. With the same bytes
    // and only a new size, the old picture stays in place until the new one is ready.
    if (drawn.png != png) {
        dropDrawnChart(section);
        drawn.png = png;
    } else if (drawn.width == width && drawn.height == height) {
        return drawn.image; // made, or being made
    }
    // Decoded over the next turns; meanwhile the same picture at the size
    // before, if any.
    drawn.width = width, drawn.height = height;
    drawn.decoding =
        std::make_unique<gfx::PngDecodeInTurns>(png, width, height, 1, [this, section](gfx::ImagePtr image) {
            chartDecoded(section, std::move(image));
        });
    return drawn.image;
}

void kpStockDiagnosisController::chartDecoded(int section, std::shared_ptr<const gfx::Image> image) {
    DrawnChart& drawn = drawnCharts_[std::size_t(section)];
    // The finished picture is stored and the decoder cleared before the reload, because the reload
    // runs cellForRowAtIndexPath() again. That call finds the same bytes and size, takes this
    // picture and no longer shows the waiting words.
    drawn.image = std::move(image);
    drawn.decoding.reset();
    if (tableView_) tableView_->reloadData();
}

void kpStockDiagnosisController::dropDrawnChart(int section) {
    // A fresh entry releases the picture, the copied bytes and any decoder still at work, and
    // forgets the size. The PNG in imageSlots() is untouched, so the chart can be decoded again
    // later.
    drawnCharts_[std::size_t(section)] = DrawnChart{};
}

// ---- Option picker

void kpStockDiagnosisController::actionSelected(ui::Button& control) {
    showPicker(control.tag());
}

void kpStockDiagnosisController::showPicker(int tag) {
    const int section = tag - kHeaderControlTagBase;
    if (section < 0 || section >= kSections || !isViewLoaded()) return;
    // At most one sheet is up: an earlier one is closed before its members are overwritten.
    closeSheet();
    const double width = view()->bounds().width();
    actionSheet_ = ui::View::create<ui::ActionSheet>();
    auto toolbar = ui::View::create<ui::Toolbar>(gfx::Rect{0, 0, width, 44});
    toolbar->setBarStyle(ui::BarStyle::Black);
    toolbar->setItems({std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::FlexibleSpace),
                       std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::Done, this,
                                                           [this](ui::BarButtonItem*) { datePickerDoneClick(); })});
    toolbar->sizeToFit();
    actionSheet_->addSubview(toolbar);
    picker_ = ui::View::create<ui::PickerView>(gfx::Rect{0, 44, width, 216});
    // The plain section, without the base used for header tags. The data source and delegate
    // methods below read it to find their menu list.
    picker_->setTag(section);
    picker_->setShowsSelectionIndicator(true);
    picker_->setDataSource(this);
    picker_->setDelegate(this);
    actionSheet_->addSubview(picker_);
    picker_->reloadAllComponents();
    // After the reload, so that the row to be selected exists; the wheel opens on the option now
    // in use.
    picker_->selectRow(indexs_[std::size_t(section)], 0, false);
    if (!actionSheet_->showInView(*view())) return;
    // 44 for the toolbar plus 216 for the picker makes 260 points in height.
    actionSheet_->setBounds({0, 0, width, 44 + 216});
}

void kpStockDiagnosisController::closeSheet() {
    // The picker is cut off before the sheet goes, so that closing cannot report a row. picker_
    // itself stays set, and calling this again, or with no sheet open, does no harm.
    if (picker_) {
        picker_->setDataSource(nullptr);
        picker_->setDelegate(nullptr);
    }
    if (actionSheet_ && actionSheet_->isModalShown()) actionSheet_->dismissWithClickedButtonIndex(0, true);
    actionSheet_.reset();
}

int kpStockDiagnosisController::numberOfRowsInComponent(ui::PickerView& pickerView, int) {
    // As many rows as the section has options (the firm's menu may list fewer than three).
    const ZELInfoList* options = optionsOf(pickerView.tag());
    return options ? int(options->size()) : 0;
}

std::optional<std::string> kpStockDiagnosisController::titleForRow(ui::PickerView& pickerView, int row, int) {
    const ZELInfoList* options = optionsOf(pickerView.tag());
    if (!options || row < 0 || std::size_t(row) >= options->size()) return std::nullopt;
    return (*options)[std::size_t(row)].text("name");
}

void kpStockDiagnosisController::didSelectRow(ui::PickerView& pickerView, int row, int) {
    const int section = pickerView.tag();
    const ZELInfoList* options = optionsOf(section);
    if (!options || row < 0 || std::size_t(row) >= options->size()) return;
    // The choice takes effect as soon as the wheel reports a row, not on Done. From then on the
    // former option's chart no longer passes showsChart(), while the request for the new one waits
    // for datePickerDoneClick().
    indexs_[std::size_t(section)] = row;
    link_ = (*options)[std::size_t(row)].text("link");
}

void kpStockDiagnosisController::datePickerDoneClick() {
    if (!picker_) return;
    const int section = picker_->tag();
    closeSheet();
    const ZELInfoList* options = optionsOf(section);
    const std::size_t chosen = std::size_t(indexs_[std::size_t(section)]);
    if (!options || chosen >= options->size()) return;
    // Until a detail reply has supplied netscode_, the stock's own code is sent. Choosing the same
    // option again also sends a request, though its chart stays visible while the reply is
    // awaited.
    sendDetail(netscode_.empty() ? stockCode_ : netscode_, (*options)[chosen].text("link"));
    // Brings the new option's name and score into the header, and its chart or the waiting words
    // into the cell.
    if (tableView_) tableView_->reloadData();
}
