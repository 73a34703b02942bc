/*
 * Turns typed text into search requests, shows the results, and lets a row be opened or added to
 * the watch list. Two members decide the rows: bSearchErrorStatus_ puts up a single error row;
 * otherwise a set stockArray_, even an empty one, shows results, and an unset one the recently
 * viewed stocks. Typing reaches sendPackage at once or after a delay, the reply comes back in
 * responds, and relayout then fits header and table to the new state. With showGoodsController_
 * set, stocks and cancelling are passed to that controller; without it the screen dismisses
 * itself.
 */
#include "market/kpSearchController.h"

#include <cmath>

#include "foundation/DelayedCall.h"
#include "foundation/NotificationCenter.h"
#include "gfx/Image.h"
#include "quote/ZELManager.h"
#include "quote/ZELRequestsQuote.h"
#include "shell/DrawingFunctions.h"
#include "shell/ShellFunctions.h"
#include "shell/TextFilling.h"
#include "shell/WatchList.h"
#include "shell/kpMarketNavigator.h"
#include "shell/kpField.h"
#include "shell/kpTabBarController.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

namespace {

// Keys for the delayed calls, so that typing can cancel a waiting search, and leaving the screen a
// waiting keyboard, without touching the other.
constexpr const char* kSearchAction = "kpSearchSend";
constexpr const char* kKeyboardAction = "kpSearchKeyboard";
constexpr const char* kCellId = "kpSeachCell";
constexpr const char* kErrorCellId = "kpSeachError";

// A code from its first decimal digit on; a code without digits stays whole.
std::string fromFirstDigit(const std::string& code) {
    // "SH600000" gives "600000". Shown and added codes both pass through here, so the watch list
    // is asked about the same code that was added.
    const auto at = code.find_first_of("0123456789");
    return at == std::string::npos ? code : code.substr(at);
}

std::string upperCased(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return text;
}

// As much of a name as the row's label can show: its one line ends in "…"
// within the label's width, so the start of a long name that reaches past
// it draws the same as the whole name (and the code after it never shows).
std::string shownName(const std::string& name, const gfx::Font& font, double width) {
    return std::string(TextFillingWidth(name, font, width));
}

std::shared_ptr<ui::Label> rowLabel(gfx::Rect frame, int tag) {
    auto label = ui::View::create<ui::Label>(frame);
    label->setTag(tag);
    if (auto font = FontForType(2)) label->setFont(*font);
    label->setTextColor(gfx::Color::whiteColor());
    label->setBackgroundColor(gfx::Color::clear());
    return label;
}

std::shared_ptr<ui::Label> barLabel(const char* text, double size, ui::TextAlignment alignment) {
    auto label = ui::View::create<ui::Label>();
    // Made without a frame: layoutSubviewsForView finds the label in its bar by this tag and
    // places it.
    label->setTag(100);
    label->setText(text);
    label->setFont(gfx::Font::boldSystem(size));
    label->setTextColor(gfx::Color::whiteColor());
    label->setTextAlignment(alignment);
    label->setBackgroundColor(gfx::Color::clear());
    return label;
}

} // namespace

kpSearchController::kpSearchController() {
    setTitle("股票搜索");
}

