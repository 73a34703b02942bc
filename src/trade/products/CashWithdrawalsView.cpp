#include "trade/products/CashWithdrawalsView.h"

#include <algorithm>
#include <cmath>

#include "foundation/Text.h"
#include "gfx/Image.h"
#include "gfx/Text.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeInputFilter.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/products/hvrFormLayout.h"
#include "ui/AlertView.h"
#include "ui/Animation.h"
#include "ui/Button.h"
#include "ui/DatePicker.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

const gfx::Color kRed = gfx::Color::rgb255(157, 7, 18);

const foundation::DateFormatter& dayFormat() {
    static const foundation::DateFormatter format("yyyyMMdd", foundation::TimeZone::gmtPlus8());
    return format;
}

} // namespace

CashWithdrawalsView::CashWithdrawalsView(const gfx::Rect& frame)
    : SMTradeBaseView(frame), panel_(ProductDatePanel::make(this, &CashWithdrawalsView::pickerDateChange)) {
    setBackgroundColor(gfx::Color::black());
    backgroundView_ = ui::View::create(bounds());
    backgroundView_->setBackgroundColor(gfx::Color::black());
    addSubview(backgroundView_);
    auto button = [this](void (CashWithdrawalsView::*action)()) {
        auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
        b->setBackgroundImage(gfx::Image::named("checkbox.png"), ui::ControlState::Normal);
        b->addTarget(this, action, ui::ControlEvents::TouchUpInside);
        return b;
    };
    codeButton_ = button(&CashWithdrawalsView::showCodeList);
    setButtonTitle(*codeButton_, "选择产品代码", gfx::Color::black(), gfx::Font::boldSystem(15));
    productNameLabel_ = hvrForm::valueLabel();
    shareLabel_ = hvrForm::valueLabel();
    priceTextField_ = ui::View::create<ui::TextField>(gfx::Rect{});
    setTextField(*priceTextField_, "输入预约取款金额");
    priceTextField_->setReturnKeyType(ui::ReturnKeyType::Done);
    dateButton_ = button(&CashWithdrawalsView::showDatePicker);
    setButtonTitle(*dateButton_, getShowDate(foundation::Date::now()), gfx::Color::black(), gfx::Font::boldSystem(15));
    const std::pair<const char*, std::shared_ptr<ui::View>> rows[] = {{"产品代码:", codeButton_},
                                                                       {"产品名称:", productNameLabel_},
                                                                       {"当前份额:", shareLabel_},
                                                                       {"预约取款金额:", priceTextField_},
                                                                       {"预约取款日期:", dateButton_}};
    for (const auto& [caption, field] : rows) {
        auto label = hvrForm::caption(caption);
        labels_.push_back(label);
        fields_.push_back(field);
        backgroundView_->addSubview(label);
        backgroundView_->addSubview(field);
    }
    auto bottom = [this](const char* image, const char* title, void (CashWithdrawalsView::*action)()) {
        auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
        b->setBackgroundImage(gfx::Image::named(image), ui::ControlState::Normal);
        setButtonTitle(*b, title, gfx::Color::whiteColor());
        b->addTarget(this, action, ui::ControlEvents::TouchUpInside);
        backgroundView_->addSubview(b);
        return b;
    };
    btnOK_ = bottom("btn_bs.png", "预约取款", &CashWithdrawalsView::actionOK);
    btnReset_ = bottom("btn_back.png", "重置", &CashWithdrawalsView::reset);
    setNeedsLayout();
}

CashWithdrawalsView::~CashWithdrawalsView() {
    for (const auto& b : {codeButton_, dateButton_, btnOK_, btnReset_, panel_.confirm}) b->removeTarget(this);
    priceTextField_->setDelegate(nullptr);
}

void CashWithdrawalsView::layoutSubviews() {
    SMTradeBaseView::layoutSubviews();
    const double W = bounds().width(), H = bounds().height();
    backgroundView_->setFrame({0, backgroundView_->frame().y(), W, H});
    const double r = H / 9;
    double column = 0;
    for (const auto& label : labels_)
        column = std::max(column, gfx::measureText(label->text(), label->font(), W - 20, gfx::LineBreak::WordWrap).width);
    column = std::ceil(column);
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        const double y = 12 + double(i) * (r + 10);
        labels_[i]->setFrame({10, y, column, r - 4});
        fields_[i]->setFrame({10 + column, y, W - column - 20, r - 4});
    }
    btnOK_->setFrame({50, H - r - 4, W / 2 - 60, r});
    btnReset_->setFrame({W / 2 + 10, H - r - 4, W / 2 - 60, r});
}

