/*
 * Shows rows read from JSON replies as a grid made of two tables: names on the left, and the value
 * columns on the right inside a view that scrolls sideways. Both tables read jsonArray_ and are
 * kept at the same height and selection, so that they look like one. market_ selects the captions,
 * the JSON keys and the request path. A request sets the shown rows aside in backupArray_, and the
 * reply then replaces them, joins them or brings them back, after which the columns are measured
 * and the tables reloaded. Sorting, changing the group and pulling up at the bottom alter the
 * sort, kind or page first and then send again.
 */
#include "market/kpSimpleGridController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "foundation/DelayedCall.h"
#include "foundation/Format.h"
#include "foundation/Text.h"
#include "gfx/Image.h"
#include "gfx/Text.h"
#include "kit/ZELNetwork.h"
#include "market/RukRefreshTableHeaderView.h"
#include "market/kpJsonRows.h"
#include "market/kpSimpleGridNameView.h"
#include "shell/DrawingFunctions.h"
#include "shell/GlobalConfig.h"
#include "shell/MyColor.h"
#include "shell/TextFilling.h"
#include "ui/Animation.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

namespace {

// captions and keys belong together by index and must be equally long: calcWidth() walks the keys
// and reads the caption at the same index.
struct ColumnSet {
    const char* nameKey;
    const char* codeKey; // null: no code under the name
    std::vector<const char*> captions;
    std::vector<const char*> keys;
};

// The kind is the index into this table, so the order of the entries matters. The table is static,
// so the returned reference stays valid after the call.
const ColumnSet& columnSet(std::int32_t kind) {
    static const ColumnSet sets[kpSimpleGridController::kKinds] = {
        {"codename",
         "code",
         {"成交价", "开盘", "最高价", "最低价", "昨收价", "单笔成交量", "单笔成交金额", "总成交量", "总成交金额"},
         {"newprice", "open", "high", "low", "preclose", "volum", "cash", "totalvolum", "totalcash"}},
        {"name",
         nullptr,
         {"开盘价", "收盘价", "最高价", "最低价", "涨跌", "涨跌幅", "成交量", "成交额", "时间"},
         {"kpj", "spj", "zgj", "zdj", "zd", "zdf", "cjl", "cjje", "time"}},
        {"codename", "code", {"成交价", "开盘", "最高价", "最低价", "昨收价"}, {"newprice", "open", "high", "low", "preclose"}},
        {"pz",
         nullptr,
         {"交割月", "昨结算", "开盘价", "最高价", "最低价", "收盘价", "今结算", "涨跌", "成交量", "空盘量", "增减量",
          "成交额", "时间"},
         {"jgy", "zjs", "kpj", "zgj", "zdj", "spj", "jjs", "zd", "cjl", "kpl", "zjl", "cje", "time"}},
        {"n", "c", {"单位净值", "累计净值", "时间"}, {"j", "l", "t"}},
        {"n", "c", {"单位净值", "累计净值", "涨跌", "涨跌幅", "时间"}, {"d", "l", "zd", "zdf", "t"}},
    };
    // A kind out of range falls to the nearest end: -1 gives the first set.
    return sets[std::clamp(kind, 0, kpSimpleGridController::kKinds - 1)];
}

// The two tables reuse cells under separate names because their cells hold different views, which
// are found again by the tags below.
constexpr const char* kNameCellId = "kp_Gridcell_name";
constexpr const char* kPriceCellId = "kp_gridcell_price";
constexpr int kNameViewTag = 100;
constexpr int kPriceViewTag = 101;
constexpr int kTitleLabelTag = 102;
// Both delayed calls that end the loading state are filed under this name, so that
// doneLoadingTableViewData() can cancel them together.
constexpr const char* kDoneLoadingAction = "kpSimpleGridDoneLoading";

// The row count the server has, carried by a page's last row.
std::int32_t countOf(const foundation::Value& row) {
    // The count may come as a string or as a number. Negative values become 0, and the upper bound
    // keeps the narrowing to 32 bits from overflowing.
    const foundation::Value& count = row["count"];
    const std::int64_t n = count.isString() ? foundation::text::intValue(count.stringValue()) : count.integerValue();
    return std::int32_t(std::clamp<std::int64_t>(n, 0, INT32_MAX));
}

// Rounds up so that a fraction of a point does not cut the last character. Without a font the
// width is 0.
double textWidth(const std::string& text, std::int32_t fontType) {
    const auto font = FontForType(fontType);
    return font ? std::ceil(gfx::measureText(text, *font).width) : 0;
}

std::shared_ptr<ui::View> stretchedImage(const char* name) {
    auto image = gfx::Image::named(name);
    return ui::View::create<ui::ImageView>(image ? image->stretchable(3, 0) : nullptr);
}

} // namespace