// Whatever could still call back into this object is cut off: delayed calls, notifications,
// replies, the accelerometer, the table and the cancel button.
kpSearchController::~kpSearchController() {
    foundation::cancelPreviousPerformRequests(this);
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
    ZELManager::sharedZELManager().removeObserver(this);
    stopListeningForShake();
    if (tableView_) {
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
    if (searchBar_) searchBar_->cancelButton()->removeTarget(this);
}

// ---- Screen

void kpSearchController::loadView() {
    kpBaseController::loadView();
    ui::View* root = view();
    root->setBackgroundColor(gfx::Color::black());

    titlebar_ = ui::View::create<ui::ImageView>();
    titlebar_->setImage(gfx::Image::named("1_tabtitle.png"));
    titlebar_->addSubview(barLabel("搜索股票", 19, ui::TextAlignment::Center));
    root->addSubview(titlebar_);

    tabtitlebar_ = ui::View::create<ui::ImageView>();
    tabtitlebar_->setImage(gfx::Image::named("gridtitlebg_center.png"));
    tabtitlebar_->addSubview(barLabel("最近浏览", 16, ui::TextAlignment::Left));
    root->addSubview(tabtitlebar_);

    tableView_ = ui::View::create<ui::TableView>(gfx::Rect{}, ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(gfx::Color::black());
    tableView_->setSeparatorColor(gfx::Color::darkGray());
    tableView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    root->addSubview(tableView_);

    searchBar_ = ui::View::create<kpSearchBar>(gfx::Rect{0, 24, root->bounds().width(), 44});
    searchBar_->cancelButton()->addTarget(
        static_cast<const void*>(this), [this](ui::Control*) { searchBarCancelButtonClicked(); },
        ui::ControlEvents::TouchUpInside);
    root->addSubview(searchBar_);
    bSearchErrorStatus_ = false;
}

void kpSearchController::viewWillAppear(bool animated) {
    kpBaseController::viewWillAppear(animated);
    // viewWillDisappear cancels this, so leaving within the 0.1 seconds does not bring the
    // keyboard up afterwards.
    foundation::performAfterDelay(this, kKeyboardAction, 0.1, [this] {
        if (searchBar_) searchBar_->textField()->becomeFirstResponder();
    });
    auto& center = foundation::NotificationCenter::defaultCenter();
    // Appearing twice without disappearing would otherwise register twice and handle a change
    // twice.
    center.removeObserver(this, ui::kTextFieldTextDidChangeNotification);
    center.addObserver(this, ui::kTextFieldTextDidChangeNotification, searchBar_->textField(),
                       [this](const foundation::Notification&) { textFieldDidChange(); });
    if (!showGoodsController_) device::Accelerometer::shared().setDelegate(this);
}

void kpSearchController::viewWillDisappear(bool animated) {
    kpBaseController::viewWillDisappear(animated);
    foundation::cancelPreviousPerformRequests(this, kKeyboardAction);
    resignKeyboard();
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
    stopListeningForShake();
}

void kpSearchController::stopListeningForShake() {
    auto& accelerometer = device::Accelerometer::shared();
    // Another object may have become the delegate meanwhile; clearing it regardless would cut that
    // one off.
    if (accelerometer.delegate() == this) accelerometer.setDelegate(nullptr);
}

void kpSearchController::accelerometerDidAccelerate(device::Accelerometer&, const device::Acceleration& a) {
    if (showGoodsController_ || !device::Accelerometer::isShake(a)) return;
    searchBarCancelButtonClicked();
}

void kpSearchController::layoutSubviewsForView(DelegatingView& root) {
    const double W = root.bounds().width();
    const double H = root.bounds().height();
    titlebar_->setFrame({0, 0, W, 24});
    if (searchBar_->frame().width() != W) {
        searchBar_->setFrame({0, 24, W, 44});
        searchBar_->setNeedsLayout();
    }
    // The header names the recent list, so it goes for results and for the error row, and the
    // table moves up from 112 to 68, right under the search bar (24 + 44).
    const bool header = !stockArray_ && !bSearchErrorStatus_;
    tabtitlebar_->setFrame({0, 68, W, 44});
    tabtitlebar_->setHidden(!header);
    tableView_->setFrame(header ? gfx::Rect{0, 112, W, H - 112} : gfx::Rect{0, 68, W, H - 88});
    if (auto* title = titlebar_->viewWithTag(100)) title->setFrame({W / 4, 0, W / 2, 24});
    if (auto* caption = tabtitlebar_->viewWithTag(100)) caption->setFrame({10, 0, W / 2, 44});
    // Cells take their positions from the view's width when they are filled, so a new width needs
    // them filled again.
    tableView_->reloadData();
}

void kpSearchController::relayout() {
    if (!isViewLoaded()) return;
    if (auto* root = dynamic_cast<DelegatingView*>(view())) layoutSubviewsForView(*root);
}

// ---- Typing and the request

void kpSearchController::textFieldDidChange() {
    if (!searchBar_) return;
    strSearch_ = upperCased(searchBar_->textField()->text());
    const std::size_t n = strSearch_.size();
    if (n == 0) {
        stockArray_.reset();
        relayout();
        return;
    }
    // One or two characters start no search and leave the list as it is; three to five start a
    // delayed one, six one at once.
    if (n < 3) return;
    // A further keystroke replaces the search still waiting: "600" followed quickly by "6005"
    // sends one request, for "6005".
    foundation::cancelPreviousPerformRequests(this, kSearchAction);
    if (n >= kpSearchBar::kMaxLength)
        sendPackage();
    else
        scheduleSearch(kSearchDelay);
}

void kpSearchController::scheduleSearch(double delay) {
    foundation::performAfterDelay(this, kSearchAction, delay, [this] { sendPackage(); });
}

// Reads strSearch_ when it runs, not when it was scheduled. Cancelling or emptying the field in
// between leaves an empty text, and the waiting search then sends nothing.
void kpSearchController::sendPackage() {
    // Only letters and digits ever reach the request text.
    if (strSearch_.empty() || !kpSearchBar::isAllowedText(strSearch_)) return;
    auto request = ZELRequest_Search::requestWithObserver(this, strSearch_);
    request->count = kSearchCount;
    const char last = strSearch_.back();
    // The last character decides: "600" and "ST1" are sent as type 1, "PAYH" as type 2.
    request->type = last >= '0' && last <= '9' ? 1 : 2;
    askAboutShown(request);
}

void kpSearchController::responds(ZELBaseRequest& request) {
    const bool search = dynamic_cast<ZELRequest_Search*>(&request) != nullptr;
    if (search && !answersShown(request)) return;
    bSearchErrorStatus_ = false;
    auto* reply = dynamic_cast<ZELResponse_Price*>(request.response.get());
    if (request.response && request.response->bsucess && search && reply) {
        // A success without an array becomes an empty list, not an unset one, which would bring
        // back the recent stocks under a search text.
        stockArray_ = reply->stockArray.value_or(std::vector<std::shared_ptr<ZELStock>>{});
        // One hit for a full six-character text leaves no choice to make, so it is added without a
        // tap and the screen closes.
        if (bForAdd_ && stockArray_->size() == 1 && strSearch_.size() == kpSearchBar::kMaxLength) {
            // A copy of the pointer, since the reset below drops the array that holds the row.
            const auto row = stockArray_->front();
            strSearch_.clear();
            stockArray_.reset();
            if (searchBar_) searchBar_->clearInput();
            if (tableView_) tableView_->reloadData();
            if (row) backZXG(row);
            close();
        } else if (tableView_) {
            const gfx::Point offset = tableView_->contentOffset();
            // Goes to the top only when scrolled down by at least a whole point: 0.6 truncates to
            // 0 and stays, as does a negative offset.
            if (std::trunc(offset.y) > 0) tableView_->setContentOffset({offset.x, 0});
            tableView_->reloadData();
        }
        relayout();
        return;
    }
    if (search) {
        // stockArray_ keeps any earlier results beneath the error row; responds clears the flag
        // with the next reply it accepts.
        bSearchErrorStatus_ = true;
        if (tabtitlebar_) tabtitlebar_->setHidden(true);
        relayout();
        return;
    }
    const std::string message = request.response ? request.response->error.value_or("") : std::string();
    ShowMessageAlert("失败", message);
}

void kpSearchController::clearSearchResult() {
    if (stockArray_) stockArray_.reset();
    if (tableView_) tableView_->reloadData();
}

void kpSearchController::resignKeyboard() {
    if (searchBar_) searchBar_->textField()->resignFirstResponder();
}

void kpSearchController::searchBarSearchButtonClicked() {
    resignKeyboard();
}

void kpSearchController::scrollViewDidScroll(ui::ScrollView&) {
    resignKeyboard();
}

// An empty key deletes the last character. A longer key is taken whole or not at all: "00" after
// "6005" gives "600500", but after "60051" it would make seven characters and is ignored.
void kpSearchController::keypressed(const std::string& key) {
    if (!textField_) return;
    std::string text = textField_->text();
    if (text.empty()) {
        text = key;
    } else if (!key.empty()) {
        if (text.size() + key.size() <= kpSearchBar::kMaxLength) text += key;
    } else {
        text.pop_back();
    }
    textField_->setText(text);
}

// ---- Rows

std::size_t kpSearchController::shownCount() const {
    return stockArray_ ? stockArray_->size() : RecentList().size();
}

// shownOnly picks the display form for the cells; addZxg leaves it off to get the whole texts for
// the watch list. Gives nothing for a row out of range or a null result. Both lists yield the
// market as text, so callers turn it into a number the same way.
std::optional<kpSearchController::RowTexts> kpSearchController::rowTexts(std::size_t row, bool shownOnly) const {
    if (row >= shownCount()) return std::nullopt;
    RowTexts texts;
    if (stockArray_) {
        const auto& stock = (*stockArray_)[row];
        if (!stock) return std::nullopt;
        kpField field;
        auto read = [&](const char* name) {
            field.setValue(stock, name);
            return (shownOnly ? field.getShownString() : field.getString()).value_or("");
        };
        texts = {read("name"), read("code"), read("exchid")};
    } else {
        const stockSelf& stock = RecentList()[row];
        texts = {stock.goodsName.value_or(""), stock.strCode, std::to_string(stock.market)};
    }
    texts.code = fromFirstDigit(texts.code);
    return texts;
}

int kpSearchController::numberOfRowsInSection(ui::TableView&, int) {
    return bSearchErrorStatus_ ? 1 : int(shownCount());
}

std::shared_ptr<ui::TableViewCell> kpSearchController::cellForRowAtIndexPath(ui::TableView& table,
                                                                             ui::IndexPath indexPath) {
    if (bSearchErrorStatus_) {
        auto cell = table.dequeueReusableCellWithIdentifier(kErrorCellId);
        if (!cell) {
            cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kErrorCellId);
            cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
            cell->setBackgroundColor(gfx::Color::black());
            auto label = rowLabel({10, 0, 240, kRowHeight}, 1);
            label->setText(kErrorText);
            cell->contentView().addSubview(label);
        }
        return cell;
    }
    const double W = view()->bounds().width();
    auto cell = table.dequeueReusableCellWithIdentifier(kCellId);
    // What stays the same from row to row is set up here; texts, tags and positions are set below
    // each time, because a reused cell still has those of its last row.
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kCellId);
        cell->setBackgroundColor(gfx::Color::black());
        cell->contentView().setBackgroundColor(gfx::Color::clear());
        cell->contentView().addSubview(rowLabel({}, kNameLabelTag));
        auto added = rowLabel({}, kAddedLabelTag);
        added->setText(kAddedText);
        cell->contentView().addSubview(added);
        auto add = ui::Button::buttonWithType(ui::ButtonType::Custom);
        add->setImage(gfx::Image::named("1_addbt.png"), ui::ControlState::Normal);
        add->setShowsTouchWhenHighlighted(true);
        auto wide = ui::Button::buttonWithType(ui::ButtonType::Custom);
        wide->setBackgroundColor(gfx::Color::clear());
        // The handler takes the button rather than a row number: the row is read from the tag at
        // the tap, as the cell may have been reused for another row by then.
        for (auto* button : {add.get(), wide.get()})
            button->addTarget(
                static_cast<const void*>(this), [this, button](ui::Control*) { addZxg(*button); },
                ui::ControlEvents::TouchUpInside);
        // The wide button goes in first so that the image button lies on top. Both must stay the
        // last two subviews, since they are found again by counting from the end.
        cell->contentView().addSubview(wide);
        cell->contentView().addSubview(add);
    }
    const int row = indexPath.row;
    const auto texts = rowTexts(std::size_t(row), true);
    auto* name = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(kNameLabelTag));
    auto* added = cell->contentView().viewWithTag(kAddedLabelTag);
    // The two buttons are the cell's last subviews: the wide one, then the image one.
    const auto& subviews = cell->contentView().subviews();
    auto* wide = dynamic_cast<ui::Button*>(subviews[subviews.size() - 2].get());
    auto* add = dynamic_cast<ui::Button*>(subviews.back().get());
    name->setFrame({10, 0, 240, kRowHeight});
    name->setText(texts ? shownName(texts->name, name->font(), name->frame().width()) + "(" + texts->code + ")"
                        : std::string());
    added->setFrame({W - 60, 0, 60, kRowHeight});
    add->setTag(row);
    add->setFrame({W - 50, 7, 30, 30});
    wide->setTag(kWideAddButtonBase + row);
    // At width 300 the wide button covers 200 to 300 and the image button 250 to 280, so a tap
    // beside the image adds the stock too.
    wide->setFrame({2 * W / 3, 7, W / 3, 30});
    // Decides whether a row shows the buttons or the label. A row without texts shows the buttons,
    // and addZxg does nothing for it.
    const bool inList = texts && IsInWatchList(texts->code, ZELLeadingInt(texts->market));
    add->setHidden(inList);
    wide->setHidden(inList);
    added->setHidden(!inList);
    return cell;
}

