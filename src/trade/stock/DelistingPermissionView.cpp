/*
 * Lists the customer's permissions and takes a turned switch through to its grant.
 * prepareSomething fills permissionArray_; PermissionClick remembers the row in selectedIndex_ and
 * asks for its agreement pages or, if the row names no such request, goes straight to sendGrant.
 * The pages appear one at a time in an overlay, and each reports to delistingPermission, which
 * shows the next, sends the grant or closes the overlay. selectedIndex_ has to hold from the tap
 * until the grant, whose text is read from that row.
 */
#include "trade/stock/DelistingPermissionView.h"

#include <unordered_map>

#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/framework/TradeValueText.h"
#include "trade/stock/DelistingPermissionHtmlView.h"
#include "trade/stock/DelistingPermissionRiskView.h"
#include "trade/stock/DelistingPermissionTextView.h"
#include "ui/Animation.h"

namespace {

// A field the row lacks reads as empty, so callers test only for emptiness.
std::string field(const DelistingPermissionView::Row& row, const char* name) {
    const auto found = row.find(name);
    return found == row.end() ? std::string() : found->second;
}

} // namespace

DelistingPermissionView::DelistingPermissionView(const gfx::Rect& frame) : SMTradeBaseView(frame) {
    setBackgroundColor(gfx::Color::black());
    showTableView_ = ui::View::create<ui::TableView>(gfx::Rect{0, 0, frame.width(), frame.height()},
                                                     ui::TableViewStyle::Grouped);
    showTableView_->setDataSource(this);
    showTableView_->setDelegate(this);
    addSubview(showTableView_);
    // Comes last because the handlers of its reply reload showTableView_.
    prepareSomething();
}

DelistingPermissionView::~DelistingPermissionView() {
    showTableView_->setDataSource(nullptr);
    showTableView_->setDelegate(nullptr);
    // Pages hold a plain pointer to this view and are shared, so one may outlive it. The retired
    // page counts too: setAgreementViewDic retires a page without clearing its delegate.
    for (auto* page : {delistingView_.get(), retiredView_.get()})
        if (page) page->setDelistingDelegate(nullptr);
}

// ---- The list ----------------------------------------------------------------------------

void DelistingPermissionView::prepareSomething() {
    TradeRequester::Options options;
    options.onFailure = [this](const std::string& message) { failed(message, true); };
    // A transport failure only redraws the list; this view adds no alert of its own for it.
    options.onTransportFailure = [this](const std::string& message) { failed(message, false); };
    requests().send(kQueryKey, TradeNetwork::kQueryTries, TradeRequestText().functions(500, 209).session(),
                    [this](const ZELTCRS::List& sets) { showPermissions(sets); }, options);
}

void DelistingPermissionView::showPermissions(const ZELTCRS::List& sets) {
    permissionArray_ = TradeRecords::of(sets, 0);
    showTableView_->reloadData();
}

// Copies the four fields the view works with, so the result does not depend on where the record
// set's cursor moves later. An index without a record gives an empty row.
DelistingPermissionView::Row DelistingPermissionView::rowAt(std::size_t index) const {
    Row row;
    if (ZELTCRS* set = permissionArray_.at(index))
        for (const char* name : {"rightname", "right", "rightshowfunc", "rightfunc"})
            row[name] = set->toStringWithFieldName(name);
    return row;
}

int DelistingPermissionView::numberOfRowsInSection(ui::TableView&, int) {
    return int(permissionArray_.size());
}

std::shared_ptr<ui::TableViewCell> DelistingPermissionView::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                  ui::IndexPath at) {
    auto cell = std::dynamic_pointer_cast<DelistingPermissionTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(DelistingPermissionTableViewCell::kReuseIdentifier));
    // The cast gives null when there is no cell to reuse, and a new one is made.
    if (!cell) cell = std::make_shared<DelistingPermissionTableViewCell>();
    cell->setDelegate(this);
    if (at.row >= 0 && at.row < int(permissionArray_.size()))
        cell->setCellData(rowAt(std::size_t(at.row)), at.row);
    return cell;
}

