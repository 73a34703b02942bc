/*
 * Lays out one grid row as labels placed side by side by column width, with an optional check mark
 * in front. Labels are made on demand, kept when the cell is reused, and hidden when a row needs
 * fewer, while used_ tells how many belong to the current row. Alignments and the check mark
 * setting are read during layout, so they must be set before setCellData or setCellMergeData to
 * affect that row.
 */
#include "trade/framework/KTRichRowCell.h"

#include "gfx/Image.h"
#include "trade/framework/KTRichTableView.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {

const gfx::Font& valueFont() {
    static const gfx::Font font = gfx::Font::boldSystem(16);
    return font;
}

const gfx::Color kMergeFirstColor = gfx::Color::rgb255(9, 205, 247);
const gfx::Color kSecondLineColor = gfx::Color::rgb255(150, 150, 150);

gfx::Rect insetForAlignment(const gfx::Rect& rect, ui::TextAlignment alignment) {
    constexpr double kEdge = 5;
    // A column at x 100, 80 wide, becomes x 105, width 75 when left-aligned and x 100, width 75
    // when right-aligned. Columns of 10 or less are left alone, as the inset would take too much
    // of them.
    if (rect.width() <= 2 * kEdge) return rect;
    switch (alignment) {
    case ui::TextAlignment::Left:
        return {rect.x() + kEdge, rect.y(), rect.width() - kEdge, rect.height()};
    case ui::TextAlignment::Right:
        return {rect.x(), rect.y(), rect.width() - kEdge, rect.height()};
    default:
        return rect;
    }
}

ui::TextAlignment alignmentOf(std::uint8_t byte) {
    switch (byte) {
    case 0:
        return ui::TextAlignment::Left;
    case 1:
        return ui::TextAlignment::Center;
    default:
        return ui::TextAlignment::Right;
    }
}

std::shared_ptr<ui::Label> makeValueLabel(int lines) {
    auto label = ui::View::create<ui::Label>();
    label->setBackgroundColor(gfx::Color::clear());
    label->setFont(valueFont());
    label->setTextAlignment(ui::TextAlignment::Right);
    label->setNumberOfLines(lines);
    label->setTextColor(gfx::Color::whiteColor());
    return label;
}

} // namespace

KTRichRowCell::KTRichRowCell(const std::string& reuseIdentifier, const std::vector<std::string>& data,
                             KTRichTableView* delegate, bool head, bool selected)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier), tableDelegate_(delegate),
      color_(gfx::Color::whiteColor()), showSelected_(selected) {
    setBackgroundColor(gfx::Color::clear());
    auto picture = head ? gfx::Image::named("gridbg_lefthl.png") : gfx::Image::named("gridbg_righthl.png");
    if (picture) {
        auto pressed = ui::View::create<ui::ImageView>(picture->stretchable(head ? 7 : 8, 0));
        setSelectedBackgroundView(pressed);
    }
    fields_.reserve(data.size());
    // Only the number of texts matters here: the labels are made empty, and the setCellData
    // methods fill them.
    for (std::size_t i = 0; i < data.size(); ++i) field(int(i));
    // The initialiser already stored `selected`, and setShowSelected returns early when nothing
    // changes. Without this reset a cell created with a check mark would never get one.
    showSelected_ = false;
    setShowSelected(selected);
}

// The mark is created the first time it is shown and only hidden afterwards. Fields already laid
// out do not move; the first column makes room for the mark at the next layout.
void KTRichRowCell::setShowSelected(bool show) {
    if (show == showSelected_) return;
    showSelected_ = show;
    if (show && !checkMark_) {
        checkMark_ = ui::View::create<ui::ImageView>(gfx::Image::named("DisSelected.png"));
        checkMark_->setFrame({8, (kRowHeight - 20) / 2, 20, 20});
        checkMark_->setTag(kCheckMarkTag);
        contentView().addSubview(checkMark_);
    }
    if (checkMark_) checkMark_->setHidden(!show);
}

KTRichRowCell::~KTRichRowCell() = default;

