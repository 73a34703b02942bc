/*
 * Takes an offline ETF subscription paid with component stock: two codes and a quantity go in, one
 * order comes out. The ETF code is looked up by sendQueryTradeInfo(), the component code by
 * codeChanged(), whose reply reaches readComponent(); verifyInput() then checks the fields, asks
 * for confirmation and sends orderText(). The Shape given to the protected constructor and the
 * virtual hooks let a derived form vary this flow without repeating it.
 */
#include "trade/fund/EtfBsStockRGView.h"

#include "gfx/Image.h"
#include "trade/framework/TradeInputFilter.h"
#include "trade/framework/TradeReply.h"
#include "trade/fund/FundForms.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

EtfBsStockRGView::EtfBsStockRGView(const gfx::Rect& frame)
    : EtfBsStockRGView(frame, {{"股东代码:", "ETF 代码:", "ETF 名称:", "成分股代码:", "成分股名称:", "成分股可用:",
                                "认购数量:", " "},
                               "0C",
                               70,
                               {.num = false, .fundavl = false}}) {
    // The label is made after the shared constructor has run, so that constructor's clearData()
    // still finds it null, and a derived form using the protected constructor does not get one.
    // Hence the null checks on inturnofname_.
    inturnofname_ = ui::View::create<ui::Label>();
    inturnofname_->setFont(gfx::Font::boldSystem(14));
    inturnofname_->setTextColor(gfx::Color::whiteColor());
    inturnofname_->setBackgroundColor(gfx::Color::clear());
    inturnofname_->setAdjustsFontSizeToFitWidth(true);
    reloadRows();
}

// The base is initialised before shape_, so shape.fields is read before shape is moved from.
EtfBsStockRGView::EtfBsStockRGView(const gfx::Rect& frame, Shape shape)
    : ListedFundForm(frame, shape.fields), shape_(std::move(shape)) {
    inturnofcode_ = ui::View::create<ui::TextField>();
    setTextField(*inturnofcode_, "输入代码");
    inturnofcode_->setReturnKeyType(ui::ReturnKeyType::Done);
    inturnofcode_->addTarget(this, &EtfBsStockRGView::codeEditStart, ui::ControlEvents::EditingDidBegin);
    inturnofcode_->addTarget(this, &EtfBsStockRGView::codeChanged, ui::ControlEvents::EditingChanged);
    inturnofcode_->addTarget(this, &EtfBsStockRGView::codeEditExit, ui::ControlEvents::EditingDidEndOnExit);
    setFunButtonTitle("股票认购");
    m_funBtn().setBackgroundImage(gfx::Image::named("btn_bs.png"), ui::ControlState::Normal);
    m_stockVolumnField().setPlaceholder("输入数量");
    setCaptionColumn("成分股股东:");
    clearData();
}

EtfBsStockRGView::~EtfBsStockRGView() {
    // The field is held by shared pointer and may outlive the form, while its targets point at
    // this form.
    inturnofcode_->removeTarget(this);
}

std::shared_ptr<ui::View> EtfBsStockRGView::getCellAtIndexPath(int row) {
    const std::shared_ptr<ui::View> widgets[] = {accountInfoBtn_, stockCodeField_, stockNameLabel_, inturnofcode_,
                                                 inturnofname_,   maxVolumnLabel_, stockVolumnField_};
    return captionRow(row, row >= 0 && row < 7 ? widgets[row] : nullptr);
}

void EtfBsStockRGView::clearData() {
    if (inturnofcode_) inturnofcode_->setText("");
    if (inturnofname_) inturnofname_->setText("");
    ListedFundForm::clearData();
}

void EtfBsStockRGView::sendQueryTradeInfo() {
    // etfInfo limits what the ETF's reply fills. num is off in both shapes because the usable
    // quantity shown here is the component's, set by readComponent().
    sendLookup(kStockInfoKey, lookupText(4, bsflag(), stockCode()),
               [this](const ZELTCRS::List& sets) { readInfo(sets, shape_.etfInfo); });
}