// ---- Adding to the watch list

void kpSearchController::addZxg(ui::Button& button) {
    int row = button.tag();
    // For row 3 the image button's tag is 3 and the wide one's is the base plus 3; both end as 3.
    // This needs row numbers below the base.
    if (row >= kWideAddButtonBase) row -= kWideAddButtonBase;
    if (row < 0) return;
    if (auto texts = rowTexts(std::size_t(row))) doAddZXG(texts->name, texts->code, texts->market);
}

// Reads the row itself rather than going through rowTexts, because responds has already dropped
// stockArray_ when it calls this.
void kpSearchController::backZXG(std::shared_ptr<const ZELStock> row) {
    kpField field;
    auto read = [&](const char* name) {
        field.setValue(row, name);
        return field.getString().value_or("");
    };
    doAddZXG(read("name"), fromFirstDigit(read("code")), read("exchid"));
}

void kpSearchController::doAddZXG(const std::string& name, const std::string& code, const std::string& market) {
    AddStockToList(code, ZELLeadingInt(market), name, true, false, true);
    // Not kept: the list is back as stored, and the customer is told.
    if (!SaveStockList(StockListWatch, "zxg")) ShowMessageAlert("温馨提示", StockListNotSavedText());
    if (tableView_) tableView_->reloadData();
}