// Creates labels up to the index, tagging each by its position. A later call that adds labels can
// move the vector's storage, so the returned reference must not be kept across one.
KTRichRowCell::Field& KTRichRowCell::field(int index) {
    while (int(fields_.size()) <= index) {
        Field f;
        f.first = makeValueLabel(2);
        f.first->setTag(kFieldTagBase + int(fields_.size()));
        contentView().addSubview(f.first);
        fields_.push_back(std::move(f));
    }
    return fields_[std::size_t(index)];
}

void KTRichRowCell::setAlignments(const std::uint8_t* alignments, int count) {
    // A negative count is taken as zero, which leaves every column with the default right
    // alignment.
    alignments_.assign(alignments, alignments + std::max(0, count));
}

void KTRichRowCell::setFieldWithTag(int index, const std::string& text, const gfx::Rect& cellRect, gfx::Color color) {
    Field& f = field(index);
    // The label may have been hidden by an earlier, shorter row.
    f.first->setHidden(false);
    const ui::TextAlignment alignment =
        index < int(alignments_.size()) ? alignmentOf(alignments_[std::size_t(index)]) : ui::TextAlignment::Right;
    f.first->setTextAlignment(alignment);
    // Columns are their widest text plus a margin: half of it keeps a flush
    // text off the column's edge (and off the grid's border).
    const gfx::Rect rect = insetForAlignment(cellRect, alignment);
    f.first->setTextColor(color);
    const auto lineBreak = text.find('\n');
    if (lineBreak == std::string::npos) {
        // Set again each time, because a two-line value shown in this label before has reduced it
        // to one line.
        f.first->setNumberOfLines(2);
        f.first->setFrame(rect);
        f.first->setText(text);
        if (f.second) f.second->setHidden(true);
        return;
    }
    // A value of two lines: the first above in the row's colour, the second
    // below in grey; later lines are not shown.
    const double half = rect.height() / 2;
    f.first->setNumberOfLines(1);
    f.first->setFrame({rect.x(), rect.y(), rect.width(), half});
    f.first->setText(text.substr(0, lineBreak));
    if (!f.second) {
        f.second = makeValueLabel(1);
        // The first label's tag already contains the base, so the second line's tag is twice the
        // base plus the column index.
        f.second->setTag(kFieldTagBase + f.first->tag());
        // Set only at creation: the row's colour is applied to the first label alone.
        f.second->setTextColor(kSecondLineColor);
        contentView().addSubview(f.second);
    }
    std::string rest = text.substr(lineBreak + 1);
    // The text "12\n34\n56" shows "12" above "34"; "56" is cut off here.
    if (auto next = rest.find('\n'); next != std::string::npos) rest.resize(next);
    f.second->setHidden(false);
    f.second->setFrame({rect.x(), rect.y() + half, rect.width(), half});
    f.second->setText(std::move(rest));
}

void KTRichRowCell::hideFieldsFrom(int index) {
    for (std::size_t i = std::size_t(std::max(0, index)); i < fields_.size(); ++i) {
        fields_[i].first->setHidden(true);
        if (fields_[i].second) fields_[i].second->setHidden(true);
    }
}

void KTRichRowCell::setCellData(const std::vector<std::string>& data, const std::vector<double>& widths,
                                gfx::Color color) {
    color_ = color;
    double x = 0;
    // Texts without a width, or widths without a text, are left out.
    const std::size_t n = std::min(data.size(), widths.size());
    for (std::size_t i = 0; i < n; ++i) {
        gfx::Rect rect{x, 0, widths[i], kRowHeight};
        // The first column gives up space for the mark inside its own width. With widths 100 and
        // 60 the second column still starts at 100, because x advances by the full width.
        if (i == 0 && showSelected_) rect = {x + kCheckMarkWidth, 0, widths[i] - kCheckMarkWidth, kRowHeight};
        setFieldWithTag(int(i), data[i], rect, color);
        x += widths[i];
    }
    used_ = int(n);
    // Hides labels left over from a longer row this cell showed before.
    hideFieldsFrom(int(n));
}

