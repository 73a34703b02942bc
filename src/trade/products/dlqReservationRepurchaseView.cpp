#include "trade/products/dlqReservationRepurchaseView.h"

#include "foundation/Date.h"
#include "gfx/Image.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/products/hvrFormLayout.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/DatePicker.h"
#include "ui/Label.h"

namespace {

const gfx::Color kBlue = gfx::Color::rgb255(0, 0, 255);
const gfx::Color kRed = gfx::Color::rgb255(157, 7, 18);

const foundation::DateFormatter& titleFormat() {
    static const foundation::DateFormatter format("yyyyMMdd  ", foundation::TimeZone::gmtPlus8());
    return format;
}

const foundation::DateFormatter& dayFormat() {
    static const foundation::DateFormatter format("yyyyMMdd", foundation::TimeZone::gmtPlus8());
    return format;
}

struct ValueRow {
    const char* caption;
    const char* field;
};
constexpr ValueRow kValueRows[] = {{"委托日期:", "orderdate"}, {"产品代码:", "pdctcode"},  {"产品名称:", "pdctname"},
                                   {"成交数量:", "matchqty"},  {"成交金额:", "matchamt"},  {"百元资金到期年收益:", "lastrate"},
                                   {"成交编号:", "matchcode"}};

} // namespace

dlqReservationRepurchaseView::dlqReservationRepurchaseView(const gfx::Rect& frame)
    : SMTradeBaseView(frame), panel_(ProductDatePanel::make(this, &dlqReservationRepurchaseView::pickerDateChange)) {
    setBackgroundColor(gfx::Color::black());
    backgroundView_ = ui::View::create(bounds());
    backgroundView_->setBackgroundColor(gfx::Color::black());
    addSubview(backgroundView_);
    auto add = [this](const char* caption, std::shared_ptr<ui::View> widget) {
        auto label = hvrForm::caption(caption);
        labels_.push_back(label);
        fields_.push_back(widget);
        backgroundView_->addSubview(label);
        backgroundView_->addSubview(widget);
    };
    for (const ValueRow& row : kValueRows) {
        auto value = hvrForm::valueLabel();
        valueLabels_[row.field] = value;
        add(row.caption, value);
    }
    dateButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    dateButton_->setBackgroundImage(gfx::Image::named("checkbox.png"), ui::ControlState::Normal);
    setButtonTitle(*dateButton_, "选择日期", kBlue, gfx::Font::boldSystem(15));
    dateButton_->addTarget(this, &dlqReservationRepurchaseView::pickDateClicked, ui::ControlEvents::TouchUpInside);
    add("预约执行日期:", dateButton_);
    auto bottom = [this](const char* image, const char* title, void (dlqReservationRepurchaseView::*action)()) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setBackgroundImage(gfx::Image::named(image), ui::ControlState::Normal);
        setButtonTitle(*button, title, gfx::Color::whiteColor());
        button->addTarget(this, action, ui::ControlEvents::TouchUpInside);
        backgroundView_->addSubview(button);
        return button;
    };
    btnOK_ = bottom("btn_bs.png", "预约确认", &dlqReservationRepurchaseView::actionOK);
    btnReset_ = bottom("btn_back.png", "重置", &dlqReservationRepurchaseView::reset);
    setNeedsLayout();
}

dlqReservationRepurchaseView::~dlqReservationRepurchaseView() {
    for (const auto& button : {dateButton_, btnOK_, btnReset_, panel_.confirm}) button->removeTarget(this);
}

void dlqReservationRepurchaseView::layoutSubviews() {
    SMTradeBaseView::layoutSubviews();
    backgroundView_->setFrame(bounds());
    hvrForm::layout(bounds().size, labels_, fields_, *btnOK_, *btnReset_);
}

std::string dlqReservationRepurchaseView::getDateByFromDays(int days) {
    return titleFormat().stringFromDate(foundation::Date::now().addingTimeInterval(double(days) * 86400));
}

