/*
 * Draws the quote header and passes its two button touches to a delegate. Two rows can feed the
 * drawing: the quote handed in from outside, and one built from the values under a chart's
 * cross-hair; a flag picks which, so plate, arrow, position and texts agree. setQuoteResult and
 * setTime store without repainting, so updateResult has to follow them. setStock comes before the
 * quote, since a change of stock drops the quote, its time and the cross-hair values.
 */
#include "market/detail/kpTitleQuoteView.h"

#include "foundation/Format.h"
#include "gfx/Image.h"
#include "shell/DrawingFunctions.h"
#include "shell/KTGoods.h"
#include "shell/MyColor.h"
#include "shell/kpField.h"
#include "ui/Button.h"

#include <cmath>
#include <cstdlib>

namespace {

std::shared_ptr<ui::Button> makeImageButton(const char* image, int tag) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setImage(gfx::Image::named(image), ui::ControlState::Normal);
    button->setTag(tag);
    button->setShowsTouchWhenHighlighted(true);
    return button;
}

// Reads the number at the start of a text and ignores what follows: "12.5%" gives 12.5. A text
// with no number in front, such as "--" or an empty one, gives 0.
double leadingNumber(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}

// One text of the value block: the field to read, its font, and its offset from the block's
// centre. With the centre at x 290, the last price ends at 278 and the change starts at 292.
struct HeaderValue {
    const char* field;
    int font;
    int dx, dy;
    int anchor;
};
// High, last price, low, change and change percentage around the value
// block's centre.
constexpr HeaderValue kHeaderValues[] = {
    {"zgcj", 0, -32, -10, kAnchorHCenter | kAnchorBottom},
    {"zjcj", 3, -12, 0, kAnchorRight | kAnchorVCenter},
    {"zdcj", 0, -32, 10, kAnchorHCenter},
    {"zhd", 2, 2, 0, kAnchorBottom},
    {"zdf", 2, 2, 0, 0},
};

// Draws a value where its anchor puts it, in a rectangle as high as its
// line: the text then ends, centres or starts at y itself. (The anchor's
// own rectangle is one ideograph's ink high, less than the line the text is
// drawn in, so a text centred or ended at y by it stood several points
// lower: the low price ran into the last price.)
void drawValue(const std::optional<std::string>& text, int x, int y, int anchor, int font) {
    if (!text || text->empty()) return;
    gfx::Rect r = TextRectForAnchor(x, y, anchor, font);
    const double h = SizeOfText(text, font).height;
    double top = y;
    if (anchor & kAnchorVCenter)
        top = y - std::floor(h / 2);
    else if (anchor & kAnchorBottom)
        top = y - h;
    DrawTextInRect(text, {r.x(), top, r.width(), h}, anchor, MyColor::rgbText(), font);
}

} // namespace

kpTitleQuoteView::kpTitleQuoteView(const gfx::Rect& frame) : ui::View(frame) {
    researchButton_ = makeImageButton("ggyb.png", kResearchButtonTag);
    researchButton_->addTarget(this, &kpTitleQuoteView::doGetYanbao, ui::ControlEvents::TouchUpInside);
    addSubview(researchButton_);
    diagnosisButton_ = makeImageButton("ggzd.png", kDiagnosisButtonTag);
    diagnosisButton_->addTarget(this, &kpTitleQuoteView::actionGGZD, ui::ControlEvents::TouchUpInside);
    addSubview(diagnosisButton_);
}

kpTitleQuoteView::~kpTitleQuoteView() = default;

void kpTitleQuoteView::setStock(std::shared_ptr<stockSelf> stock) {
    // A null on either side counts as another stock, so clearing the stock also clears what was
    // shown. The comparison has to run before stock is moved from.
    const bool another = !stock || !stock_ || stock->strCode != stock_->strCode || stock->market != stock_->market;
    stock_ = std::move(stock);
    if (another) {
        // Another stock's price never stands under this one's name: the
        // header shows none until this stock's quote comes.
        quoteResult_.reset();
        time_.reset();
        isDrawCheck_ = false;
        checkResult_.reset();
        checkTime_.reset();
        setNeedsDisplay();
    }
    const bool plain = stock_ && !KTGoods::isZELZS(stock_.get()) && !KTGoods::isZELBK(stock_.get());
    researchButton_->setUserInteractionEnabled(plain);
    diagnosisButton_->setUserInteractionEnabled(plain);
}

void kpTitleQuoteView::doGetYanbao() {
    if (delegate_) delegate_->showResearchInfo();
}

void kpTitleQuoteView::actionGGZD() {
    if (delegate_) delegate_->pushGGZDViewController();
}

// Builds a row with the same field ids as a quote, so the drawing needs no separate path for the
// cross-hair. The flag goes up only once the row is in place, so shownRow does not give null while
// it is set.
void kpTitleQuoteView::checkValueUpdated(const std::string& close, const std::string& price,
                                         const std::string& high, const std::string& low,
                                         const std::string& zhd) {
    auto row = std::make_shared<ZELStock>();
    row->fields.emplace();
    auto add = [&](const char* id, std::string value) { row->fields->push_back(ZELField{id, std::move(value)}); };
    add("zjcj", price);
    add("zgcj", high);
    add("zdcj", low);
    add("zrsp", close);
    add("zhd", zhd);
    const double previous = leadingNumber(close);
    // A close of "10.00" and a change of "0.25" give "2.50%". A close that is zero or cannot be
    // read gives "0.00%" instead of a division by zero.
    const double percent = previous != 0 ? leadingNumber(zhd) / previous * 100 : 0;
    add("zdf", foundation::format("%.2f%%", percent));
    checkResult_ = std::move(row);
    isDrawCheck_ = true;
    setNeedsDisplay();
}

