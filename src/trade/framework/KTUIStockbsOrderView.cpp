/*
 * Draws a stock's price levels as rows of tagged views and refreshes them from quote replies.
 * build creates the rows; later calls find each view by a tag base plus its row number, so
 * filling, clearing, layout and reading share that numbering. A tap runs from viewClicked, which
 * asks for the stored code, through readReply and fillWithRecordSets to setWithTitle, which writes
 * the views. A form can join that path at fillWithRecordSets with its own record sets.
 * setCodeAndExchid has to come before a tap, as a code that is not six bytes long sends nothing.
 */
#include "trade/framework/KTUIStockbsOrderView.h"

#include <cmath>
#include <cstdio>

#include "shell/MyColor.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/framework/TradeValueText.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace {

// Indexed by row from the top: entry 4 marks the first ask and entry 5 the first bid, which meet
// in the middle.
const char* const kMarks[] = {"⑤", "④", "③", "②", "①", "①", "②", "③", "④", "⑤"};
const char* const kHeaderTitles[] = {"最新", "涨跌", "涨停"};

std::shared_ptr<ui::Label> panelLabel(int tag, ui::TextAlignment alignment) {
    auto label = ui::View::create<ui::Label>();
    label->setTag(tag);
    label->setFont(gfx::Font::system(14));
    label->setTextColor(gfx::Color::whiteColor());
    label->setBackgroundColor(gfx::Color::clear());
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumFontSize(8);
    label->setTextAlignment(alignment);
    return label;
}

std::string fixed(double value, int decimals) {
    char text[64];
    // Decimals are held to 0 to 6, so an odd precision in a reply cannot stretch the text: 12.3
    // gives "12.30" with 2 and "12.300000" with 9.
    std::snprintf(text, sizeof text, "%.*f", std::max(0, std::min(decimals, 6)), value);
    return text;
}

// A field's value as a number: its fixed-point value, else its text read.
double numberOf(const ZELTCRS& set, const std::string& name) {
    if (auto value = set.toZELFloatWithFieldName(name)) return value->toFloat();
    return trade::doubleValue(set.toStringWithFieldName(name));
}

// A field's description, or the panel's own word for it when the reply
// has none.
std::string descOf(const ZELTCRS& set, const std::string& name) {
    auto field = set.fieldDescWithName(name);
    if (field && !field->fieldDesc().empty()) return field->fieldDesc();
    if (name == "price") return "最新";
    if (name == "zdf") return "涨跌";
    if (name == "zt") return "涨停";
    // Reached for dt, but also for any name not tested above, so a new header field needs its own
    // line before this one.
    return "跌停";
}

} // namespace

// Makes no rows, because build runs only from the other constructor; this is one reason why the
// tag lookups below check for null.
KTUIStockbsOrderView::KTUIStockbsOrderView(const gfx::Rect& frame) : SMTradeBaseView(frame) {}

KTUIStockbsOrderView::KTUIStockbsOrderView(const gfx::Rect& frame, bool show5, bool showTitle)
    : SMTradeBaseView(frame), bshow5_(show5), bshowTitle_(showTitle) {
    build();
}

KTUIStockbsOrderView::~KTUIStockbsOrderView() {
    // The reply and failure handlers capture this, so pending requests are cancelled before the
    // panel goes.
    requests().cancelAll();
    // The buttons are shared objects that may outlive the panel, so their targets are taken off as
    // well.
    for (auto& sub : subviews())
        if (auto* button = dynamic_cast<ui::Button*>(sub.get())) button->removeTarget(this);
}

void KTUIStockbsOrderView::build() {
    setBackgroundColor(gfx::Color::black());
    layer().setBorderWidth(1);
    layer().setBorderColor(gfx::Color::red());
    layer().setCornerRadius(0);
    setClipsToBounds(true);
    for (int h = 0; h < 3; ++h) {
        auto label = panelLabel(kHeaderLabelTag + h, ui::TextAlignment::Left);
        // Stands in until setWithTitle writes the descriptions that come with a quote.
        label->setText(std::string(kHeaderTitles[h]) + ":");
        addSubview(label);
        auto value = ui::Button::buttonWithType(ui::ButtonType::Custom);
        value->setTag(kHeaderValueTag + h);
        value->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Right);
        value->titleLabel().setFont(gfx::Font::system(14));
        value->titleLabel().setAdjustsFontSizeToFitWidth(true);
        addSubview(value);
    }
    for (int r = 0; r < levelCount(); ++r) {
        auto mark = panelLabel(kMarkTag + r, ui::TextAlignment::Left);
        mark->setText(kMarks[r]);
        addSubview(mark);
        auto price = ui::Button::buttonWithType(ui::ButtonType::Custom);
        price->setTag(kPriceTag + r);
        price->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
        price->titleLabel().setFont(gfx::Font::system(14));
        price->titleLabel().setAdjustsFontSizeToFitWidth(true);
        addSubview(price);
        auto volume = panelLabel(kVolumeTag + r, ui::TextAlignment::Right);
        addSubview(volume);
    }
    for (int tag : {kMiddleLineTag, kHeaderLineTag}) {
        auto line = ui::View::create<ui::View>();
        line->setTag(tag);
        line->setBackgroundColor(gfx::Color::red());
        addSubview(line);
    }
    auto tap = ui::Button::buttonWithType(ui::ButtonType::Custom);
    tap->setTag(kTapButtonTag);
    tap->setBackgroundColor(gfx::Color::whiteColor().withAlpha(0.05));
    tap->addTarget(this, &KTUIStockbsOrderView::viewClicked, ui::ControlEvents::TouchUpInside);
    addSubview(tap);
    setNeedsLayout();
}

