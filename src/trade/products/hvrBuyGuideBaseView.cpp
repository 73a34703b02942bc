#include "trade/products/hvrBuyGuideBaseView.h"

#include <algorithm>

#include "foundation/Text.h"
#include "gfx/Image.h"
#include "gfx/Text.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/products/UICanContinueDateView.h"
#include "trade/products/hvrFormLayout.h"
#include "ui/Animation.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

const gfx::Color kBlue = gfx::Color::rgb255(0, 0, 255);
const gfx::Color kConfirmRed = gfx::Color::rgb255(157, 7, 18);
constexpr const char* kNoAccount = "股东账号";

std::string accountTitle(const AccountInfo& account) {
    return account.marketName + " " + account.secuid + "  ";
}

} // namespace

hvrBuyGuideBaseView::hvrBuyGuideBaseView(const gfx::Rect& frame, Spec spec)
    : SMTradeBaseView(frame), spec_(std::move(spec)) {
    build();
}

hvrBuyGuideBaseView::~hvrBuyGuideBaseView() {
    for (const auto& button : {accountInfoButton_, btnOK_, btnReset_}) button->removeTarget(this);
    priceTextField_->setDelegate(nullptr);
}

void hvrBuyGuideBaseView::build() {
    setBackgroundColor(gfx::Color::black());
    backgroundView_ = ui::View::create(bounds());
    backgroundView_->setBackgroundColor(gfx::Color::black());
    addSubview(backgroundView_);
    for (const Row& row : spec_.rows) {
        std::shared_ptr<ui::Label> caption;
        if (!row.caption.empty()) {
            caption = hvrForm::caption(row.caption);
            backgroundView_->addSubview(caption);
        }
        labels_.push_back(caption);
        std::shared_ptr<ui::View> widget;
        if (row.field == kAccountRow) {
            accountInfoButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
            accountInfoButton_->setBackgroundImage(gfx::Image::named("checkbox.png"), ui::ControlState::Normal);
            setButtonTitle(*accountInfoButton_, kNoAccount, kBlue, gfx::Font::boldSystem(15));
            accountInfoButton_->addTarget(this, &hvrBuyGuideBaseView::showAccountList, ui::ControlEvents::TouchUpInside);
            widget = accountInfoButton_;
        } else if (row.field == kQuantityRow) {
            priceTextField_ = ui::View::create<ui::TextField>(gfx::Rect{});
            setTextField(*priceTextField_, "输入委托数量");
            priceTextField_->setReturnKeyType(ui::ReturnKeyType::Done);
            widget = priceTextField_;
        } else if (row.field == kRollOverRow) {
            selectDateView_ = ui::View::create<UICanContinueDateView>(gfx::Rect{0, 0, 200, 30});
            selectDateView_->setIsShowDate(false);
            selectDateView_->setContinueDate(kRollOverEndDate);
            selectDateView_->setContinueText("到期自动续做");
            widget = selectDateView_;
        } else {
            auto value = hvrForm::valueLabel();
            valueLabels_[row.field] = value;
            widget = value;
        }
        fields_.push_back(widget);
        backgroundView_->addSubview(widget);
    }
    btnOK_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    btnOK_->setBackgroundImage(gfx::Image::named("btn_bs.png"), ui::ControlState::Normal);
    setButtonTitle(*btnOK_, spec_.confirmButton, gfx::Color::whiteColor());
    btnOK_->addTarget(this, &hvrBuyGuideBaseView::actionOK, ui::ControlEvents::TouchUpInside);
    backgroundView_->addSubview(btnOK_);
    btnReset_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    btnReset_->setBackgroundImage(gfx::Image::named("btn_back.png"), ui::ControlState::Normal);
    setButtonTitle(*btnReset_, "取消", gfx::Color::whiteColor());
    btnReset_->addTarget(this, &hvrBuyGuideBaseView::reset, ui::ControlEvents::TouchUpInside);
    backgroundView_->addSubview(btnReset_);
    setNeedsLayout();
}

void hvrBuyGuideBaseView::layoutSubviews() {
    SMTradeBaseView::layoutSubviews();
    backgroundView_->setFrame({0, backgroundView_->frame().y(), bounds().width(), bounds().height()});
    hvrForm::layout(bounds().size, labels_, fields_, *btnOK_, *btnReset_);
}

ui::Label& hvrBuyGuideBaseView::valueLabel(const std::string& name) const {
    return *valueLabels_.at(name);
}