void DelistingPermissionView::failed(const std::string& message, bool show) {
    showTableView_->reloadData(); // every switch shows the stored state again
    if (show) showAlertMsg(TradeAlerts::kErrorTitle, message, std::string());
}

// ---- A switch turned -------------------------------------------------------------------------

std::optional<DelistingPermissionView::Row> DelistingPermissionView::selectedRow() const {
    // Checked at each use, because a new list with fewer rows may have arrived since the switch
    // was turned.
    if (selectedIndex_ < 0 || selectedIndex_ >= int(permissionArray_.size())) return std::nullopt;
    return rowAt(std::size_t(selectedIndex_));
}

void DelistingPermissionView::PermissionClick(int index) {
    if (index < 0 || index >= int(permissionArray_.size())) return;
    selectedIndex_ = index;
    const Row row = rowAt(std::size_t(index));
    // The row itself carries its requests: "rightshowfunc" fetches the agreements and "rightfunc"
    // is the grant. With both empty nothing is sent.
    if (!field(row, "rightshowfunc").empty()) {
        TradeRequester::Options options;
        options.onFailure = [this](const std::string& message) { failed(message, true); };
        options.onTransportFailure = [this](const std::string& message) { failed(message, false); };
        requests().send(kAgreementKey, TradeNetwork::kQueryTries,
                        TradeRequestText().raw(field(row, "rightshowfunc")).session().pair("reqversion", "1"),
                        [this](const ZELTCRS::List& sets) {
                            showAgreementArray_ = readAgreements(sets);
                            if (!showAgreementArray_.empty()) showAgreementViewRight();
                        },
                        options);
    } else if (!field(row, "rightfunc").empty()) {
        sendGrant();
    }
}

namespace {

using Agreement = DelistingPermissionView::Agreement;

Agreement::Kind kindOf(const ZELTCRS& pages, int typeColumn) {
    // Read no further than needed to tell the types apart: a read cut to
    // whole characters is still longer than "answer".
    const std::string type = pages.toStringAtIndex(typeColumn, 16);
    if (type == "T") return Agreement::Kind::Text;
    if (type == "W") return Agreement::Kind::Web;
    if (type == "answer") return Agreement::Kind::Answer;
    return Agreement::Kind::Other;
}

std::shared_ptr<const DelistingPermissionView::Survey> readSurvey(ZELTCRS& set) {
    auto survey = std::make_shared<DelistingPermissionView::Survey>();
    // Grouping comes first and the search below starts again from the first record, so it does not
    // matter where grouping leaves the cursor.
    survey->questions = SurveyAnswerString::groupQuestions(set);
    // The number of the record that opened the last question: the first
    // record of its column.
    if (!survey->questions.empty() && set.fetchFirstWithCells()) {
        const std::string& last = survey->questions.back().col;
        do {
            // For records whose SURVEY_COL runs 1, 1, 2, 2 the last question is 2, and the third
            // record gives the number.
            if (set.toStringWithFieldName("SURVEY_COL") == last) {
                survey->sn = set.toStringWithFieldName("SURVEY_SN");
                break;
            }
        } while (set.fetchNext());
    }
    return survey;
}

} // namespace

// The pages share one record set and its cursor, so each moves to its own record before reading.
// Without a set, or if the move fails, the text is empty.
std::string DelistingPermissionView::Agreement::text(const char* name) const {
    if (!pages || !pages->moveToIndex(int(record))) return std::string();
    return pages->toStringWithFieldName(name);
}

