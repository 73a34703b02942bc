/*
 * Lets the customer pick a held stock to sell. positionsText builds the query, positionsOf reduces
 * its reply to the fields needed, and positionPickerSheet shows them in a one-column picker under
 * a title bar with a confirm button.
 */
#include "trade/stock/StockPositionPicker.h"

#include "gfx/Font.h"
#include "gfx/Image.h"
#include "trade/framework/SMTradeBaseView.h"
#include "trade/framework/TradeReply.h"
#include "trade/framework/UICustomPicker.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace stock {

TradeRequestText positionsText() {
    return TradeRequestText().session().functions(500, 3, true).pair("sign", "proincome")
        .pair("position", "poststr").pair("unlist", "|market|hq_market|").pair("market", "")
        .pair("secuid", "").pair("stkcode", "").pair("qryflag", 1).pair("count", 9999)
        .pair("poststr", "");
}

CCInfoList positionsOf(const ZELTCRS::List& sets) {
    // Only the first set of the reply is read, and four fields of each record are asked for.
    return CCInfoList(TradeRecords::of(sets, 0), {"secuid", "stkcode", "stkname", "stkavl"});
}

// The new picker is handed back through the reference, so the caller can reach it when onOK runs;
// a picker already held there is replaced.
std::shared_ptr<ui::View> positionPickerSheet(SMTradeBaseView& page, const CCInfoList& positions,
                                              std::shared_ptr<UICustomPicker>& picker, std::function<void()> onOK) {
    const double width = page.frame().width();
    auto bar = ui::View::create(gfx::Rect{0, 0, width, 44});
    bar->setBackgroundColor(gfx::Color::black());
    auto title = ui::View::create<ui::Label>(gfx::Rect{0, 0, width, 44});
    title->setText("选择卖出股票");
    title->setTextColor(gfx::Color::whiteColor());
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setBackgroundColor(gfx::Color::clear());
    bar->addSubview(title);
    auto ok = ui::Button::buttonWithType(ui::ButtonType::Custom);
    // The button keeps 48 free at its right: at width 320 it runs from 228 to 272.
    ok->setFrame({width - 48 - 44, 6, 44, 30});
    ok->setBackgroundImage(gfx::Image::named("btn_black.png"), ui::ControlState::Normal);
    page.setButtonTitle(*ok, "确认", gfx::Color::whiteColor(), gfx::Font::boldSystem(14));
    // onOK is called without a test, so the caller must pass a callable function.
    ok->addTarget(&page, [onOK = std::move(onOK)](ui::Control*) { onOK(); }, ui::ControlEvents::TouchUpInside);
    bar->addSubview(ok);
    // A row's text is made on request from a shared copy of the positions, so the caller's list
    // may change or go away while the sheet is open. Rows keep the order of that list, so a picked
    // row number is an index into it.
    RowTexts lines(positions.size(), [positions = std::make_shared<const CCInfoList>(positions)](std::size_t row) {
        const CCInfo position = positions->shortAt(row);
        return position.stkcode + "  " + position.stkname;
    });
    picker = UICustomPicker::initWithDefault(gfx::Rect{0, 0, 320, 250});
    picker->setPickerList({""});
    picker->setM_bCycle(false);
    picker->addCol(std::move(lines));
    // The labels are laid out only after the column has been added.
    picker->initLabelFrame();
    return UICustomPicker::sheetWithBar(picker, bar);
}

} // namespace stock