// market_ must be settled before resetMarket(), which picks the columns by it.
kpSimpleGridController::kpSimpleGridController(std::int32_t market) {
    market_ = std::clamp(market, 0, kKinds - 1);
    if (market_ == 4) groupName_ = "集合理财";
    initData();
    resetMarket();
}

// One number serves as both kind and group index, but each is clamped to its own range. With three
// names and current 7 the group index becomes 2. With no names it is 0 and groupName_ keeps what
// the first constructor gave it.
kpSimpleGridController::kpSimpleGridController(std::vector<std::string> groupNames, std::int32_t current)
    : kpSimpleGridController(current) {
    groupNames_ = std::move(groupNames);
    currentGroupIndex_ = std::clamp(current, 0, std::max(0, std::int32_t(groupNames_.size()) - 1));
    if (std::size_t(currentGroupIndex_) < groupNames_.size()) groupName_ = groupNames_[std::size_t(currentGroupIndex_)];
}

kpSimpleGridController::~kpSimpleGridController() {
    // The reply handler and the delayed calls capture this, so both are cancelled before the
    // members go.
    task_.cancel();
    foundation::cancelPreviousPerformRequests(this);
    // The tables hold this object as data source and delegate, and another owner may keep them
    // alive longer. They are null if the screen was not loaded.
    for (auto* table : {tableViewName_.get(), tableViewPrice_.get()})
        if (table) {
            table->setDataSource(nullptr);
            table->setDelegate(nullptr);
        }
    if (scrollViewPrice_) scrollViewPrice_->setDelegate(nullptr);
}

// An address set beforehand wins over the network's host. With neither, the result is empty and
// doHttpRequest() sends nothing.
std::string kpSimpleGridController::baseURL() const {
    if (!baseURL_.empty()) return baseURL_;
    return ZELNetwork::hasNetwork() ? "http://" + ZELNetwork::network().host() : std::string();
}

// ---- Data

void kpSimpleGridController::initData() {
    // Puts the list back to its first page, sorted by column 1 ascending, with no rows held and
    // none selected.
    offset_ = 1;
    page_ = 1;
    sordId_ = 1;
    appendFlag_ = false;
    jsonArray_.clear();
    backupArray_.clear();
    recvLines_ = 0;
    selectedRow_ = -1;
}

// The widths stay 0 until calcWidth() measures them, but there is already one for each key.
void kpSimpleGridController::resetMarket() {
    setKeyNameArray();
    fieldsWidths_.assign(keyArray_.size(), 0);
}

// Replaces keys and captions together. Order buttons built before this call carry the old columns,
// so initOrderBar() has to follow once the title row exists.
void kpSimpleGridController::setKeyNameArray() {
    const ColumnSet& set = columnSet(market_);
    nameKey_ = set.nameKey;
    codeKey_ = set.codeKey ? std::optional<std::string>(set.codeKey) : std::nullopt;
    fieldsName_.assign(set.captions.begin(), set.captions.end());
    keyArray_.assign(set.keys.begin(), set.keys.end());
}

// Only kinds 3 and 5 have a page to ask for. The sort column goes out with its sign: page 2 sorted
// by column 3 descending ends in "index=2&sortby=-3".
std::optional<std::string> kpSimpleGridController::pagePath() const {
    if (market_ == 3) return foundation::format("/cy/QQ/QQQH.aspx?index=%d&size=%d", page_, kPageSize);
    if (market_ == 5)
        return foundation::format("/cy/JZ/JJJZ.aspx?size=%d&index=%d&sortby=%d", kPageSize, page_, int(sordId_));
    return std::nullopt;
}

void kpSimpleGridController::saveArray() {
    backupArray_ = jsonArray_;
}

void kpSimpleGridController::getArray() {
    jsonArray_ = backupArray_;
}