std::string hvrBuyGuideBaseView::field(const std::string& name) const {
    auto it = valueLabels_.find(name);
    return it == valueLabels_.end() ? std::string() : it->second->text();
}

std::string hvrBuyGuideBaseView::quantity() const { return priceTextField_->text(); }
std::string hvrBuyGuideBaseView::rollOverFlag() const { return selectDateView_->selectType() ? "1" : "0"; }
std::string hvrBuyGuideBaseView::rollOverDate() const {
    return selectDateView_->selectType() ? selectDateView_->selectedDate() : std::string();
}

// ---- The offer ---------------------------------------------------------------------------

void hvrBuyGuideBaseView::setDataByDic(const std::optional<hvrRecord>& record) {
    if (!record) return;
    codeDic_ = *record;
    auto value = [&](const std::string& name) {
        auto it = codeDic_.find(name);
        return it == codeDic_.end() ? std::string() : it->second;
    };
    for (auto& [name, label] : valueLabels_)
        if (name != "fundavl" && name != "num") label->setText(value(name));
    const bool rollOver = value("autobuyflag") == "1";
    selectDateView_->setHidden(!rollOver);
    selectDateView_->setSelectType(rollOver);
    const bool hasMarket = codeDic_.count("market") != 0;
    const std::int32_t market = foundation::text::intValue(value("market"));
    if (!value("info").empty()) {
        if (hasMarket) setAccountNoUsFundWithMarket(market);
        showAlertMsg(TradeAlerts::kTipTitle, value("info"), std::string());
        if (auto* alert = m_baseAlert()) alert->setTag(kNoticeTag);
        return;
    }
    if (!hasMarket) return;
    accountIndex_ = -1;
    setButtonTitle(*accountInfoButton_, kNoAccount, kBlue, gfx::Font::boldSystem(15));
    setAccountTypeWithMarket(market);
}

void hvrBuyGuideBaseView::cancel() {
    if (delegate_) delegate_->CancelByhvrBuyGuideBaseView(*this);
}

// ---- The account ---------------------------------------------------------------------------

const std::vector<AccountInfo>& hvrBuyGuideBaseView::getAccountList() const {
    return TradeDataBase::sharedInstance().account();
}

void hvrBuyGuideBaseView::showAccountList() {
    std::vector<std::string> items;
    for (const auto& account : getAccountList()) items.push_back(accountTitle(account));
    showListSheet(kAccountSheetTag, "选择股东账户", items, [this](int row) {
        if (row >= 0) setAccountTypeWithIndex(row);
    });
}

void hvrBuyGuideBaseView::setAccountTypeWithIndex(int index) {
    const auto& accounts = getAccountList();
    if (index < 0 || std::size_t(index) >= accounts.size()) return;
    setButtonTitle(*accountInfoButton_, accountTitle(accounts[std::size_t(index)]), gfx::Color::black(),
                   gfx::Font::boldSystem(15));
    if (index == accountIndex_) return;
    accountIndex_ = index;
    sendFundQuery();
}

void hvrBuyGuideBaseView::setAccountTypeWithMarket(std::int32_t market) {
    const auto& accounts = getAccountList();
    for (std::size_t i = 0; i < accounts.size(); ++i)
        if (accounts[i].marketCode == market) return setAccountTypeWithIndex(int(i));
}

void hvrBuyGuideBaseView::setAccountNoUsFundWithMarket(std::int32_t market) {
    const auto& accounts = getAccountList();
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        if (accounts[i].marketCode != market) continue;
        accountIndex_ = int(i);
        setButtonTitle(*accountInfoButton_, accountTitle(accounts[i]), gfx::Color::black(), gfx::Font::boldSystem(15));
        return;
    }
}

std::optional<std::string> hvrBuyGuideBaseView::getSelectedAccount() const {
    const auto& accounts = getAccountList();
    if (accountIndex_ < 0 || std::size_t(accountIndex_) >= accounts.size()) return std::nullopt;
    return accounts[std::size_t(accountIndex_)].secuid;
}

std::optional<std::string> hvrBuyGuideBaseView::getSelectedMarket() const {
    const auto& accounts = getAccountList();
    if (accountIndex_ < 0 || std::size_t(accountIndex_) >= accounts.size()) return std::nullopt;
    return std::to_string(accounts[std::size_t(accountIndex_)].marketCode);
}