void KTUIStockbsOrderView::layoutSubviews() {
    SMTradeBaseView::layoutSubviews();
    const double w = bounds().width();
    const double h = bounds().height();
    // One row height serves header and levels. With both shown there are 3 + 10 = 13 rows, so a
    // height of 260 gives rows of 20: the levels start at 60 and the bids at 160.
    const int rows = bshow5_ ? (bshowTitle_ ? 13 : 10) : 6;
    const double r = h / rows;
    const double top = bshowTitle_ && bshow5_ ? 3 : 0;
    for (int i = 0; i < 3; ++i) {
        if (auto* label = viewWithTag(kHeaderLabelTag + i)) {
            label->setFrame({2, i * r, w / 2 - 2, r});
            label->setHidden(!bshowTitle_);
        }
        if (auto* value = viewWithTag(kHeaderValueTag + i)) {
            value->setFrame({w / 2, i * r, w / 2 - 4, r});
            value->setHidden(!bshowTitle_);
        }
    }
    // Column positions are rounded down to whole points. At a width of 160, quarter is 40 and
    // threeEighths 60: the price starts at 42, and the volume runs from 100 to 154, 6 short of the
    // right edge.
    const double quarter = std::floor(w / 4);
    const double threeEighths = std::floor(3 * w / 8);
    for (int i = 0; i < levelCount(); ++i) {
        const double y = (i + top) * r;
        if (auto* mark = viewWithTag(kMarkTag + i)) mark->setFrame({2, y, quarter + 2, r});
        if (auto* price = viewWithTag(kPriceTag + i)) price->setFrame({quarter + 2, y, threeEighths, r});
        if (auto* volume = viewWithTag(kVolumeTag + i)) volume->setFrame({w - threeEighths, y, threeEighths - 6, r});
    }
    auto* middle = viewWithTag(kMiddleLineTag);
    auto* headerLine = viewWithTag(kHeaderLineTag);
    if (bshowTitle_ && bshow5_) {
        if (headerLine) {
            headerLine->setHidden(false);
            headerLine->setFrame({0, 3 * r, w, 1});
        }
        // Eight rows down, past 3 header rows and 5 asks, lies the border between asks and bids.
        // With ten level rows alone that border is at half the height, as in the other branch.
        if (middle) middle->setFrame({0, 8 * r, w, 1});
    } else {
        if (headerLine) headerLine->setHidden(true);
        if (middle) middle->setFrame({0, h / 2, w, 1});
    }
    // The tap button covers the whole panel and lies on top.
    if (auto* tap = viewWithTag(kTapButtonTag)) {
        tap->setFrame({0, 0, w, h});
        bringSubviewToFront(tap);
    }
}

void KTUIStockbsOrderView::setTitleVisible(bool visible) {
    bshowTitle_ = visible;
    setNeedsLayout();
    // Lays out at once instead of waiting for the next pass, so the frames are current when the
    // call returns.
    layoutIfNeeded();
}

void KTUIStockbsOrderView::setBshow5(bool on) {
    bshow5_ = on;
    setNeedsLayout();
}

void KTUIStockbsOrderView::setButtonTitle(ui::Button& button, const std::string& title, gfx::Color color,
                                          bool action) {
    // Both states get the same text and colour, so the price does not change its look while
    // pressed.
    button.setTitle(title, ui::ControlState::Normal);
    button.setTitle(title, ui::ControlState::Highlighted);
    button.setTitleColor(color, ui::ControlState::Normal);
    button.setTitleColor(color, ui::ControlState::Highlighted);
    button.setBackgroundColor(gfx::Color::clear());
    button.setShowsTouchWhenHighlighted(action);
    // The old target goes first, whatever action says: a button refilled with every quote would
    // otherwise gather registrations, and one whose price has vanished would keep its handler.
    button.removeTarget(this);
    if (action) button.addTarget(this, &KTUIStockbsOrderView::priceBtnClicked, ui::ControlEvents::TouchUpInside);
}