// The rows are set aside before the list is emptied, because an appending reply builds on that
// copy and a failed one restores it.
void kpSimpleGridController::doHttpRequest() {
    saveArray();
    jsonArray_.clear();
    reloadData();
    const auto path = pagePath();
    const std::string base = baseURL();
    if (!path || base.empty()) return;
    // An earlier request still under way is dropped, so that its reply cannot overwrite the newer
    // one's rows.
    task_.cancel();
    net::HttpRequest request;
    request.url = base + *path;
    request.timeoutSeconds = kReplyTimeout;
    request.maxBodyBytes = kMaxReplyBytes;
    task_ = net::HttpClient::sendAsync(std::move(request), [this](net::HttpResult result) {
        // ok() is tested first, since the response is only read when the request went through. Any
        // status other than 200 is treated like a failed connection.
        if (!result.ok() || result.response->status != 200) {
            // The rows shown before the request stay.
            getArray();
            reloadData();
            if (reloading_) doneLoadingTableViewData();
            return;
        }
        const auto& body = result.response->body;
        handleCMSPackage(std::string(body.begin(), body.end()));
    });
}

// False means that the body could not be read as rows. An empty list is a valid answer and returns
// true, though both bring the former rows back.
bool kpSimpleGridController::handleCMSPackage(const std::string& body) {
    auto read = kpReadJsonRows(body, kMaxJsonDepth);
    if (!read) {
        getArray();
        reloadData();
        if (reloading_) doneLoadingTableViewData();
        return false;
    }
    std::vector<foundation::Value> rows = std::move(*read);
    if (rows.empty()) {
        getArray();
        // An empty page counts as nothing received, even though the former rows are on screen
        // again.
        recvLines_ = 0;
        reloadData();
        refreshBottomText();
        if (reloading_) doneLoadingTableViewData();
        return true;
    }
    // doHttpRequest() emptied jsonArray_, so the new page is joined to the saved copy. Rows beyond
    // kMaxRows are dropped, and the flag is cleared so that a later plain request replaces the
    // list.
    if (pagesByPulling() && appendFlag_) {
        jsonArray_ = backupArray_;
        for (auto& row : rows)
            if (jsonArray_.size() < kMaxRows) jsonArray_.push_back(std::move(row));
        appendFlag_ = false;
    } else {
        if (rows.size() > kMaxRows) rows.resize(kMaxRows);
        jsonArray_ = std::move(rows);
    }
    updateData();
    if (pagesByPulling() && reloading_ && offset_ < total_)
        foundation::performAfterDelay(this, kDoneLoadingAction, 0.1, [this] { doneLoadingTableViewData(); });
    else if (reloading_)
        doneLoadingTableViewData();
    return true;
}

// recvLines_ counts all rows held, not just the last page. After an append, the last row held
// supplies the total. The widths are measured before the reload, so the cells take the new table
// sizes.
void kpSimpleGridController::updateData() {
    recvLines_ = std::int32_t(jsonArray_.size());
    total_ = jsonArray_.empty() ? 0 : countOf(jsonArray_.back());
    calcWidth();
    reloadData();
    refreshBottomText();
}

// Either table may still be missing before loadView(). The bottom line is placed last because its
// position depends on the content height after the reload.
void kpSimpleGridController::reloadData() {
    if (tableViewName_) tableViewName_->reloadData();
    if (tableViewPrice_) tableViewPrice_->reloadData();
    placeBottomView();
}

