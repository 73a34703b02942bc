#include "trade/products/dlqPurchaseView.h"

#include "foundation/Text.h"
#include "gfx/Image.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/products/UICanContinueDateView.h"
#include "trade/products/hvrFormLayout.h"
#include "ui/AlertView.h"
#include "ui/Animation.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

const gfx::Color kBlue = gfx::Color::rgb255(0, 0, 255);
const gfx::Color kRed = gfx::Color::rgb255(157, 7, 18);

std::string accountTitle(const AccountInfo& account) {
    return account.marketName + " " + account.secuid + "  ";
}

const std::vector<AccountInfo>& accounts() {
    return TradeDataBase::sharedInstance().account();
}

// The value rows: caption and the field that fills them.
struct ValueRow {
    const char* caption;
    const char* field;
};
constexpr ValueRow kValueRows[] = {{"产品名称:", "pdctname"},   {"最小买入数量:", "minqty"}, {"期限:", "gh_days"},
                                   {"到期年收益率:", "lastrate"}, {"可用余额:", "fundavl"},  {"最大可买数量:", "num"}};

} // namespace

dlqPurchaseView::dlqPurchaseView(const gfx::Rect& frame) : SMTradeBaseView(frame) {
    build();
    setAccountTypeWithIndex(0);
}

dlqPurchaseView::~dlqPurchaseView() {
    for (const auto& button : {accountButton_, codeButton_, btnOK_, btnReset_}) button->removeTarget(this);
    quantityField_->setDelegate(nullptr);
}

void dlqPurchaseView::build() {
    setBackgroundColor(gfx::Color::black());
    backgroundView_ = ui::View::create(bounds());
    backgroundView_->setBackgroundColor(gfx::Color::black());
    addSubview(backgroundView_);
    auto add = [this](const char* caption, std::shared_ptr<ui::View> widget) {
        std::shared_ptr<ui::Label> label;
        if (*caption) {
            label = hvrForm::caption(caption);
            backgroundView_->addSubview(label);
        }
        labels_.push_back(label);
        fields_.push_back(widget);
        backgroundView_->addSubview(widget);
    };
    auto selector = [this](const char* title, void (dlqPurchaseView::*action)()) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setBackgroundImage(gfx::Image::named("checkbox.png"), ui::ControlState::Normal);
        setButtonTitle(*button, title, kBlue, gfx::Font::boldSystem(15));
        button->addTarget(this, action, ui::ControlEvents::TouchUpInside);
        return button;
    };
    accountButton_ = selector("股东账号", &dlqPurchaseView::showAccountList);
    codeButton_ = selector("选择产品代码", &dlqPurchaseView::showCodeList);
    add("股东代码:", accountButton_);
    add("产品代码:", codeButton_);
    for (const ValueRow& row : kValueRows) {
        auto value = hvrForm::valueLabel();
        valueLabels_[row.field] = value;
        add(row.caption, value);
    }
    quantityField_ = ui::View::create<ui::TextField>(gfx::Rect{});
    setTextField(*quantityField_, "输入委托数量");
    quantityField_->setReturnKeyType(ui::ReturnKeyType::Done);
    add("委托数量:", quantityField_);
    selectDateView_ = ui::View::create<UICanContinueDateView>(gfx::Rect{0, 0, 200, 30});
    add("", selectDateView_);

    auto bottom = [this](const char* image, const char* title, void (dlqPurchaseView::*action)()) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setBackgroundImage(gfx::Image::named(image), ui::ControlState::Normal);
        setButtonTitle(*button, title, gfx::Color::whiteColor());
        button->addTarget(this, action, ui::ControlEvents::TouchUpInside);
        backgroundView_->addSubview(button);
        return button;
    };
    btnOK_ = bottom("btn_bs.png", "买入", &dlqPurchaseView::actionOK);
    btnReset_ = bottom("btn_back.png", "重置", &dlqPurchaseView::reset);
    setNeedsLayout();
}