std::string CashWithdrawalsView::getShowDate(const std::optional<foundation::Date>& date) {
    return date ? dayFormat().stringFromDate(*date) : std::string();
}

std::string CashWithdrawalsView::day() const {
    return dateButton_->titleForState(ui::ControlState::Normal).value_or("");
}

// ---- Products ------------------------------------------------------------------------------

void CashWithdrawalsView::prepareSomething() {
    TradeRequester::Options silent;
    silent.onFailure = [](const std::string&) {};
    requests().send(kProductKey, TradeNetwork::kQueryTries, TradeRequestText().functions(500, 215, true).session(),
                    [this](const ZELTCRS::List& sets) {
                        ZELTCRS* set = trade::setAt(sets, 0);
                        if (!set) return;
                        std::vector<Record> list;
                        trade::forEachRow(*set, [&](ZELTCRS& row) {
                            Record record;
                            for (int i = 0; i < row.fieldCount(); ++i)
                                record[row.getFieldNameAtIndex(i)] = row.toStringAtIndex(i);
                            list.push_back(std::move(record));
                        });
                        codeArray_ = std::move(list);
                        selectedCodeIndex_ = -1;
                        if (codeArray_.empty())
                            setButtonTitle(*codeButton_, "选择产品代码", gfx::Color::black(), gfx::Font::boldSystem(15));
                        else
                            setProductInfo(0);
                    },
                    silent);
}

bool CashWithdrawalsView::hasProduct() const {
    return selectedCodeIndex_ >= 0 && std::size_t(selectedCodeIndex_) < codeArray_.size();
}

std::string CashWithdrawalsView::product(const std::string& field) const {
    if (!hasProduct()) return {};
    const Record& record = codeArray_[std::size_t(selectedCodeIndex_)];
    auto it = record.find(field);
    return it == record.end() ? std::string() : it->second;
}

void CashWithdrawalsView::showCodeList() {
    if (codeArray_.empty()) return;
    std::vector<std::string> items;
    for (const auto& record : codeArray_) {
        auto it = record.find("ofcode");
        items.push_back(it == record.end() ? std::string() : it->second);
    }
    showListSheet(kCodeSheetTag, "选择产品代码", items, [this](int row) {
        if (row >= 0) setProductInfo(row);
    });
}

void CashWithdrawalsView::setProductInfo(int index) {
    if (index < 0 || std::size_t(index) >= codeArray_.size() || index == selectedCodeIndex_) return;
    selectedCodeIndex_ = index;
    setButtonTitle(*codeButton_, product("ofcode"), gfx::Color::black(), gfx::Font::boldSystem(15));
    productNameLabel_->setText(product("ofname"));
    priceTextField_->setText("");
    setButtonTitle(*dateButton_, getShowDate(foundation::Date::now()), gfx::Color::black(), gfx::Font::boldSystem(15));
    sendInfoQuery();
}

void CashWithdrawalsView::sendInfoQuery() {
    if (!hasProduct()) return;
    TradeRequester::Options silent;
    silent.onFailure = [](const std::string&) {};
    requests().send(kInfoKey, TradeNetwork::kQueryTries,
                    TradeRequestText().functions(500, 41, true).session().pair("ofcode", product("ofcode")),
                    [this](const ZELTCRS::List& sets) {
                        ZELTCRS* set = trade::setAt(sets, 0);
                        if (!set || !set->fetchFirst()) return;
                        shareLabel_->setText(set->toStringWithFieldName("ofbal"));
                    },
                    silent);
}

// ---- The day -------------------------------------------------------------------------------

void CashWithdrawalsView::showDatePicker() {
    if (auto date = dayFormat().dateFromString(foundation::text::trim(day()))) panel_.picker->setDate(*date);
    showActionSheet(panel_.view, superview() ? superview() : this);
}