// Measures the name column, then each value column, and finally lays out the tables and the header
// buttons. It needs rows, captions and keys of the same kind.
void kpSimpleGridController::calcWidth() {
    xSpace_ = 16;
    // The name column names the values' rows: it never takes their room. A
    // name wider than half the view ends in "…" (and only the start of it
    // that reaches past that room is measured).
    const double room = isViewLoaded() ? std::max(kNameWidth, std::floor(view()->bounds().width() / 2))
                                       : std::numeric_limits<double>::infinity();
    const auto nameFont = FontForType(1);
    double name = kNameWidth;
    for (const auto& row : jsonArray_) {
        const std::string whole = row[nameKey_].stringValue();
        std::string_view text = whole;
        if (nameFont && std::isfinite(room)) text = TextFillingWidth(text, *nameFont, room);
        name = std::max(name, textWidth(std::string(text), 1));
    }
    nameWidth_ = std::min(name, room);
    double sum = 0;
    fieldsWidths_.assign(keyArray_.size(), 0);
    for (std::size_t i = 0; i < keyArray_.size(); ++i) {
        // Starts from the caption, so a column is at least as wide as its heading even when it has
        // no rows.
        double w = textWidth(fieldsName_[i], 2);
        for (const auto& row : jsonArray_) {
            std::string text = kpSimpleGridPriceView::shownValue(keyArray_[i], row).text;
            // A zdf value is measured with its percent sign even if the reply leaves it out: 1.25
            // is measured as "1.25%".
            if (keyArray_[i] == "zdf" && (text.empty() || text.back() != '%')) text += "%";
            w = std::max(w, textWidth(text, 3));
        }
        fieldsWidths_[i] = std::int32_t(w);
        sum += fieldsWidths_[i];
    }
    // The widths are kept without a screen. The frames wait for layoutSubviewsForView(), which
    // calls this method again.
    if (!isViewLoaded()) return;
    const double W = view()->bounds().width();
    const std::int32_t n = fieldsCount();
    // Columns that do not fill the view share the spare room as wider gaps. With W 320, names 80,
    // three columns and sum 120, 120 + 48 is below 240, so the gap grows from 16 to (240 - 120) /
    // 3 = 40. Testing n first avoids a division by zero.
    if (n > 0 && sum + n * xSpace_ < W - nameWidth_) xSpace_ = std::int32_t((W - nameWidth_ - sum) / n);
    const double tableWidth = sum + n * xSpace_;
    const double H = view()->bounds().height();
    tableViewName_->setFrame({0, kTitleHeight, nameWidth_, H - kTitleHeight});
    scrollViewPrice_->setFrame({nameWidth_, kTitleHeight, W - nameWidth_, H - kTitleHeight});
    scrollViewPrice_->setContentSize({tableWidth, H - kTitleHeight});
    // The table is at least as wide as the visible part, so the rows reach the right edge. If the
    // columns need more, the surrounding view scrolls sideways.
    tableViewPrice_->setFrame({0, 0, std::max(tableWidth, W - nameWidth_), H - kTitleHeight});
    nameTitleView_->setFrame({0, 0, nameWidth_, kHeaderHeight});
    orderTitleView_->setFrame({0, 0, std::max(tableWidth, W - nameWidth_), kHeaderHeight});
    double x = 0;
    for (std::size_t i = 0; i < orderButtons_.size() && i < fieldsWidths_.size(); ++i) {
        // A button covers its column's width and the 16 points before it, ending where the next
        // column starts. With gap 24 and width 40 the first runs from 8 to 64, and x moves on to
        // 64.
        orderButtons_[i]->setFrame({x + xSpace_ - 16, 0, double(fieldsWidths_[i]) + 16, kHeaderHeight});
        x += fieldsWidths_[i] + xSpace_;
    }
}

// ---- Screen

