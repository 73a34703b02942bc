#include "trade/framework/SaveSettingReserveInfoView.h"

#include "foundation/Text.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "ui/Label.h"

namespace {

// The characters the counter refuses in reserved information.
constexpr std::string_view kRefused[] = {"：", "#", "%", "&", "+", "/", "\\", "=", "?", " ", ".", ":"};

} // namespace

SaveSettingReserveInfoView::SaveSettingReserveInfoView(const gfx::Rect& frame) : SaveSettingBaseView(frame) {
    _oldReserveLabel = ui::View::create<ui::Label>();
    setDefaultLabel(*_oldReserveLabel, "", gfx::Color::whiteColor());
    _oldReserveLabel->setText(TradeDataBase::sharedInstance().getPrompt());
    addRow("当前预留信息:", _oldReserveLabel);

    _reserveField = ui::View::create<ui::TextField>();
    setTextField(*_reserveField, "输入预留信息");
    _reserveField->setReturnKeyType(ui::ReturnKeyType::Done);
    _reserveField->addTarget(this, &SaveSettingReserveInfoView::textFieldEditStart,
                             ui::ControlEvents::EditingDidBegin);
    _reserveField->addTarget(this, &SaveSettingReserveInfoView::textFieldEditExit,
                             ui::ControlEvents::EditingDidEndOnExit);
    addRow("预留信息:", _reserveField);
}

SaveSettingReserveInfoView::~SaveSettingReserveInfoView() {
    _reserveField->removeTarget(this);
    _reserveField->setDelegate(nullptr);
}

void SaveSettingReserveInfoView::textFieldEditStart(ui::TextField* field) {
    if (field == _reserveField.get()) liftForKeyboard(*_backgroundView, -90);
}

void SaveSettingReserveInfoView::textFieldEditExit(ui::TextField* field) {
    if (field) field->resignFirstResponder();
    dropFromKeyboard();
}

void SaveSettingReserveInfoView::reset() {
    _reserveField->setText("");
}

std::optional<std::string> SaveSettingReserveInfoView::inputError(const std::string& text) {
    if (text.empty()) return "请输入预留信息";
    if (foundation::text::utf16Length(text) > kMaxLength) return "您输入的信息不能大于50个字";
    for (std::string_view refused : kRefused)
        if (text.find(refused) != std::string::npos) return "您输入的字符包含了非法字符（：#%&+/\\=? .:）";
    return std::nullopt;
}

bool SaveSettingReserveInfoView::checkReserveInput() const {
    const std::string& text = _reserveField->text();
    for (std::string_view refused : kRefused)
        if (text.find(refused) != std::string::npos) return false;
    return true;
}

void SaveSettingReserveInfoView::actionOK() {
    const std::string text = _reserveField->text();
    if (auto error = inputError(text)) {
        showAlertWithButton(TradeAlerts::kTipTitle, *error, kAlertTypeClose);
        return;
    }
    showConfirmAlert("确认提示", "您确定要将预留信息修改为：" + text + "？", "确认", gfx::Color::red());
    if (auto* alert = m_baseAlert()) alert->setTag(kConfirmAlertTag);
}

void SaveSettingReserveInfoView::alertView(ui::AlertView& alert, int buttonIndex) {
    if (alert.tag() == kConfirmAlertTag && buttonIndex == 0) {
        sendChange();
    } else if (alert.tag() == kSuccessAlertTag) {
        _oldReserveLabel->setText(TradeDataBase::sharedInstance().getPrompt());
        _reserveField->setText("");
    }
}

void SaveSettingReserveInfoView::sendChange() {
    const std::string prompt = _reserveField->text();
    // The text goes percent-escaped as UTF-8; "&" and "=" are escaped too,
    // so that it stays one pair whatever it holds.
    constexpr std::string_view kKept = "!#$'()*+,-./:;?@_~";
    // The page itself shows the stored information; the session that sent
    // the change keeps its new text, whether the page is still there or not.
    TradeSubmitNote note{"操作类别:修改预留信息\n预留信息:" + prompt, "预留信息修改", changeTeller()};
    note.apply = [prompt](const ZELTCRS::List& sets) {
        if (!prompt.empty() && !changeTeller()(sets).message.empty())
            TradeDataBase::sharedInstance().setPrompt(prompt);
    };
    requests().submit(kRequestKey, std::move(note),
                      TradeRequestText()
                          .functions(500, 704, true)
                          .session()
                          .raw("prompt=" + foundation::text::percentEscape(prompt, kKept)),
                      [this, prompt](const ZELTCRS::List& sets) { readReply(sets, prompt); });
}

void SaveSettingReserveInfoView::readReply(const ZELTCRS::List& sets, const std::string& prompt) {
    if (ZELTCRS* first = trade::setAt(sets, 0)) first->ZELLogField();
    const TradeSubmitAnswer answer = changeTeller()(sets);
    if (answer.message.empty()) return;
    showAlertMsg(answer.title, answer.message, 0.0f);
    if (auto* alert = m_baseAlert()) alert->setTag(kSuccessAlertTag);
}

TradeSubmitTeller SaveSettingReserveInfoView::changeTeller() {
    // Only an ErrCode of 0 is told; any other reply leaves the page as it is.
    return [](const ZELTCRS::List& sets) -> TradeSubmitAnswer {
        ZELTCRS* first = trade::setAt(sets, 0);
        if (!first || !first->fetchFirst() || first->toStringWithFieldName("ErrCode") != "0") return {};
        return {TradeAlerts::kTipTitle, "修改已成功！", true};
    };
}