void CashWithdrawalsView::pickerDateChange() {
    cancelActionSheet();
    setButtonTitle(*dateButton_, getShowDate(panel_.picker->date()), gfx::Color::black(), gfx::Font::boldSystem(15));
}

// ---- Booking -------------------------------------------------------------------------------

void CashWithdrawalsView::actionOK() {
    const std::string amount = priceTextField_->text();
    const std::int32_t chosen = foundation::text::intValue(day());
    std::optional<std::string> problem;
    if (!hasProduct()) problem = "请选择产品代码";
    else if (amount.empty() || foundation::text::doubleValue(amount) == 0) problem = "请输入预约取款金额";
    else if (chosen == 0) problem = "请设置预约取款日期";
    else if (chosen < foundation::text::intValue(getShowDate(foundation::Date::now())))
        problem = "预约取款日期不能选择小于当前交易日";
    if (problem) {
        showAlertMsg(TradeAlerts::kTipTitle, *problem, std::string());
        return;
    }
    const std::string message = "操作类别:预约取款\n产品代码:" + product("ofcode") + "\n产品名称:" +
                                productNameLabel_->text() + "\n预约取款金额:" + amount + "\n预约取款日期:" + day() +
                                "\n";
    showConfirmAlert("委托确认提示", message, "确认", kRed);
    if (auto* alert = m_baseAlert()) alert->setTag(kConfirmTag);
}

void CashWithdrawalsView::submit() {
    if (!hasProduct()) return;
    endEditing();
    TradeRequester::Options options;
    options.fullWidthBrackets = true;
    requests().send(kSubmitKey, TradeNetwork::kSubmitTries,
                    TradeRequestText().functions(500, 212, true).session().pair("ofcode", product("ofcode"))
                        .pair("reservedate", day()).pair("cptlamt", priceTextField_->text()).pair("action", "A"),
                    [this](const ZELTCRS::List& sets) {
                        ZELTCRS* set = trade::setAt(sets, 0);
                        if (!set || !set->fetchFirst()) {
                            // Taken without a word: do not let it pass as done.
                            showAlertMsg(TradeAlerts::kTipTitle, "委托结果未知，请查询委托后再操作", std::string());
                            return;
                        }
                        showAlertMsg(TradeAlerts::kTipTitle, "预约取款请求已提交", std::string());
                        if (auto* alert = m_baseAlert()) alert->setTag(kDoneTag);
                    },
                    options);
}

void CashWithdrawalsView::alertView(ui::AlertView& alert, int buttonIndex) {
    if (alert.tag() == kConfirmTag && buttonIndex == 0) submit();
    else if (alert.tag() == kDoneTag) reset();
}

void CashWithdrawalsView::reset() {
    priceTextField_->setText("");
    endEditing();
    if (codeArray_.empty()) return;
    selectedCodeIndex_ = 0;
    setButtonTitle(*codeButton_, product("ofcode"), gfx::Color::black(), gfx::Font::boldSystem(15));
    productNameLabel_->setText(product("ofname"));
    shareLabel_->setText("");
    setButtonTitle(*dateButton_, getShowDate(foundation::Date::now()), gfx::Color::black(), gfx::Font::boldSystem(15));
    sendInfoQuery();
}

// ---- Typing --------------------------------------------------------------------------------

bool CashWithdrawalsView::shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                                        const std::string& text) {
    if (text.empty() || text.back() == '\n') return true;
    if (&field != priceTextField_.get()) return false;
    if (text == "." && field.text().empty()) {
        field.setText("0.");
        return false;
    }
    return trade::acceptsChange(field, range, text, trade::InputRule::Price, 0, 2);
}

void CashWithdrawalsView::moveBackground(double y) {
    ui::Animation::animateWithDuration(0.2, [this, y] {
        gfx::Rect f = backgroundView_->frame();
        backgroundView_->setFrame({f.x(), y, f.width(), f.height()});
    });
}

void CashWithdrawalsView::textFieldDidBeginEditing(ui::TextField& field) {
    if (&field == priceTextField_.get()) moveBackground(-80);
}

void CashWithdrawalsView::endEditing() {
    priceTextField_->resignFirstResponder();
    if (backgroundView_->frame().y() != 0) moveBackground(0);
}

bool CashWithdrawalsView::textFieldShouldReturn(ui::TextField&) {
    endEditing();
    return true;
}