void kpSimpleGridController::loadView() {
    // The base class comes first, since view() is used right below. Most frames stay empty here
    // and are set by layoutSubviewsForView().
    kpBaseController::loadView();
    bgView_ = ui::View::create<ui::View>();
    bgView_->setBackgroundColor(gfx::Color::black());
    view()->addSubview(bgView_);

    titlebar_ = ui::View::create<ui::ImageView>(gfx::Image::named("title_bg.png"));
    titlebar_->setUserInteractionEnabled(true);
    auto title = ui::View::create<ui::Label>();
    title->setTag(kTitleLabelTag);
    title->setTextColor(gfx::Color::whiteColor());
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setBackgroundColor(gfx::Color::clear());
    titlebar_->addSubview(title);
    for (bool right : {false, true}) {
        auto arrow = ui::Button::buttonWithType(ui::ButtonType::Custom);
        auto image = gfx::Image::named(right ? "rightarrow.png" : "leftarrow.png");
        arrow->setImage(image, ui::ControlState::Normal);
        // navBtnTouchDown() tells the direction by this tag: 104 is forward, anything else is
        // back.
        arrow->setTag(right ? 104 : 103);
        arrow->setFrame({0, 4, image ? image->size().width : 30, image ? image->size().height : 28});
        // The handler takes a plain pointer: a shared one stored inside the button itself would
        // keep the button alive for good.
        ui::Button* raw = arrow.get();
        arrow->addTarget(static_cast<const void*>(this), [this, raw](ui::Control*) { navBtnTouchDown(*raw); },
                         ui::ControlEvents::TouchDown);
        arrow->setEnabled(!groupNames_.empty());
        titlebar_->addSubview(arrow);
        (right ? rightArrow_ : leftArrow_) = arrow;
    }
    bgView_->addSubview(titlebar_);

    // Both tables are made alike. The equal row height is what lets one scroll offset line up the
    // rows of both.
    auto makeTable = [this] {
        auto table = ui::View::create<ui::TableView>(gfx::Rect{}, ui::TableViewStyle::Plain);
        table->setBackgroundColor(gfx::Color::black());
        table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        table->setRowHeight(kRowHeight);
        table->setShowsVerticalScrollIndicator(false);
        table->setDataSource(this);
        table->setDelegate(this);
        return table;
    };
    tableViewName_ = makeTable();
    bgView_->addSubview(tableViewName_);
    scrollViewPrice_ = ui::View::create<ui::ScrollView>();
    scrollViewPrice_->setBackgroundColor(gfx::Color::black());
    scrollViewPrice_->setBounces(false);
    bgView_->addSubview(scrollViewPrice_);
    tableViewPrice_ = makeTable();
    // The movements are split: the outer view scrolls sideways, the table inside it up and down.
    scrollViewPrice_->addSubview(tableViewPrice_);

    // The two title rows are not added to a parent here. The tables fetch them through
    // viewForHeaderInSection().
    nameTitleView_ = stretchedImage("gridtitlebg_left.png");
    auto caption = ui::View::create<ui::Label>(gfx::Rect{0, 0, kNameWidth, kHeaderHeight});
    caption->setText("名称");
    caption->setTextColor(gfx::Color::whiteColor());
    caption->setTextAlignment(ui::TextAlignment::Center);
    caption->setBackgroundColor(gfx::Color::clear());
    if (auto font = FontForType(1)) caption->setFont(*font);
    nameTitleView_->addSubview(caption);
    orderTitleView_ = stretchedImage("gridtitlebg_right.png");
    orderTitleView_->setUserInteractionEnabled(true);
    // Must come after orderTitleView_ is made, because initOrderBar() builds no buttons without
    // it.
    initOrderBar();
    setTitleText();
}

// Throws the old buttons away and builds one for each caption, so it can be called again whenever
// the kind changes.
void kpSimpleGridController::initOrderBar() {
    for (auto& button : orderButtons_) button->removeFromSuperview();
    orderButtons_.clear();
    if (!orderTitleView_) return;
    for (std::size_t i = 0; i < fieldsName_.size(); ++i) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        // Tags start at 1 because sordId_ stores the direction as a sign, and 0 could not carry
        // one.
        button->setTag(int(i) + 1);
        if (auto font = FontForType(1)) button->titleLabel().setFont(*font);
        ui::Button* raw = button.get();
        button->addTarget(static_cast<const void*>(this), [this, raw](ui::Control*) { orderButtonDown(*raw); },
                          ui::ControlEvents::TouchDown);
        button->setEnabled(market_ == 5);
        orderTitleView_->addSubview(button);
        orderButtons_.push_back(button);
    }
    setOrderButtons();
}

// The size of sordId_ names the column and its sign the direction: -2 marks the second button with
// "↓". Other kinds show plain captions, since their buttons are disabled.
void kpSimpleGridController::setOrderButtons() {
    for (auto& button : orderButtons_) {
        const int column = button->tag();
        const std::string& caption = fieldsName_[std::size_t(column - 1)];
        const bool sorted = market_ == 5 && std::abs(int(sordId_)) == column;
        button->setBackgroundImage(sorted ? gfx::Image::named("pmbutton_selected.png") : nullptr,
                                   ui::ControlState::Normal);
        button->setTitle(sorted ? caption + (sordId_ > 0 ? "↑" : "↓") : caption, ui::ControlState::Normal);
        button->setTitleColor(sorted ? gfx::Color::whiteColor() : MyColor::rgbText(), ui::ControlState::Normal);
        button->setTitleColor(MyColor::rgbText(), ui::ControlState::Disabled);
    }
}