// ---- The component stock ----------------------------------------------------------------------

void EtfBsStockRGView::componentEditStarted() {
    if (inturnofname_) inturnofname_->setText("");
}

void EtfBsStockRGView::readComponent(ZELTCRS& set) {
    if (inturnofname_) inturnofname_->setText(set.toStringWithFieldName("stkname"));
    m_maxVolumnLabel().setText(set.toStringWithFieldName("num"));
}

void EtfBsStockRGView::codeEditStart(ui::TextField* field) {
    if (field != inturnofcode_.get()) return;
    inturnofcode_->setText("");
    componentEditStarted();
    liftForKeyboard(m_funTableView(), -shape_.raise);
}

void EtfBsStockRGView::codeChanged(ui::TextField* field) {
    // Five characters ask for nothing; the sixth sends the lookup. size() counts bytes, which
    // equals characters as long as the field holds digits.
    if (field != inturnofcode_.get() || inturnofcode_->text().size() != 6) return;
    sendLookup(kComponentInfoKey, lookupText(5, bsflag(), inturnofcode_->text()), [this](const ZELTCRS::List& sets) {
        ZELTCRS* set = trade::setAt(sets, 0);
        // A reply without a row in its first set leaves the labels untouched.
        if (set && set->fetchFirst() && set->rowsAffected() > 0) readComponent(*set);
    });
    codeEditExit(field);
}

// Reached from the Done key and from codeChanged(), so the argument is ignored and whichever code
// field has the focus gives it up.
void EtfBsStockRGView::codeEditExit(ui::TextField*) {
    for (ui::TextField* f : {&m_stockCodeField(), inturnofcode_.get()})
        if (f->isFirstResponder()) f->resignFirstResponder();
    dropFromKeyboard();
}

bool EtfBsStockRGView::shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                                     const std::string& text) {
    if (&field == inturnofcode_.get()) return trade::acceptsChange(field, range, text, trade::InputRule::Digits);
    // A new ETF drops the component.
    if (&field == &m_stockCodeField()) {
        inturnofcode_->setText("");
        if (inturnofname_) inturnofname_->setText("");
    }
    return ListedFundForm::shouldChangeCharactersInRange(field, range, text);
}

// ---- Checks and order -------------------------------------------------------------------------

void EtfBsStockRGView::verifyInput() {
    if (auto problem = checkCode(stockCode(), "请输入ETF 代码", "输入的ETF 代码有误")) return refuse(*problem);
    if (auto problem = checkCode(inturnofcode_->text(), "请输入成分股代码", "输入的成分股代码有误"))
        return refuse(*problem);
    if (quantityText().empty()) return refuse("请输入认购数量");
    confirmOrder("委托确认提示", confirmMessage(), "认购", fundform::kConfirmRed,
                 [this] { sendListedOrder(orderText(), resultPrefix(), "sno"); });
}

std::string EtfBsStockRGView::confirmMessage() {
    return "操作类别:网下股票认购\n股东账号:" + getSelectedAccountName() + "\nETF 代码:" + stockCode() + "\nETF 名称:" +
           m_stockNameLabel().text() + "\n成分股代码:" + inturnofcode_->text() + "\n成分股名称:" +
           (inturnofname_ ? inturnofname_->text() : std::string()) + "\n认购数量:" + quantityText() +
           "\n\n是否确认以上认购委托?";
}

TradeRequestText EtfBsStockRGView::orderText() {
    // market and secuid must describe the same account, so both come from the selected one; price
    // travels empty.
    return TradeRequestText().session().functions(500, 220).pair("ofcode", stockCode()).pair("price", "")
        .pair("stkcode", inturnofcode_->text()).pair("orderqty", quantityText())
        .pair("market", getSelectedAccountMarket()).pair("secuid", getSelectedAccountName()).pair("bsflag", bsflag())
        .pair("ordertime", orderTime());
}