void hvrBuyGuideBaseView::sendFundQuery() {
    auto code = codeDic_.find("stkcode");
    TradeRequester::Options silent;
    silent.onFailure = [](const std::string&) {};
    requests().send(kFundKey, TradeNetwork::kQueryTries,
                    TradeRequestText().functions(500, 159, true).session().pair("prodcode", field("prodcode"))
                        .pair("stkcode", code == codeDic_.end() ? std::string() : code->second)
                        .pair("bsflag", "1K").pair("price", "")
                        .pair("secuid", getSelectedAccount().value_or(""))
                        .pair("market", getSelectedMarket().value_or("0")).pair("moneytype", "0"),
                    [this](const ZELTCRS::List& sets) {
                        ZELTCRS* set = trade::setAt(sets, 0);
                        if (!set || !set->fetchFirst()) return;
                        if (set->fieldsIndexWithName("num") >= 0) valueLabel("num").setText(set->toStringWithFieldName("num"));
                        if (set->fieldsIndexWithName("fundavl") >= 0)
                            valueLabel("fundavl").setText(set->toStringWithFieldName("fundavl"));
                    },
                    silent);
}

// ---- Confirm and submit ------------------------------------------------------------------

void hvrBuyGuideBaseView::actionOK() {
    const std::string qty = quantity();
    if (qty.empty() || foundation::text::intValue(qty) == 0) {
        showAlertMsg(TradeAlerts::kTipTitle, "请输入委托数量", std::string());
        return;
    }
    std::string message = "操作类别:" + spec_.operation + "\n股东代码:" + getSelectedAccount().value_or("") + "\n";
    for (const Row& line : spec_.confirmLines) message += line.caption + ":" + field(line.field) + "\n";
    message += "委托数量:" + qty + "\n";
    message += std::string("到期自动续做:") + (selectDateView_->selectType() ? "是" : "否") + "\n";
    message += "\n是否确认以上" + spec_.confirmButton + "委托?";
    showConfirmAlert("委托确认提示", message, "确认", kConfirmRed);
    if (auto* alert = m_baseAlert()) alert->setTag(kConfirmTag);
}

void hvrBuyGuideBaseView::submit() {
    endEditing();
    TradeRequester::Options options;
    options.fullWidthBrackets = true;
    requests().send(kSubmitKey, TradeNetwork::kSubmitTries, submitText(),
                    [this](const ZELTCRS::List& sets) {
                        ZELTCRS* set = trade::setAt(sets, 0);
                        if (!set || !set->fetchFirst() || set->fieldsIndexWithName("ordersno") < 0) {
                            // The counter took the order without saying which: do not let it pass as nothing.
                            showAlertMsg(TradeAlerts::kTipTitle, "委托结果未知，请查询委托后再操作", std::string());
                            return;
                        }
                        showAlertMsg(TradeAlerts::kTipTitle,
                                     "委托已提交，委托序号为" + set->toStringWithFieldName("ordersno"), std::string());
                        if (auto* alert = m_baseAlert()) alert->setTag(kResultTag);
                    },
                    options);
}

void hvrBuyGuideBaseView::alertView(ui::AlertView& alert, int buttonIndex) {
    switch (alert.tag()) {
    case kResultTag:
        priceTextField_->setText("");
        sendFundQuery();
        break;
    case kConfirmTag:
        if (buttonIndex == 0) submit();
        break;
    case kNoticeTag:
        sendFundQuery();
        break;
    default:
        break;
    }
}

// ---- Quantity typing, cancel -------------------------------------------------------------

bool hvrBuyGuideBaseView::shouldChangeCharactersInRange(ui::TextField& f, ui::TextRange, const std::string& text) {
    if (text.empty() || text.back() == '\n') return true;
    return &f == priceTextField_.get() && hvrForm::acceptsQuantityEdit(text);
}

void hvrBuyGuideBaseView::moveBackground(double y) {
    ui::Animation::animateWithDuration(0.2, [this, y] {
        gfx::Rect f = backgroundView_->frame();
        backgroundView_->setFrame({f.x(), y, f.width(), f.height()});
    });
}

void hvrBuyGuideBaseView::textFieldDidBeginEditing(ui::TextField& f) {
    if (&f == priceTextField_.get()) moveBackground(-160);
}

void hvrBuyGuideBaseView::endEditing() {
    priceTextField_->resignFirstResponder();
    if (backgroundView_->frame().y() != 0) moveBackground(0);
}

bool hvrBuyGuideBaseView::textFieldShouldReturn(ui::TextField&) {
    endEditing();
    return true;
}

void hvrBuyGuideBaseView::reset() {
    priceTextField_->setText("");
    endEditing();
    cancel();
}