void KTRichRowCell::setCellData(const std::vector<std::string>& data, const std::vector<double>& widths,
                                const std::vector<gfx::Color>& colors) {
    double x = 0;
    const std::size_t n = std::min(data.size(), widths.size());
    for (std::size_t i = 0; i < n; ++i) {
        gfx::Rect rect{x, 0, widths[i], kRowHeight};
        if (i == 0 && showSelected_) rect = {x + kCheckMarkWidth, 0, widths[i] - kCheckMarkWidth, kRowHeight};
        // Columns past the end of the colour list are white.
        setFieldWithTag(int(i), data[i], rect, i < colors.size() ? colors[i] : gfx::Color::whiteColor());
        x += widths[i];
    }
    used_ = int(n);
    hideFieldsFrom(int(n));
}

// Stacks the first two texts in the first column, one in each half of the row, and ignores further
// texts and widths. The given colour is only stored; the labels use the fixed merge colour above
// and white below.
void KTRichRowCell::setCellMergeData(const std::vector<std::string>& data, const std::vector<double>& widths,
                                     gfx::Color color) {
    color_ = color;
    const double columnWidth = widths.empty() ? 0 : widths[0];
    const double left = showSelected_ ? kCheckMarkWidth : 8;
    const double half = kRowHeight / 2;
    for (std::size_t i = 0; i < 2 && i < data.size(); ++i) {
        Field& f = field(int(i));
        f.first->setHidden(false);
        f.first->setNumberOfLines(1);
        f.first->setTextAlignment(i < alignments_.size() ? alignmentOf(alignments_[i]) : ui::TextAlignment::Right);
        f.first->setTextColor(i == 0 ? kMergeFirstColor : gfx::Color::whiteColor());
        // The width stops at zero when the column is narrower than the left margin or no widths
        // were given.
        f.first->setFrame({left, half * double(i), std::max(0.0, columnWidth - left), half});
        f.first->setText(data[i]);
        // Texts are not split at line breaks here, so a second line left from an ordinary row must
        // be hidden.
        if (f.second) f.second->setHidden(true);
    }
    used_ = int(std::min<std::size_t>(2, data.size()));
    hideFieldsFrom(used_);
}

void KTRichRowCell::setCellSelected(int flag) {
    checkFlag_ = flag;
    if (!checkMark_) return;
    checkMark_->setImage(gfx::Image::named(flag ? "Selected.png" : "DisSelected.png"));
}

void KTRichRowCell::setHighlighted(bool highlighted, bool animated) {
    // Has to be read before the base call, which is given the new state. The table hears only of
    // real changes, not of repeated calls.
    const bool changed = highlighted != isHighlighted();
    ui::TableViewCell::setHighlighted(highlighted, animated);
    if (changed && tableDelegate_) tableDelegate_->setRowHighlight(highlighted, this);
}

std::string KTRichRowCell::fieldText(int index) const {
    // Bounded by used_, not by the number of labels: hidden labels beyond it still hold texts of
    // an earlier row.
    if (index < 0 || index >= used_) return {};
    return fields_[std::size_t(index)].first->text();
}

std::string KTRichRowCell::fieldSecondLine(int index) const {
    if (index < 0 || index >= used_) return {};
    const auto& second = fields_[std::size_t(index)].second;
    // A hidden second label keeps its old text, so its visibility decides whether there is a
    // second line.
    return second && !second->isHidden() ? second->text() : std::string();
}

gfx::Color KTRichRowCell::fieldColor(int index) const {
    if (index < 0 || index >= used_) return gfx::Color::whiteColor();
    return fields_[std::size_t(index)].first->textColor();
}

ui::Label* KTRichRowCell::fieldLabel(int index) const {
    // Bounded by the labels that exist, unlike the text getters, so the result may be a hidden
    // label. The cell keeps its ownership.
    if (index < 0 || index >= int(fields_.size())) return nullptr;
    return fields_[std::size_t(index)].first.get();
}