void KTUIStockbsOrderView::setWithTitle(const Header& header, const std::vector<HeaderValue>& values,
                                        const std::vector<Level>& buys, const std::vector<Level>& sells) {
    // Header rows are written only while shown. The number of values decides how many are filled,
    // up to three, and a value without a title gets a bare ":".
    if (bshowTitle_) {
        for (std::size_t h = 0; h < values.size() && h < 3; ++h) {
            if (auto* label = dynamic_cast<ui::Label*>(viewWithTag(kHeaderLabelTag + int(h))))
                label->setText((h < header.titles.size() ? header.titles[h] : std::string()) + ":");
            if (auto* value = dynamic_cast<ui::Button*>(viewWithTag(kHeaderValueTag + int(h))))
                setButtonTitle(*value, values[h].value, values[h].color, false);
        }
    }
    auto fillRow = [&](int row, const Level& level, const std::string& mark) {
        // Entries beyond the panel's rows are dropped here, so callers need not trim their lists.
        if (row < 0 || row >= levelCount()) return;
        if (auto* price = dynamic_cast<ui::Button*>(viewWithTag(kPriceTag + row)))
            setButtonTitle(*price, level.price, level.color, level.action);
        if (auto* volume = dynamic_cast<ui::Label*>(viewWithTag(kVolumeTag + row))) volume->setText(level.vol);
        // An empty mark means "keep the present one", which lets a caller pass fewer marks than
        // levels.
        if (auto* label = dynamic_cast<ui::Label*>(viewWithTag(kMarkTag + row)); label && !mark.empty())
            label->setText(mark);
    };
    const int asks = int(sells.size());
    for (int k = 0; k < asks; ++k)
        fillRow(k, sells[std::size_t(k)], std::size_t(k) < header.sells.size() ? header.sells[std::size_t(k)] : "");
    for (int j = 0; j < int(buys.size()); ++j) {
        // Bid marks are counted from row 5, whatever the number of asks. With five asks, bid 0 is
        // on row 5 and takes mark 0; with three asks it is on row 3, the index is -2, and the row
        // keeps its mark.
        const int markIndex = asks + j - 5;
        const std::string mark =
            markIndex >= 0 && markIndex < int(header.buys.size()) ? header.buys[std::size_t(markIndex)] : "";
        fillRow(asks + j, buys[std::size_t(j)], mark);
    }
}

// Neither set is moved to a record here, so the caller must have done that. All texts and colours
// are worked out first and then written by one call to setWithTitle.
void KTUIStockbsOrderView::fillWithRecordSets(const ZELTCRS& header, const ZELTCRS& levels, int precision) {
    const int classid = header.toIntWithFieldName("classid");
    // A missing field stays nullopt instead of becoming the text of a zero, so the colour choice
    // can tell the two apart. A present one is printed with the same decimals as the level prices
    // it is passed along with.
    std::optional<std::string> zrspText;
    if (header.fieldsIndexWithName("zrsp") >= 0) zrspText = fixed(numberOf(header, "zrsp"), precision);
    const int zdbz = header.toIntWithFieldName("zdbz");
    // The sign of zdbz colours the price and, where it is shown, zdf; zt and dt have fixed
    // colours.
    const gfx::Color changeColor = zdbz >= 1 ? MyColor::rgbRise() : zdbz < 0 ? MyColor::rgbFall() : gfx::Color::whiteColor();
    Header head;
    head.buys = {"①", "②", "③", "④", "⑤"};
    head.sells = {"⑤", "④", "③", "②", "①"};
    std::vector<HeaderValue> values;
    auto add = [&](const char* name, gfx::Color color) {
        head.titles.push_back(descOf(header, name));
        values.push_back({header.toStringWithFieldName(name), color});
    };
    add("price", changeColor);
    // There are only three header rows, so the classes that show zdf move zt to the third row and
    // leave dt out.
    if (classid == 104 || classid == 105) {
        add("zdf", changeColor);
        add("zt", MyColor::rgbRise());
    } else {
        add("zt", MyColor::rgbRise());
        add("dt", MyColor::rgbFall());
    }
    auto level = [&](const std::string& priceName, const std::string& volName) {
        Level l;
        const double price = numberOf(levels, priceName);
        // A zero or negative price counts as an empty level: it shows dashes and gets no press
        // target. The volume is judged separately below, so either can show dashes without the
        // other.
        if (price <= 0) {
            l.price = "--";
            l.color = gfx::Color::whiteColor();
            l.action = false;
        } else {
            l.price = fixed(price, precision);
            l.color = TradeDataBase::getShowPriceColor(l.price, zrspText);
            l.action = true;
        }
        const double vol = numberOf(levels, volName);
        if (vol <= 0) {
            l.vol = "--";
        } else if (auto value = levels.toZELFloatWithFieldName(volName)) {
            l.vol = value->toString();
        } else {
            l.vol = levels.toStringWithFieldName(volName);
        }
        return l;
    };
    std::vector<Level> buys;
    std::vector<Level> sells;
    // The order follows the rows downwards, bids from 1 to 5 and asks from 5 to 1: sj5 lands on
    // row 0, sj1 on row 4 and bj1 on row 5.
    for (int n = 1; n <= 5; ++n)
        buys.push_back(level("bj" + std::to_string(n), "bl" + std::to_string(n)));
    for (int n = 5; n >= 1; --n)
        sells.push_back(level("sj" + std::to_string(n), "sl" + std::to_string(n)));
    setWithTitle(head, values, buys, sells);
}