// ---- Opening a stock and leaving

void kpSearchController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
    table.deselectRowAtIndexPath(indexPath, false);
    const int row = indexPath.row;
    if (bSearchErrorStatus_ || row < 0 || std::size_t(row) >= shownCount()) return;
    std::shared_ptr<stockSelf> stock;
    if (stockArray_) {
        if (const auto& result = (*stockArray_)[std::size_t(row)]) stock = result->toStockSelf();
    } else {
        stock = std::make_shared<stockSelf>(RecentList()[std::size_t(row)]);
    }
    if (stock) openStock(std::move(stock), std::size_t(row));
}

void kpSearchController::openStock(std::shared_ptr<stockSelf> stock, std::size_t row) {
    // showGoodsController_ shows the stock itself: no page is made, and the search is not closed
    // from here.
    if (showGoodsController_) {
        showGoodsController_->showSearchedStock(stock);
        searchBar_->clearInput();
        showGoodsController_->setFirstPage();
        return;
    }
    const auto& makePage = kpMarketNavigator::shared().stockPage;
    if (!makePage) return;
    kpMarketNavigator::StockList list;
    if (stockArray_)
        list.rows = *stockArray_;
    else // the recently viewed list as shown, before the page puts this stock in front
        for (const auto& s : RecentList()) list.stocks.push_back(std::make_shared<stockSelf>(s));
    auto page = makePage(stock, std::move(list), std::int32_t(row), 0);

    // Looked up before close(), because the presenter may be needed and dismissal ends that link.
    // The tab's current controller comes first, then the presenter itself, then the navigation
    // controller the presenter sits in.
    ui::NavigationController* nav = nullptr;
    if (auto* tabs = kpTabBarController::tab())
        nav = dynamic_cast<ui::NavigationController*>(tabs->getCurrentController());
    if (!nav) {
        ui::ViewController* presenter = presentingViewController();
        nav = dynamic_cast<ui::NavigationController*>(presenter);
        if (!nav && presenter) nav = presenter->navigationController();
    }
    if (nav) nav->setNavigationBarHidden(false);
    // Closing comes first so that the page is pushed onto the stack underneath once this screen is
    // on its way out. Without a navigation controller the search just closes.
    close();
    if (nav) nav->pushViewController(page, false);
}

void kpSearchController::searchBarCancelButtonClicked() {
    strSearch_.clear();
    if (searchBar_) searchBar_->clearInput();
    stockArray_.reset();
    if (tableView_) tableView_->reloadData();
    if (showGoodsController_)
        showGoodsController_->setLastPageBeforSearch();
    else
        close();
}

void kpSearchController::close() {
    if (showGoodsController_) return;
    // Stopped now rather than at viewWillDisappear, so a shake during the animated dismissal does
    // not cancel a second time.
    stopListeningForShake();
    resignKeyboard();
    if (presentingViewController()) dismissViewControllerAnimated(true);
}