void dlqReservationRepurchaseView::setDataByDic(const std::optional<std::map<std::string, std::string>>& record) {
    if (!record) return;
    auto field = [&](const char* name) {
        auto it = record->find(name);
        return it == record->end() ? std::string() : it->second;
    };
    for (const ValueRow& row : kValueRows) valueLabels_[row.field]->setText(field(row.field));
    commissionUrl_ = Pairs{{"orderdate", field("orderdate")}, {"pdctcode", field("pdctcode")},
                           {"matchqty", field("matchqty")},   {"matchamt", field("matchamt")},
                           {"lastrate", field("lastrate")},   {"matchcode", field("matchcode")},
                           {"matchdate", field("orderdate")}};
    selectedDate_ = getDateByFromDays(1);
    setButtonTitle(*dateButton_, selectedDate_, gfx::Color::black(), gfx::Font::boldSystem(15));
}

void dlqReservationRepurchaseView::pickDateClicked() {
    if (selectedDate_.empty()) return;
    // The text carries two trailing blanks: the day is its first eight characters.
    auto day = dayFormat().dateFromString(selectedDate_.substr(0, 8));
    panel_.picker->setDate(day.value_or(foundation::Date::now()));
    showActionSheet(panel_.view, superview() ? superview() : this);
}

void dlqReservationRepurchaseView::pickerDateChange() {
    cancelActionSheet();
    selectedDate_ = titleFormat().stringFromDate(panel_.picker->date());
    setButtonTitle(*dateButton_, selectedDate_, gfx::Color::black(), gfx::Font::boldSystem(15));
}

void dlqReservationRepurchaseView::actionOK() {
    if (!commissionUrl_ || selectedDate_.size() < 8) return;
    const std::string message = "该笔合约申请提前购回预约执行日期：" + selectedDate_.substr(0, 4) + "年" +
                                selectedDate_.substr(4, 2) + "月" + selectedDate_.substr(6, 2) + "日，是否确认？";
    showConfirmAlert("提前购回预约确认", message, "确认", kRed);
    if (auto* alert = m_baseAlert()) alert->setTag(kConfirmTag);
}

void dlqReservationRepurchaseView::submit() {
    TradeRequestText text = TradeRequestText().functions(500, 1520, true).session().pair("action", "A");
    if (commissionUrl_)
        for (const auto& [name, value] : *commissionUrl_) text.pair(name, value);
    text.pair("execdate", selectedDate_).pair("market", "1");
    TradeRequester::Options options;
    options.fullWidthBrackets = true;
    requests().send(kSubmitKey, TradeNetwork::kSubmitTries, text,
                    [this](const ZELTCRS::List& sets) {
                        ZELTCRS* set = trade::setAt(sets, 0);
                        if (!set || !set->fetchFirst() || set->fieldsIndexWithName("sno") < 0) {
                            // Taken without its number: do not let it pass as done.
                            showAlertMsg(TradeAlerts::kTipTitle, "委托结果未知，请查询委托后再操作", std::string());
                            return;
                        }
                        showAlertMsg(TradeAlerts::kTipTitle,
                                     "委托已提交，委托序号为" + set->toStringWithFieldName("sno"), std::string());
                        if (auto* alert = m_baseAlert()) alert->setTag(kResultTag);
                    },
                    options);
}

void dlqReservationRepurchaseView::alertView(ui::AlertView& alert, int buttonIndex) {
    if (alert.tag() == kConfirmTag && buttonIndex == 0) submit();
    else if (alert.tag() == kResultTag) clearForm();
}

void dlqReservationRepurchaseView::clearForm() {
    for (auto& [name, label] : valueLabels_) label->setText("");
    selectedDate_.clear();
    setButtonTitle(*dateButton_, "", gfx::Color::black(), gfx::Font::boldSystem(15));
    commissionUrl_.reset();
}

void dlqReservationRepurchaseView::reset() {
    clearForm();
    if (delegate_) delegate_->reset();
}