void KTUIStockbsOrderView::setCodeAndExchid(const std::string& code, std::int32_t exchid) {
    code_ = code;
    nExchid_ = exchid;
}

void KTUIStockbsOrderView::clearData() {
    // An empty code also keeps taps from sending a request until setCodeAndExchid supplies a new
    // one.
    code_.clear();
    nExchid_ = 0;
    for (int r = 0; r < levelCount(); ++r) {
        if (auto* price = dynamic_cast<ui::Button*>(viewWithTag(kPriceTag + r)))
            setButtonTitle(*price, "", gfx::Color::whiteColor(), false);
        if (auto* volume = dynamic_cast<ui::Label*>(viewWithTag(kVolumeTag + r))) volume->setText("");
    }
    // Only the values are emptied; header titles and row marks stay in place for the next quote.
    for (int h = 0; h < 3; ++h)
        if (auto* value = dynamic_cast<ui::Button*>(viewWithTag(kHeaderValueTag + h)))
            setButtonTitle(*value, "", gfx::Color::whiteColor(), false);
}

void KTUIStockbsOrderView::viewClicked() {
    if (!bBtnAction_ || code_.size() != 6) return;
    TradeRequester::Options options;
    options.encrypt = false;
    // Transport failures leave the panel as it is; error sets are shown.
    options.onTransportFailure = [](const std::string&) {};
    options.onFailure = [this](const std::string& message) {
        showAlertMsg(TradeAlerts::kErrorTitle, message, 0.f);
    };
    // asked copies the code at the moment of the tap, since code_ may have changed by the time the
    // reply is handled.
    requests().send(kRequestKey, TradeNetwork::kQueryTries,
                    TradeRequestText().functions(31000, 30).pair("code", code_).pair("exchid", std::int64_t(nExchid_)),
                    [this, asked = code_](const ZELTCRS::List& sets) {
                        // The panel was cleared or took another stock meanwhile.
                        if (code_ == asked) readReply(sets);
                    },
                    options);
}

void KTUIStockbsOrderView::readReply(const ZELTCRS::List& sets) {
    ZELTCRS* set = trade::setAt(sets, 0);
    // fetchFirst puts the set on its first record, which the fill then reads for both header and
    // levels. Without a set or a record the earlier quote stays on the panel.
    if (!set || !set->fetchFirst()) return;
    fillWithRecordSets(*set, *set, set->toIntWithFieldName("precision"));
}

void KTUIStockbsOrderView::priceBtnClicked(ui::Button*) {}

std::string KTUIStockbsOrderView::levelPrice(int row) const {
    // The const_cast lets a const reader call viewWithTag; nothing is changed through it. When no
    // view has the tag, the dynamic_cast passes the null on and the result is an empty text. The
    // readers below work the same way.
    auto* button = dynamic_cast<ui::Button*>(const_cast<KTUIStockbsOrderView*>(this)->viewWithTag(kPriceTag + row));
    return button ? button->currentTitle() : std::string();
}

std::string KTUIStockbsOrderView::levelVolume(int row) const {
    auto* label = dynamic_cast<ui::Label*>(const_cast<KTUIStockbsOrderView*>(this)->viewWithTag(kVolumeTag + row));
    return label ? label->text() : std::string();
}

std::string KTUIStockbsOrderView::levelMark(int row) const {
    auto* label = dynamic_cast<ui::Label*>(const_cast<KTUIStockbsOrderView*>(this)->viewWithTag(kMarkTag + row));
    return label ? label->text() : std::string();
}

std::string KTUIStockbsOrderView::headerText(int row) const {
    auto* label =
        dynamic_cast<ui::Label*>(const_cast<KTUIStockbsOrderView*>(this)->viewWithTag(kHeaderLabelTag + row));
    return label ? label->text() : std::string();
}

std::string KTUIStockbsOrderView::headerValue(int row) const {
    auto* button =
        dynamic_cast<ui::Button*>(const_cast<KTUIStockbsOrderView*>(this)->viewWithTag(kHeaderValueTag + row));
    return button ? button->currentTitle() : std::string();
}