// The first set lists the pages, one per record; a survey page points to another set of the same
// reply, which holds its questions. Pages come back in record order, unknown kinds included. No
// sets or no first record gives an empty list.
std::vector<DelistingPermissionView::Agreement> DelistingPermissionView::readAgreements(const ZELTCRS::List& sets) {
    std::vector<Agreement> pages;
    const std::shared_ptr<ZELTCRS> set = sets.empty() ? nullptr : sets[0];
    if (!set || !set->fetchFirstWithCells()) return pages;
    const int typeColumn = set->fieldsIndexWithName("type");
    const int webaddrColumn = set->fieldsIndexWithName("webaddr");
    // Each survey set read once, whatever number of pages names it; a
    // number read once for the records that name one stretch of text.
    std::unordered_map<int, std::shared_ptr<const Survey>> surveys;
    std::unordered_map<std::uint64_t, int> numbers;
    auto surveyNumber = [&] {
        const auto stretch = set->wireReferenceAtIndex(webaddrColumn);
        if (!stretch) return trade::intValue(set->toStringAtIndex(webaddrColumn));
        // Packs the stretch into one key, offset in the high 32 bits and length in the low: offset
        // 1 and length 3 give 4294967299. Records naming the same stretch share the parsed number.
        const std::uint64_t key = std::uint64_t(stretch->offset) << 32 | std::uint32_t(stretch->length);
        auto known = numbers.find(key);
        if (known == numbers.end())
            known = numbers.emplace(key, trade::intValue(set->toStringAtIndex(webaddrColumn))).first;
        return known->second;
    };
    do {
        Agreement page;
        page.kind = kindOf(*set, typeColumn);
        page.record = std::uint32_t(set->currentRecord());
        // Shares ownership of the set, so a page's texts can still be read after the reply's list
        // is gone.
        page.pages = set;
        if (page.kind == Agreement::Kind::Answer) {
            // One-based, and not the pages' own set.
            const int n = surveyNumber() - 1;
            // A "webaddr" of 2 gives n = 1, the second set. A 1 would give 0, the pages' own set,
            // and is refused along with numbers past the end.
            if (n >= 1 && n < int(sets.size())) {
                // A reference into the map, so the survey read below is stored for later pages
                // naming the same set.
                auto& survey = surveys[n];
                if (!survey)
                    if (ZELTCRS* questions = trade::setAt(sets, std::size_t(n))) survey = readSurvey(*questions);
                page.survey = survey;
            }
        }
        pages.push_back(std::move(page));
    } while (set->fetchNext());
    return pages;
}

// ---- The overlay ---------------------------------------------------------------------------

void DelistingPermissionView::showAgreementViewRight() {
    // An overlay still up from an earlier flow goes first, so two are never stacked.
    removeAgreementView();
    agreementView_ = ui::View::create<ui::View>(bounds());
    agreementView_->setBackgroundColor(gfx::Color::black());
    addSubview(agreementView_);
    showAgreementIndex_ = 0;
    // Needs agreementView_ in place, as the page takes its size from it, and a list that is not
    // empty.
    setAgreementViewDic(showAgreementArray_.front());
    agreementView_->setTransform(gfx::AffineTransform::scale(0.2, 0.2));
    agreementView_->setAlpha(0);
    // The animation holds its own pointer, so it still has a view to work on if agreementView_ is
    // reset meanwhile.
    auto overlay = agreementView_;
    ui::Animation::animateWithDuration(0.3, [overlay] {
        overlay->setTransform(gfx::AffineTransform::identity());
        overlay->setAlpha(1);
    });
}

void DelistingPermissionView::setAgreementViewDic(const Agreement& agreement) {
    if (delistingView_) {
        delistingView_->removeFromSuperview();
        // This can run inside the old page's own complete(), so destroying that page here would
        // free an object whose method is still running. It is kept until another page is retired.
        retiredView_ = std::move(delistingView_);
    }
    const gfx::Rect frame = agreementView_->bounds();
    std::shared_ptr<DelistingPermissionBaseView> page;
    if (agreement.kind == Agreement::Kind::Text) {
        auto text = std::make_shared<DelistingPermissionTextView>(frame);
        text->setTitle(agreement.title(), agreement.content());
        page = text;
    } else if (agreement.kind == Agreement::Kind::Web) {
        auto web = std::make_shared<DelistingPermissionHtmlView>(frame);
        web->setUrl(agreement.webaddr());
        page = web;
    } else if (agreement.kind == Agreement::Kind::Answer) {
        auto risk = std::make_shared<DelistingPermissionRiskView>(frame);
        // The pointer shares ownership of the whole survey but points at its questions, so they
        // stay alive without being copied.
        if (agreement.survey)
            risk->setDataArray({agreement.survey, &agreement.survey->questions}, agreement.survey->sn);
        page = risk;
    }
    if (!page) return;
    page->setDelistingDelegate(this);
    delistingView_ = page;
    agreementView_->addSubview(page);
}