void dlqPurchaseView::layoutSubviews() {
    SMTradeBaseView::layoutSubviews();
    backgroundView_->setFrame({0, backgroundView_->frame().y(), bounds().width(), bounds().height()});
    hvrForm::layout(bounds().size, labels_, fields_, *btnOK_, *btnReset_);
}

// ---- Products ------------------------------------------------------------------------------

void dlqPurchaseView::prepareSomething() {
    TradeRequester::Options silent;
    silent.onFailure = [](const std::string&) {};
    requests().send(kProductKey, TradeNetwork::kQueryTries, TradeRequestText().functions(500, 150, true).session(),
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
                        products_ = std::move(list);
                        productIndex_ = -1;
                        if (!products_.empty()) setProductInfo(0);
                    },
                    silent);
}

bool dlqPurchaseView::hasProduct() const {
    return productIndex_ >= 0 && std::size_t(productIndex_) < products_.size();
}

std::string dlqPurchaseView::product(const std::string& field) const {
    if (!hasProduct()) return {};
    const Record& record = products_[std::size_t(productIndex_)];
    auto it = record.find(field);
    return it == record.end() ? std::string() : it->second;
}

void dlqPurchaseView::showCodeList() {
    if (products_.empty()) return;
    std::vector<std::string> items;
    for (const auto& record : products_) {
        auto it = record.find("pdctcode");
        items.push_back(it == record.end() ? std::string() : it->second);
    }
    showListSheet(kCodeSheetTag, "选择产品代码", items, [this](int row) {
        if (row >= 0) setProductInfo(row);
    });
}

void dlqPurchaseView::setProductInfo(int index) {
    if (index < 0 || std::size_t(index) >= products_.size() || index == productIndex_) return;
    productIndex_ = index;
    setButtonTitle(*codeButton_, product("pdctcode"), gfx::Color::black(), gfx::Font::boldSystem(15));
    for (const char* field : {"pdctname", "minqty", "gh_days", "lastrate"}) valueLabels_[field]->setText(product(field));
    valueLabels_["fundavl"]->setText("");
    valueLabels_["num"]->setText("");
    selectDateView_->reset();
    const bool rollOver = product("autobuyflag") == "1";
    if (rollOver) selectDateView_->setAfterDays(foundation::text::intValue(product("contmaxdays")));
    selectDateView_->setHidden(!rollOver);
    const std::string market = product("market");
    const auto& list = accounts();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (std::to_string(list[i].marketCode) == market) {
            selectAccount(int(i));
            break;
        }
    sendFundQuery();
}

// ---- Accounts ------------------------------------------------------------------------------

void dlqPurchaseView::showAccountList() {
    std::vector<std::string> items;
    for (const auto& account : accounts()) items.push_back(accountTitle(account));
    showListSheet(kAccountSheetTag, "选择股东账户", items, [this](int row) {
        if (row >= 0) setAccountTypeWithIndex(row);
    });
}

void dlqPurchaseView::selectAccount(int index) {
    accountIndex_ = index;
    setButtonTitle(*accountButton_, accountTitle(accounts()[std::size_t(index)]), gfx::Color::black(),
                   gfx::Font::boldSystem(15));
}

void dlqPurchaseView::setAccountTypeWithIndex(int index) {
    if (index < 0 || std::size_t(index) >= accounts().size()) return;
    const bool changed = index != accountIndex_;
    selectAccount(index);
    // The funds and the maximum shown belong to the account shown.
    if (changed && hasProduct()) {
        valueLabels_["fundavl"]->setText("");
        valueLabels_["num"]->setText("");
        sendFundQuery();
    }
}

std::optional<std::string> dlqPurchaseView::getSelectedAccount() const {
    if (accountIndex_ < 0 || std::size_t(accountIndex_) >= accounts().size()) return std::nullopt;
    return accounts()[std::size_t(accountIndex_)].secuid;
}