void kpSimpleGridController::setTitleText() {
    if (!titlebar_) return;
    if (auto* label = dynamic_cast<ui::Label*>(titlebar_->viewWithTag(kTitleLabelTag))) label->setText(groupName_);
}

// Places the title bar, then gives the tables starting frames that calcWidth() replaces with
// measured ones.
void kpSimpleGridController::layoutSubviewsForView(DelegatingView& root) {
    const double W = root.bounds().width(), H = root.bounds().height();
    bgView_->setFrame(root.bounds());
    titlebar_->setFrame({0, 0, W, kTitleHeight});
    const double A = leftArrow_->frame().width();
    auto* label = dynamic_cast<ui::Label*>(titlebar_->viewWithTag(kTitleLabelTag));
    const double labelWidth = 3 * W / 4 - A;
    label->setFrame({W / 4, 0, labelWidth, kTitleHeight});
    const double text = textWidth(groupName_, 2);
    // Half the free room beside the text, so that each arrow stands 4 points from it. With W 320,
    // arrow width 30 and text 90, the label is 210 wide and m is 60: the left arrow sits at 106
    // and the right one at 234. A long title gives 0, which keeps the arrows at the label's edges.
    const double m = std::max(0.0, (labelWidth - text) / 2);
    leftArrow_->setFrame({m + W / 4 - A - 4, 4, A, leftArrow_->frame().height()});
    rightArrow_->setFrame({W - A - m + 4, 4, A, rightArrow_->frame().height()});
    tableViewName_->setFrame({0, kTitleHeight, kNameWidth, H - kTitleHeight});
    orderTitleView_->setFrame({0, 0, W - kNameWidth, kHeaderHeight});
    scrollViewPrice_->setFrame({kNameWidth, kTitleHeight, W - kNameWidth, H - kTitleHeight});
    tableViewPrice_->setFrame({0, 0, W - kNameWidth, H - kTitleHeight});
    calcWidth();
    reloadData();
}

// ---- Sorting, kinds and paging

void kpSimpleGridController::orderButtonDown(ui::Button& button) {
    if (market_ != 5) return;
    const int column = button.tag();
    if (column == 5) return; // the time column does not sort
    // A second tap on the same column turns the direction, and another column starts ascending:
    // from 2, tapping column 2 gives -2, tapping column 3 gives 3.
    const std::int16_t next = std::abs(int(sordId_)) == column ? std::int16_t(-sordId_) : std::int16_t(column);
    if (next == sordId_) return;
    sordId_ = next;
    setOrderButtons();
    // A new order makes the pages already loaded meaningless, so the list starts at page 1 and the
    // reply replaces the rows.
    offset_ = 0;
    page_ = 1;
    appendFlag_ = false;
    sendPackage();
}

void kpSimpleGridController::navBtnTouchDown(ui::Button& button) {
    const std::int32_t n = std::int32_t(groupNames_.size());
    if (n == 0) return;
    // Wraps at both ends. Adding n before subtracting keeps the remainder from going negative:
    // with three groups, going back from 0 gives (0 + 2) % 3 = 2.
    const std::int32_t next = button.tag() == 104 ? (currentGroupIndex_ + 1) % n : (currentGroupIndex_ + n - 1) % n;
    // With a single group both arrows lead back to it, and nothing is asked again.
    if (next == currentGroupIndex_) return;
    currentGroupIndex_ = next;
    page_ = 1;
    // The group index also chooses the kind. It has to be set before resetMarket() and
    // initOrderBar(), which read the columns from it.
    market_ = std::clamp(next, 0, kKinds - 1);
    groupName_ = groupNames_[std::size_t(next)];
    setTitleText();
    initData();
    resetMarket();
    initOrderBar();
    if (isViewLoaded())
        if (auto* root = dynamic_cast<DelegatingView*>(view())) layoutSubviewsForView(*root);
    if (tableViewName_) tableViewName_->setContentOffset({0, 0});
    if (tableViewPrice_) tableViewPrice_->setContentOffset({0, 0});
    sendPackage();
}