void DelistingPermissionView::delistingPermission(DelistingPermissionBaseView&, bool complete) {
    if (!complete) {
        agreementViewFadeOut();
        // Puts the turned switch back to what the list says.
        showTableView_->reloadData();
        return;
    }
    // Pages of a kind this client does not know are passed over.
    while (showAgreementIndex_ < int(showAgreementArray_.size()) - 1) {
        // The index moves before it is read. With a text, an unknown kind and a web page,
        // accepting the first steps over index 1 and shows index 2; accepting that ends the loop
        // and sends the grant.
        const Agreement& next = showAgreementArray_[std::size_t(++showAgreementIndex_)];
        if (next.kind != Agreement::Kind::Other) return setAgreementViewDic(next);
    }
    // The overlay stays up behind the request; granted or the closing of its alert takes it away.
    sendGrant();
}

// The overlay shrinks away and is taken off when the fade is over; the page
// forgets it at once, so a new flow builds a new one.
void DelistingPermissionView::agreementViewFadeOut() {
    // A grant sent without agreement pages also ends here, with no overlay to remove.
    if (!agreementView_) return;
    auto overlay = agreementView_;
    detachAgreementView();
    ui::Animation::animateWithDuration(
        0.3,
        [overlay] {
            overlay->setTransform(gfx::AffineTransform::scale(0.2, 0.2));
            overlay->setAlpha(0);
        },
        [overlay](bool) { overlay->removeFromSuperview(); });
}

void DelistingPermissionView::detachAgreementView() {
    if (delistingView_) {
        // The page may stay visible while the overlay fades; without a delegate its buttons no
        // longer change the flow.
        delistingView_->setDelistingDelegate(nullptr);
        retiredView_ = std::move(delistingView_);
    }
    agreementView_.reset();
}

// Takes the overlay off at once, without the fade, to make room for a new one.
void DelistingPermissionView::removeAgreementView() {
    if (agreementView_) agreementView_->removeFromSuperview();
    detachAgreementView();
}

// ---- The grant ----------------------------------------------------------------------------

void DelistingPermissionView::sendGrant() {
    // Read again at the moment of sending, since the pages may have taken a while; if the row is
    // gone or has no grant text, nothing is sent.
    const auto row = selectedRow();
    if (!row || field(*row, "rightfunc").empty()) return;
    TradeRequester::Options options;
    options.fullWidthBrackets = true;
    options.onFailure = [this](const std::string& message) { failed(message, true); };
    // Its outcome shows in this page's list of permissions.
    requests().submit(
        kSubmitKey,
        // The text the server gave names the permission in its own pairs.
        {"操作类别:权限开通\n权限名称:" + field(*row, "rightname"), "权限设置", grantTeller(),
         field(*row, "rightname")},
        TradeRequestText().raw(field(*row, "rightfunc")).session(),
        [this](const ZELTCRS::List& sets) { granted(sets); }, options);
}

// Used both when submitting and when reading the reply, so the two judge an answer by the same
// rule.
TradeSubmitTeller DelistingPermissionView::grantTeller() {
    return trade::numberedAnswer("", "~msgok", kUnknownResult);
}

void DelistingPermissionView::granted(const ZELTCRS::List& sets) {
    if (tellAnswer(kSubmitKey, grantTeller(), sets).known) {
        // With a known answer the overlay and the list wait until the customer closes the alert;
        // the tag lets alertView recognise it.
        if (auto* alert = m_baseAlert()) alert->setTag(kGrantedTag);
        return;
    }
    // Nothing says whether the permission was opened: the customer hears so,
    // and the list, asked for again, shows it as the counter holds it.
    agreementViewFadeOut();
    prepareSomething();
}

void DelistingPermissionView::alertView(ui::AlertView& alert, int buttonIndex) {
    // Error alerts carry no such tag, so closing one neither hides the overlay nor asks for the
    // list again.
    if (alert.tag() != kGrantedTag || buttonIndex != 0) return;
    agreementViewFadeOut();
    prepareSomething();
}