void dlqPurchaseView::sendFundQuery() {
    TradeRequestText text = TradeRequestText().functions(500, 159, true).session().pair("bsflag", "1K")
        .pair("price", "").pair("secuid", getSelectedAccount().value_or("")).pair("moneytype", "0");
    if (hasProduct()) text.pair("stkcode", product("pdctcode")).pair("market", product("market"));
    TradeRequester::Options silent;
    silent.onFailure = [](const std::string&) {};
    // A reply for an earlier account never lands: a new query replaces the pending one.
    requests().send(kFundKey, TradeNetwork::kQueryTries, text,
                    [this](const ZELTCRS::List& sets) {
                        ZELTCRS* set = trade::setAt(sets, 0);
                        if (!set || !set->fetchFirst()) return;
                        valueLabels_["num"]->setText(set->toStringWithFieldName("num"));
                        valueLabels_["fundavl"]->setText(set->toStringWithFieldName("fundavl"));
                    },
                    silent);
}

// ---- Order ---------------------------------------------------------------------------------

void dlqPurchaseView::actionOK() {
    if (!hasProduct()) {
        showAlertMsg(TradeAlerts::kTipTitle, "请选择产品代码", std::string());
        return;
    }
    const std::string qty = quantityField_->text();
    if (qty.empty() || foundation::text::intValue(qty) == 0) {
        showAlertMsg(TradeAlerts::kTipTitle, "请输入委托数量", std::string());
        return;
    }
    std::string message = "股东代码:" + getSelectedAccount().value_or("") + "\n操作类别:澄利通买入委托\n产品代码:" +
                          product("pdctcode") + "\n产品名称:" + valueLabels_["pdctname"]->text() +
                          "\n到期年收益率:" + valueLabels_["lastrate"]->text() + "\n委托数量:" + qty + "\n";
    if (selectDateView_->selectType())
        message += "是否续作:是\n终止日期:" + selectDateView_->selectedDate() + "\n";
    else
        message += "是否续作:否\n";
    message += "\n是否确认以上买入委托?";
    showConfirmAlert("委托确认提示", message, "确认", kRed);
    if (auto* alert = m_baseAlert()) alert->setTag(kConfirmTag);
}

void dlqPurchaseView::submit() {
    endEditing();
    const bool rollOver = selectDateView_->selectType();
    TradeRequestText text = TradeRequestText().functions(500, 111, true).session().pair("bsflag", "1K")
        .pair("price", "").pair("qty", quantityField_->text()).pair("secuid", getSelectedAccount().value_or(""))
        .pair("autoflag", rollOver ? "1" : "0").pair("enddate", rollOver ? selectDateView_->selectedDate() : "");
    if (hasProduct()) text.pair("stkcode", product("pdctcode")).pair("market", product("market"));
    TradeRequester::Options options;
    options.fullWidthBrackets = true;
    requests().send(kSubmitKey, TradeNetwork::kSubmitTries, text,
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

void dlqPurchaseView::alertView(ui::AlertView& alert, int buttonIndex) {
    if (alert.tag() == kConfirmTag && buttonIndex == 0) {
        submit();
    } else if (alert.tag() == kResultTag) {
        quantityField_->setText("");
        selectDateView_->reset();
        sendFundQuery();
    }
}

void dlqPurchaseView::reset() {
    quantityField_->setText("");
    selectDateView_->reset();
    endEditing();
}

// ---- Typing --------------------------------------------------------------------------------

bool dlqPurchaseView::shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange, const std::string& text) {
    if (text.empty() || text.back() == '\n') return true;
    return &field == quantityField_.get() && hvrForm::acceptsQuantityEdit(text);
}

void dlqPurchaseView::moveBackground(double y) {
    ui::Animation::animateWithDuration(0.2, [this, y] {
        gfx::Rect f = backgroundView_->frame();
        backgroundView_->setFrame({f.x(), y, f.width(), f.height()});
    });
}

void dlqPurchaseView::textFieldDidBeginEditing(ui::TextField& field) {
    if (&field == quantityField_.get()) moveBackground(-160);
}

void dlqPurchaseView::endEditing() {
    quantityField_->resignFirstResponder();
    if (backgroundView_->frame().y() != 0) moveBackground(0);
}

bool dlqPurchaseView::textFieldShouldReturn(ui::TextField&) {
    endEditing();
    return true;
}