void kpSimpleGridController::pageDown() {
    // Moves on before checking whether that page exists. With a page size of 20 and 45 rows, page
    // 3 is asked, as 40 is below 45, while page 4 would start at 60 and goes back to page 1. The
    // product is taken in 64 bits so that it cannot overflow.
    offset_ += kPageSize;
    page_ += 1;
    appendFlag_ = true;
    // Past the last row the list starts again at the first page, which
    // replaces the rows held instead of joining them a second time. Told by
    // the page, not the offset: the offset starts at 1 on a new list and at
    // 0 after a start again, and a page of one row must still be asked.
    if (std::int64_t(page_ - 1) * kPageSize >= total_) {
        page_ = 1;
        offset_ = 0;
        appendFlag_ = false;
    }
}

void kpSimpleGridController::reloadTableViewDataSource() {
    // Set before sending, because the reply handlers end the loading state only while this flag is
    // set.
    reloading_ = true;
    pageDown();
    sendPackage();
    // If no reply ends the loading state within three seconds, this call does, so the list does
    // not stay stuck in it.
    foundation::performAfterDelay(this, kDoneLoadingAction, 3.0, [this] { doneLoadingTableViewData(); });
}

void kpSimpleGridController::doneLoadingTableViewData() {
    // Whichever comes first, reply or timer, cancels the calls still waiting. Otherwise a late one
    // would throw the list back to the top again.
    foundation::cancelPreviousPerformRequests(this, kDoneLoadingAction);
    reloading_ = false;
    if (refreshBottomView_) refreshBottomView_->setState(RukRefreshTableHeaderView::Normal);
    for (auto* table : {tableViewName_.get(), tableViewPrice_.get()}) {
        if (!table) continue;
        ui::Animation::animateWithDuration(0.3, [table] { table->setContentInset({0, 0, 0, 0}); });
        table->setContentOffset({0, 0});
    }
}

// Only kind 3 with rows has the bottom line, which is made at its first use and hidden otherwise.
void kpSimpleGridController::placeBottomView() {
    if (market_ != 3 || jsonArray_.empty() || !tableViewName_) {
        if (refreshBottomView_) refreshBottomView_->setHidden(true);
        return;
    }
    if (!refreshBottomView_) {
        refreshBottomView_ = ui::View::create<RukRefreshTableHeaderView>(
            gfx::Rect{0, 0, tableViewName_->bounds().width(), kPullDistance});
        refreshBottomView_->setBackgroundColor(gfx::Color::black());
        bgView_->addSubview(refreshBottomView_);
    }
    refreshBottomView_->setHidden(false);
    // Under the last row of the tables, across both.
    const double W = view()->bounds().width();
    const double content = tableViewName_->contentSize().height - tableViewName_->contentOffset().y;
    const double y = kTitleHeight + std::max(content, tableViewName_->bounds().height());
    refreshBottomView_->setFrame({0, y, W, kPullDistance});
    refreshBottomText();
}

void kpSimpleGridController::refreshBottomText() {
    if (!refreshBottomView_) return;
    // first falls to 0 once offset_ + recvLines_ reaches total_, and last is capped at total_.
    const std::int32_t first = offset_ + recvLines_ < total_ ? offset_ + recvLines_ : 0;
    const std::int32_t last = std::min(recvLines_ + first, total_);
    refreshBottomView_->setCurrentDate(foundation::format("查看%d-%d条（共%d条）", first, last, total_));
}

// ---- Tables

int kpSimpleGridController::numberOfRowsInSection(ui::TableView&, int) {
    return int(jsonArray_.size());
}

std::shared_ptr<ui::View> kpSimpleGridController::viewForHeaderInSection(ui::TableView& table, int) {
    // Which title row is returned depends on the table that asks. Each stays in place while the
    // rows scroll below it.
    return &table == tableViewName_.get() ? nameTitleView_ : orderTitleView_;
}