void kpTitleQuoteView::checkValueUpdated2(const std::string& close, const std::string& price,
                                          const std::string& high, const std::string& low,
                                          const std::string& zhd, const std::string& time) {
    checkTime_ = time;
    checkValueUpdated(close, price, high, low, zhd);
}

// Only the flag is lowered: the cross-hair row and time stay stored, but drawRect ignores both
// from here on.
void kpTitleQuoteView::checkValueReset() {
    isDrawCheck_ = false;
    setNeedsDisplay();
}

// "-0.35" becomes "-035", reads as -35 and gives -1; "0.00" becomes "000" and gives 0. A text that
// does not start with a number, such as "--", also counts as unchanged.
int kpTitleQuoteView::changeSign(const std::optional<std::string>& zhd) {
    if (!zhd || zhd->empty()) return 0;
    // The digits without the point, read as one whole number: exact, where
    // scaling the decimal value could land just under a unit.
    std::string digits;
    for (char c : *zhd)
        if (c != '.') digits += c;
    const long long units = std::strtoll(digits.c_str(), nullptr, 10);
    return units > 0 ? 1 : units < 0 ? -1 : 0;
}

// Plate, position and texts take their row from here, so they switch between quote and cross-hair
// together. The result is null while no quote is set and the cross-hair is off.
const std::shared_ptr<ZELStock>& kpTitleQuoteView::shownRow() const {
    return isDrawCheck_ ? checkResult_ : quoteResult_;
}

std::string kpTitleQuoteView::plateImageName() const {
    const auto& row = shownRow();
    if (!row) return "quoteequalbg.png";
    const ZELField* zhd = row->fieldNamed("zhd");
    const int s = zhd ? changeSign(zhd->value) : 0;
    return s >= 1 ? "quoterisebg.png" : s < 0 ? "quotefallbg.png" : "quoteequalbg.png";
}

int kpTitleQuoteView::valueCentreX() const {
    auto plate = gfx::Image::named(plateImageName());
    const double w = plate ? plate->size().width : 0;
    // For a view 320 wide and a plate 100 wide this is 320 - 100 + 50 + 20 = 290.
    int x = int(bounds().width() - w + w / 2 + 20);
    const auto& row = shownRow();
    const ZELField* price = row ? row->fieldNamed("zjcj") : nullptr;
    if (price && price->value && leadingNumber(*price->value) > 10000) x += 10;
    return x;
}

void kpTitleQuoteView::layoutSubviews() {
    const double w = bounds().width();
    researchButton_->setFrame({70, 2, 35, 46});
    diagnosisButton_->setFrame({w - 40, 2, 35, 46});
    setNeedsDisplay();
}

void kpTitleQuoteView::drawRect(gfx::Context& ctx, const gfx::Rect&) {
    GraphicsContextScope scope(ctx);
    if (!stock_) return;
    const double width = bounds().width();
    const auto& row = shownRow();
    // With a stock but no row, the plate is all that is drawn: name and code wait for the quote as
    // well.
    if (!row) {
        if (auto plate = gfx::Image::named("quoteequalbg.png"))
            plate->drawAtPoint(ctx, {width - plate->size().width - 2, 2});
        return;
    }
    const ZELField* zhd = row->fieldNamed("zhd");
    const int s = zhd ? changeSign(zhd->value) : 0;
    auto plate = gfx::Image::named(plateImageName());
    const gfx::Size size = plate ? plate->size() : gfx::Size{0, 0};
    if (plate) plate->drawAtPoint(ctx, {width - size.width, 0});
    const int xc = valueCentreX();
    const int yc = int(size.height / 2);

    kpField field;
    for (const auto& v : kHeaderValues) {
        field.setQuoteValue(row, v.field);
        drawValue(field.getString(), xc + v.dx, yc + v.dy, v.anchor, v.font);
    }
    if (s != 0) {
        if (auto arrow = gfx::Image::named(s >= 1 ? "uparrow.png" : "downarrow.png"))
            arrow->drawInRect(ctx, {double(xc - 10), 10, 12, size.height - 20});
    }
    // Name, code and time are centred in the strip left of the plate: at 320 wide with a plate of
    // 100, x is 110.
    const int x = int((width - size.width) / 2);
    DrawTextAt(stock_->goodsName, x, 1, kAnchorHCenter, MyColor::rgbName(), 1);
    DrawTextAt(stock_->strCode, x, 20, kAnchorHCenter, MyColor::rgbText(), 1);
    const bool crossTime = isDrawCheck_ && checkTime_ && !checkTime_->empty();
    if (crossTime)
        DrawTextAt(checkTime_, x, 35, kAnchorHCenter, MyColor::rgbText(), 0);
    else if (time_ && !time_->empty())
        DrawTextAt(time_, x, 35, kAnchorHCenter, MyColor::rgbText(), 0);
}
