/*
 * Takes an application for a regular investment plan, first showing the agreement and building the
 * form once it is accepted. Until then the form's widgets are null, so calls that may come early
 * test isFormBuilt. The dates and the debit day are held in the button titles alone: pickers write
 * them there, and the checks, the confirmation and the request read them back. The cycle and end
 * condition are kept as indexes into their arrays. Changing the cycle also changes which debit
 * days are valid, so the day is reset with it.
 */
#include "trade/fund/FundDTView.h"

#include <algorithm>

#include "foundation/Date.h"
#include "foundation/Text.h"
#include "gfx/Image.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/framework/UICustomPicker.h"
#include "trade/framework/Utility.h"
#include "trade/fund/FundFormGrid.h"
#include "trade/fund/FundForms.h"
#include "ui/Button.h"
#include "ui/DatePicker.h"
#include "ui/Label.h"
#include "ui/TextField.h"
#include "ui/TextView.h"

namespace {

// Used both to write the date buttons and to parse them back for the picker, so the two directions
// must share this format. The fixed zone keeps the day independent of the device's own zone.
const foundation::DateFormatter& dayFormat() {
    static const foundation::DateFormatter format("yyyyMMdd", foundation::TimeZone::gmtPlus8());
    return format;
}

// Formats the application date, which is shown and sent with dashes, unlike the start and end
// dates.
const foundation::DateFormatter& applyFormat() {
    static const foundation::DateFormatter format("yyyy-MM-dd", foundation::TimeZone::gmtPlus8());
    return format;
}

// A black 320-point bar with a centred white title and a "确认" button on
// "btn_black.png" at the given frame.
std::shared_ptr<ui::View> pickerBar(SMTradeBaseView& page, double height, const std::string& title,
                                    const std::shared_ptr<ui::Button>& confirm, const gfx::Rect& confirmFrame) {
    auto bar = ui::View::create(gfx::Rect{0, 0, 320, height});
    bar->setBackgroundColor(gfx::Color::black());
    auto label = ui::View::create<ui::Label>(gfx::Rect{0, 0, 320, height});
    label->setText(title);
    label->setTextColor(gfx::Color::whiteColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(gfx::Color::clear());
    bar->addSubview(label);
    // The caller creates the button, keeps it and sets its target; the bar just places and dresses
    // it.
    confirm->setFrame(confirmFrame);
    confirm->setBackgroundImage(gfx::Image::named("btn_black.png"), ui::ControlState::Normal);
    page.setButtonTitle(*confirm, "确认", gfx::Color::whiteColor());
    bar->addSubview(confirm);
    return bar;
}

} // namespace

// Clause five names the debit days on offer, days 1 to 26 or Monday to Friday, which is what
// getNumberArrayByType lists. Change the two together.
const char* FundDTView::agreementText() {
    return "先阅读基金定投协议书\n\n"
           "一、客户自行选择定投的基金品种、每期投资金额、期满条件及扣款日期，授权本公司营业部在约定的扣款日"
           "从客户的资金账户中扣款，申购所选基金。\n"
           "二、可申请定投的基金仅限本公司代销且已开通定投业务的基金。\n"
           "三、每期投资金额原则上不低于100元，且不低于基金公司规定的定投最低金额。\n"
           "四、在一个定投计划有效期内，客户不得对同一只基金重复申请定投。\n"
           "五、扣款日可选每周的星期一至星期五或每月的1日至26日；某期扣款不成功的，该期视为放弃；"
           "连续三期扣款不成功的，本公司有权终止该定投计划。\n"
           "六、扣款日即为申购日，按当日基金份额净值计算；客户可于申购日后第二个工作日（T+2）起到营业部"
           "打印确认结果。\n"
           "七、本公司可通过公告调整扣款日及宽限期。\n"
           "八、基金暂停申购期间，以基金公司公告为准。\n\n"
           "客户声明：本人已开立所选基金的注册登记（TA）账户，已认真阅读该基金的基金合同、招募说明书等"
           "法律文件，了解并自愿承担基金投资的风险。";
}

FundDTView::FundDTView(const gfx::Rect& frame) : FundFormView(frame) {
    createPromptView();
}

FundDTView::~FundDTView() = default;

// ---- The agreement ----------------------------------------------------------------------------

void FundDTView::createPromptView() {
    const gfx::Rect b = bounds();
    promptView_ = ui::View::create(gfx::Rect{0, 0, b.width(), b.height()});
    promptView_->setBackgroundColor(gfx::Color::black());
    // The text stops 40 points above the bottom and the button starts 35 above it with a height of
    // 30, which leaves 5 points on either side of the button.
    auto text = ui::View::create<ui::TextView>(gfx::Rect{10, 0, b.width() - 20, b.height() - 40});
    text->setEditable(false);
    text->setText(agreementText());
    text->setFont(gfx::Font::boldSystem(15));
    text->setTextColor(gfx::Color::whiteColor());
    text->setBackgroundColor(gfx::Color::black());
    Utility::setLayer(*text, gfx::Color::whiteColor(), 6, 2);
    promptView_->addSubview(text);
    acceptButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    acceptButton_->setFrame({(b.width() - 100) / 2, b.height() - 35, 100, 30});
    acceptButton_->setBackgroundImage(gfx::Image::named("btn_bs.png"), ui::ControlState::Normal);
    setButtonTitle(*acceptButton_, "接受", gfx::Color::whiteColor(), gfx::Font::boldSystem(16));
    acceptButton_->addTarget(this, &FundDTView::acceptPrompt, ui::ControlEvents::TouchUpInside);
    promptView_->addSubview(acceptButton_);
    addSubview(promptView_);
}

void FundDTView::acceptPrompt() {
    // The prompt pointer doubles as the state: once it is reset, a second call returns here and
    // the form cannot be built twice.
    if (!promptView_) return;
    // The button is also held as a member and so outlives the prompt view; dropping its target
    // cuts its link to this page.
    acceptButton_->removeTarget(this);
    promptView_->removeFromSuperview();
    promptView_.reset();
    createMainView();
}

// ---- The form ---------------------------------------------------------------------------------

void FundDTView::createMainView() {
    // Eleven captions pair by position with the eleven views passed to layoutRows below, so a row
    // must be added or moved in both lists.
    addCaptions({"基金代码:", "基金名称:", "申请日期:", "期满条件:", "基金净值:", "开始日期:", "收费方式:", "结束日期:",
                 "扣款周期:", "扣款日:", "每期金额:"});
    addCodeField();
    ofname_ = addValueLabel(14, true);
    // The application date is today's and stays when the form is emptied.
    applyDate_ = fundform::makeValueLabel(*this, 14, true);
    outOfDateButton_ = fundform::makeChoiceButton(*this);
    outOfDateButton_->addTarget(this, &FundDTView::showOutOfDateList, ui::ControlEvents::TouchUpInside);
    value_ = addValueLabel(14, false);
    startDate_ = fundform::makeChoiceButton(*this);
    startDate_->addTarget(this, &FundDTView::showTimePicker, ui::ControlEvents::TouchUpInside);
    feeMethod_ = addValueLabel(14, true);
    endDate_ = fundform::makeChoiceButton(*this);
    endDate_->addTarget(this, &FundDTView::showTimePicker, ui::ControlEvents::TouchUpInside);
    decPeriodButton_ = fundform::makeChoiceButton(*this);
    decPeriodButton_->addTarget(this, &FundDTView::showDecPeriodList, ui::ControlEvents::TouchUpInside);
    decDays_ = fundform::makeChoiceButton(*this);
    decDays_->addTarget(this, &FundDTView::showNumberPicker, ui::ControlEvents::TouchUpInside);
    addAmountField("输入金额");
    setOutOfDateWithIndex(0);
    // Set directly instead of through setDecPeriodWithIndex, since decPeriodIndex_ already starts
    // at 0; the first day of that cycle follows on the next line.
    setChoiceTitle(*decPeriodButton_, decPeriodArray_[0]);
    setChoiceTitle(*decDays_, getNumberArrayByType(0).front());
    // Must come after the application date label and both date buttons are created, because it
    // writes to all three.
    initTimePicker();
    buildDatePanel();

    addListAndButtons(3, "申请定投");
    const double top = layoutRows({ofcode_.get(), ofname_.get(), applyDate_.get(), outOfDateButton_.get(), value_.get(),
                                   startDate_.get(), feeMethod_.get(), endDate_.get(), decPeriodButton_.get(),
                                   decDays_.get(), price_.get()});
    const double w = bounds().width();
    // Both buttons are placed around three quarters of the width: at 320 they span 112 to 192 and
    // 208 to 288, 16 points apart.
    btnOK_->setFrame({w * 3 / 4 - 128, top + 2, 80, 22});
    btnReset_->setFrame({w * 3 / 4 - 32, top + 2, 80, 22});
    // prepareSomething is empty for this page, so the fund list is asked for here, once there is a
    // form to receive a picked fund.
    updateTableView();
}

void FundDTView::setChoiceTitle(ui::Button& button, const std::string& title) {
    setButtonTitle(button, title, gfx::Color::black(), gfx::Font::boldSystem(15));
    // A date fills the narrow right column: it shrinks inside the box's rounded edge.
    button.setContentEdgeInsets({0, 6, 0, 6});
    button.titleLabel().setAdjustsFontSizeToFitWidth(true);
}

// Reads a choice back from its button; a button without a title gives an empty string, which the
// checks and lookups treat as nothing chosen.
std::string FundDTView::titleOf(const ui::Button& button) {
    return button.titleForState(ui::ControlState::Normal).value_or("");
}

void FundDTView::initTimePicker() {
    // Formatted in GMT+8 explicitly; the process's time zone stays as it is.
    const foundation::Date now = foundation::Date::now();
    applyDate_->setText(applyFormat().stringFromDate(now));
    setChoiceTitle(*startDate_, dayFormat().stringFromDate(now));
    // The default end is 366 days of 86400 seconds after today: a plan starting on 20230101 ends
    // on 20240102.
    setChoiceTitle(*endDate_, dayFormat().stringFromDate(now.addingTimeInterval(kPlanSeconds)));
}

// Built once with the form and shared by the start and end date; curDateButton_ tells which of
// them the result belongs to.
void FundDTView::buildDatePanel() {
    datePickerView_ = ui::View::create(gfx::Rect{0, 0, 320, 250});
    datePickerOK_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    datePickerOK_->addTarget(this, &FundDTView::pickerDateChange, ui::ControlEvents::TouchUpInside);
    datePickerView_->addSubview(pickerBar(*this, 40, "选择时间", datePickerOK_, {260, 5, 48, 30}));
    datePicker_ = ui::View::create<ui::DatePicker>(gfx::Rect{0, 40, 320, 210});
    datePicker_->setDatePickerMode(ui::DatePickerMode::Date);
    // The picker must use the same zone as dayFormat, or a date could land on the neighbouring day
    // when it is turned into text.
    datePicker_->setTimeZone(foundation::TimeZone::gmtPlus8());
    datePickerView_->addSubview(datePicker_);
}

void FundDTView::updateData(const FundRecord& record) {
    // A record arriving before the agreement is accepted is dropped, as there are no fields to
    // fill yet.
    if (!isFormBuilt()) return;
    feeMethod_->setText(fundField(record, "~shareclass"));
    FundFormView::updateData(record);
}

void FundDTView::sendFundInfo() {
    sendInfo(kInfoKey, TradeRequestText().functions(500, 50, true).session().pair("ofcode", ofcode_->text()),
             [this](const ZELTCRS::List& sets) { showFundInfo(sets); });
}

void FundDTView::showFundInfo(const ZELTCRS::List& sets) {
    ZELTCRS* fund = trade::setAt(sets, 0);
    // An empty reply changes nothing, so the fields keep what they held.
    if (!fund || !fund->fetchFirst()) return;
    tacode_ = fund->toStringWithFieldName("tacode");
    value_->setText(fund->toStringWithFieldName("nav"));
    // The typed code is replaced by the one the counter returned, and that is the code submit
    // sends.
    ofcode_->setText(fund->toStringWithFieldName("ofcode"));
    ofname_->setText(fund->toStringWithFieldName("ofname"));
    feeMethod_->setText(fund->toStringWithFieldName("~shareclass"));
}

void FundDTView::clearData() {
    if (isFormBuilt()) FundFormView::clearData();
}

// Puts the dates back to today and the default end after emptying the form. The cycle, debit day
// and end condition are not touched here. The form must exist, since initTimePicker writes to its
// widgets.
void FundDTView::reset() {
    clearData();
    initTimePicker();
    closeKeyboards();
}

// ---- End condition and cycle ----------------------------------------------------------------

void FundDTView::showOutOfDateList() {
    // The menu takes plain names in array order, so the row it reports is directly an index into
    // outOfDateArray_.
    std::vector<std::string> names;
    for (const auto& o : outOfDateArray_) names.push_back(o.name);
    auto list = std::make_shared<MenuListView>(gfx::Rect{0, 0, bounds().width(), bounds().height() * 3 / 4}, names,
                                               "期满条件选择");
    list->setM_delegate(this);
    showSheetView(list);
    // This sheet and the cycle sheet both answer through menuSelected; the tag is what tells them
    // apart there.
    if (alertSheet()) alertSheet()->setTag(kOutOfDateSheetTag);
}

void FundDTView::setOutOfDateWithIndex(int index) {
    if (index < 0 || index >= int(outOfDateArray_.size())) return;
    outOfDateIndex_ = index;
    setChoiceTitle(*outOfDateButton_, outOfDateArray_[std::size_t(index)].name);
}

void FundDTView::showDecPeriodList() {
    auto list = std::make_shared<MenuListView>(gfx::Rect{0, 0, bounds().width(), bounds().height() * 3 / 4},
                                               decPeriodArray_, "扣款周期选择");
    list->setM_delegate(this);
    showSheetView(list);
    if (alertSheet()) alertSheet()->setTag(kDecPeriodSheetTag);
}

// An index out of range is ignored. Going from monthly with "每月5号" to weekly sets the day to
// "星期一", while choosing the current cycle again keeps the day.
void FundDTView::setDecPeriodWithIndex(int index) {
    if (index < 0 || index >= int(decPeriodArray_.size())) return;
    // Another cycle starts on its first day.
    if (index != decPeriodIndex_) setChoiceTitle(*decDays_, getNumberArrayByType(index).front());
    // Stored after the comparison above, which needs the old index to notice a change of cycle.
    decPeriodIndex_ = index;
    setChoiceTitle(*decPeriodButton_, decPeriodArray_[std::size_t(index)]);
}

void FundDTView::menuSelected(int index) {
    // The tag has to be taken from the sheet before it is dismissed.
    const int tag = alertSheet() ? alertSheet()->tag() : 0;
    dismissSheetView();
    // "返回" reports -1 and leaves the current choice alone.
    if (index < 0) return;
    if (tag == kDecPeriodSheetTag)
        setDecPeriodWithIndex(index);
    else if (tag == kOutOfDateSheetTag)
        setOutOfDateWithIndex(index);
}

// Cycle 0 gives the 26 monthly days and any other value the five weekdays. The list is never
// empty, so callers may take front(), and the order matters because getSelectedNumber derives the
// sent number from the position.
std::vector<std::string> FundDTView::getNumberArrayByType(int cycle) {
    if (cycle != 0) return {"星期一", "星期二", "星期三", "星期四", "星期五"};
    std::vector<std::string> days;
    for (int day = 1; day <= 26; ++day) days.push_back("每月" + std::to_string(day) + "号");
    return days;
}

// Gives the key for the request rather than the displayed name, with "0" if the index is out of
// range.
std::string FundDTView::getOutOfDateType() const {
    if (outOfDateIndex_ < 0 || outOfDateIndex_ >= int(outOfDateArray_.size())) return "0";
    return outOfDateArray_[std::size_t(outOfDateIndex_)].key;
}

// The request value is not the index: monthly (index 0) is sent as "0" and weekly (index 1) as
// "3".
std::string FundDTView::getDecPeriodType() const {
    return decPeriodIndex_ == 0 ? "0" : "3";
}

// Turns the day's title into its place in the current cycle, counted from 1: "每月5号" is at offset 4
// and gives "5", "星期三" is at offset 2 and gives "3". A title that is not in the list gives "1".
std::string FundDTView::getSelectedNumber() const {
    const auto days = getNumberArrayByType(decPeriodIndex_);
    const auto it = std::find(days.begin(), days.end(), titleOf(*decDays_));
    return it == days.end() ? "1" : std::to_string(it - days.begin() + 1);
}

// ---- Pickers ----------------------------------------------------------------------------------

void FundDTView::showTimePicker(ui::Button* button) {
    if (!button) return;
    // A plain pointer to startDate_ or endDate_, which this page owns; pickerDateChange writes the
    // result to it.
    curDateButton_ = button;
    // The picker opens on the button's present date; a title that does not parse leaves the picker
    // where it was.
    if (auto date = dayFormat().dateFromString(titleOf(*button))) datePicker_->setDate(*date);
    showActionSheet(datePickerView_, superview() ? superview() : this);
}

void FundDTView::pickerDateChange() {
    cancelActionSheet();
    if (curDateButton_) setChoiceTitle(*curDateButton_, dayFormat().stringFromDate(datePicker_->date()));
}

// Builds a new picker each time, because the days on offer depend on the current cycle.
void FundDTView::showNumberPicker() {
    const auto days = getNumberArrayByType(decPeriodIndex_);
    numberPicker_ = UICustomPicker::initWithDefault({0, 0, 320, 250});
    numberPicker_->setPickerList({""});
    numberPicker_->setM_bCycle(false);
    numberPicker_->setTitleHidden(true);
    numberPicker_->addCol(days);
    numberPicker_->initLabelFrame();
    const auto at = std::find(days.begin(), days.end(), titleOf(*decDays_));
    // Opens on the day now shown on the button, for example row 4 for "每月5号", or on the first row
    // if the title is not in the list.
    numberPicker_->initPickerSelected(std::vector<std::int32_t>{at == days.end() ? 0 : std::int32_t(at - days.begin())});
    // The choice comes back through this callback, with submit() in checkDatePickerOK asking the
    // picker for it.
    numberPicker_->setCallbackObject([this](const std::vector<std::string>& picked) { updateByCheckPicker(picked); });
    numberPickerOK_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    numberPickerOK_->addTarget(this, &FundDTView::checkDatePickerOK, ui::ControlEvents::TouchUpInside);
    showActionSheet(UICustomPicker::sheetWithBar(
                        numberPicker_, pickerBar(*this, 44, "选择扣款日", numberPickerOK_, {320 - 60, 3, 50, 38})),
                    superview() ? superview() : this);
}

void FundDTView::checkDatePickerOK() {
    cancelActionSheet();
    if (numberPicker_) numberPicker_->submit();
}

void FundDTView::updateByCheckPicker(const std::vector<std::string>& picked) {
    // An empty pick keeps the day already chosen.
    if (!picked.empty() && !picked.front().empty()) setChoiceTitle(*decDays_, picked.front());
}

// ---- Checks, confirmation, submit -------------------------------------------------------------

std::string FundDTView::inputProblem() const {
    // Dates written as yyyyMMdd compare correctly as whole numbers: 20240131 is less than
    // 20240201. A missing title counts as 0 and is caught by the first checks. An end equal to the
    // start is accepted.
    const auto start = foundation::text::intValue(titleOf(*startDate_));
    const auto end = foundation::text::intValue(titleOf(*endDate_));
    std::string problem;
    if (start <= 0)
        problem = "请设置开始日期";
    else if (end <= 0)
        problem = "请设置结束日期";
    else if (end < start)
        problem = "请选择起始时间";
    else if (foundation::text::doubleValue(price_->text()) == 0)
        problem = "请输入每期投资金额";
    else if (titleOf(*decDays_).empty())
        problem = "请选择扣款日期";
    return problem;
}

void FundDTView::showSubmitOK() {
    // Both indexes are used on the arrays below, so each is brought back to the first entry if it
    // is out of range.
    if (outOfDateIndex_ < 0 || outOfDateIndex_ >= int(outOfDateArray_.size())) outOfDateIndex_ = 0;
    if (decPeriodIndex_ < 0 || decPeriodIndex_ >= int(decPeriodArray_.size())) decPeriodIndex_ = 0;
    const std::string message =
        "操作类别:基金定投申请\n基金代码:" + ofcode_->text() + "\n基金名称:" + ofname_->text() + "\n收费方式:" +
        feeMethod_->text() + "\n扣款周期:" + decPeriodArray_[std::size_t(decPeriodIndex_)] + "\n扣款日期:" +
        titleOf(*decDays_) + "\n每期投资金额:" + price_->text() + "元\n期满条件:" +
        outOfDateArray_[std::size_t(outOfDateIndex_)].name + "\n开始日期:" + titleOf(*startDate_) + "\n结束日期:" +
        titleOf(*endDate_) + "\n申请日期:" + applyDate_->text() + "\n";
    showConfirmAlert("基金定投确认", message, "确定", fundform::kConfirmRed);
    if (m_baseAlert()) m_baseAlert()->setTag(kConfirmTag);
}

// Sends the form as it stands at this moment. The cycle, end condition and day travel as their
// codes, not as the titles shown, while begindate and enddate are the button titles unchanged and
// sqrq is the dashed application date.
void FundDTView::submit() {
    TradeRequestText text;
    text.functions(500, 61, true).session().pair("action", "A").pair("ofcode", ofcode_->text())
        .pair("orderamt", price_->text()).pair("overkind", getOutOfDateType()).pair("actionmode", getDecPeriodType())
        .pair("sendday", getSelectedNumber()).pair("begindate", titleOf(*startDate_))
        .pair("enddate", titleOf(*endDate_)).pair("sqrq", applyDate_->text());
    sendOrder(kSubmitKey, text);
}

// Fields are told apart by address, so the character filter applies to the code field alone.
bool FundDTView::shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange, const std::string& text) {
    // The amount takes what is typed; the checks judge it.
    if (&field == ofcode_.get()) return fundform::acceptsCodeCharacter(text);
    return true;
}