std::shared_ptr<ui::TableViewCell> kpSimpleGridController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                 ui::IndexPath indexPath) {
    // Both tables come here, and the one asking decides the kind of cell. The inner view is built
    // only for a new cell; a reused one keeps it and just gets new contents.
    const bool names = &table == tableViewName_.get();
    const char* id = names ? kNameCellId : kPriceCellId;
    auto cell = table.dequeueReusableCellWithIdentifier(id);
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, id);
        cell->setBackgroundView(stretchedImage(names ? "gridbg_left.png" : "gridbg_right.png"));
        cell->setSelectedBackgroundView(stretchedImage(names ? "gridbg_lefthl.png" : "gridbg_righthl.png"));
        cell->contentView().setBackgroundColor(gfx::Color::clear());
        if (names) {
            auto view = ui::View::create<kpSimpleGridNameView>();
            view->setTag(kNameViewTag);
            cell->contentView().addSubview(view);
        } else {
            auto view = ui::View::create<kpSimpleGridPriceView>();
            view->setTag(kPriceViewTag);
            cell->contentView().addSubview(view);
        }
    }
    const std::size_t row = std::size_t(indexPath.row);
    const gfx::Rect frame{0, 0, table.bounds().width(), kRowHeight};
    if (names) {
        auto* view = dynamic_cast<kpSimpleGridNameView*>(cell->contentView().viewWithTag(kNameViewTag));
        view->setFrame(frame);
        if (row < jsonArray_.size()) {
            const auto& item = jsonArray_[row];
            view->setNameStr(item[nameKey_].stringValue());
            view->setCodeStr(codeKey_ ? std::optional<std::string>(item[*codeKey_].stringValue()) : std::nullopt);
        }
        view->setNeedsDisplay();
    } else {
        auto* view = dynamic_cast<kpSimpleGridPriceView*>(cell->contentView().viewWithTag(kPriceViewTag));
        view->setFrame(frame);
        // The value view gets the grid and a row number, not the values themselves. A reused view
        // therefore has to be told its row again and redrawn.
        view->setGrid(this);
        view->setIndex(row);
        view->setNeedsDisplay();
    }
    return cell;
}

void kpSimpleGridController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
    // Only kind 5 keeps a selected row. The others undo the selection at once.
    if (market_ != 5) {
        table.deselectRowAtIndexPath(indexPath, false);
        return;
    }
    // The row is one line across both tables.
    selectedRow_ = indexPath.row;
    for (auto* other : {tableViewName_.get(), tableViewPrice_.get()})
        if (other && other != &table) other->selectRowAtIndexPath(indexPath, false, ui::TableViewScrollPosition::None);
}

void kpSimpleGridController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // Sideways movement of the outer view is ignored, as it does not change the height of the
    // rows.
    if (&scrollView != tableViewName_.get() && &scrollView != tableViewPrice_.get()) return;
    // Either table moves the other to the same height.
    auto* other = &scrollView == tableViewName_.get() ? tableViewPrice_.get() : tableViewName_.get();
    const double y = scrollView.contentOffset().y;
    // Moving the other table can report a scroll of its own. Comparing the offsets first ends that
    // echo, because both are equal by then.
    if (other->contentOffset().y != y) other->setContentOffset({other->contentOffset().x, y});
    placeBottomView();
    if (!refreshBottomView_ || !pagesByPulling() || reloading_ || !scrollView.isDragging()) return;
    // The distance pulled past the end: offset 250, height 300 and content 500 give 50. A list
    // shorter than the view is measured as if it filled it, so that only a real pull counts.
    const double below = y + scrollView.bounds().height() - std::max(scrollView.contentSize().height, scrollView.bounds().height());
    refreshBottomView_->setState(below >= kPullDistance ? RukRefreshTableHeaderView::Pulling
                                                        : RukRefreshTableHeaderView::Normal);
}

void kpSimpleGridController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    if (!pagesByPulling() || reloading_ || jsonArray_.empty()) return;
    if (&scrollView != tableViewName_.get() && &scrollView != tableViewPrice_.get()) return;
    const double below = scrollView.contentOffset().y + scrollView.bounds().height() -
                         std::max(scrollView.contentSize().height, scrollView.bounds().height());
    // A pull let go too early loads nothing. The distance is measured as in scrollViewDidScroll(),
    // so the text shown while dragging agrees with what happens on release.
    if (below < kPullDistance) return;
    if (refreshBottomView_) refreshBottomView_->setState(RukRefreshTableHeaderView::Loading);
    // The inset at the bottom keeps room for the loading line while the request runs.
    // doneLoadingTableViewData() sets it back to zero.
    for (auto* table : {tableViewName_.get(), tableViewPrice_.get()})
        ui::Animation::animateWithDuration(0.2, [table] { table->setContentInset({0, 0, 60, 0}); });
    reloadTableViewDataSource();
}
