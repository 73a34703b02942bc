/*
 * Draws one table row and places its parts. Labels, image view, accessory mark and editing
 * controls are made when first needed, and the setters store state and ask for a new layout or a
 * redraw. layoutSubviews then hands out the width from the outside in: the accessory and the
 * editing controls take their share at the edges, the content view gets what is left, and the
 * texts and image are placed inside it. drawRect paints what has no view of its own: the selection
 * fill, the grouped box and the separator. Taps on the delete mark and the delete button are
 * passed to the table, which is looked up through the superview.
 */
#include "ui/TableViewCell.h"

#include <algorithm>

#include "gfx/Context.h"
#include "gfx/Surface.h" // before Context.h, which names PixelFormat
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewCellEditingControls.h"

namespace ui {

namespace {
// Together with kMargin this fixes the accessory column: in a cell 320 wide the mark spans 290 to
// 310, and the content ends at 290.
constexpr double kAccessoryWidth = 20;
constexpr double kMargin = 10;
const gfx::Color kBlueSelection = gfx::Color::rgb255(4, 116, 230);
const gfx::Color kGraySelection = gfx::Color::white(0.78);
const gfx::Color kDetailBlue = gfx::Color::rgb255(56, 84, 135);

// The standard accessories (chevron, check mark, detail button), drawn above
// the cell's background pictures.
class AccessoryMark : public View {
public:
    // The mark keeps a reference to its cell and reads the selection from it while drawing, so it
    // must not be drawn after the cell is gone.
    explicit AccessoryMark(const TableViewCell& cell) : cell_(cell) {
        setBackgroundColor(std::nullopt);
        setOpaque(false);
        setUserInteractionEnabled(false);
    }
    // Set by layoutSubviews, which also asks for the redraw; assigning it alone leaves the old
    // picture on screen.
    TableViewCellAccessoryType type = TableViewCellAccessoryType::None;

    void drawRect(gfx::Context& ctx, const gfx::Rect&) override {
        const gfx::Rect b = bounds();
        const double cx = b.midX(), cy = b.midY();
        // On the blue selection the check mark and chevron turn white to stay visible. This is
        // read at draw time, which is why updateSelectionLook has to mark this view for redisplay.
        const bool white =
            cell_.showsSelection() && cell_.selectionStyle() == TableViewCellSelectionStyle::Blue;
        ctx.saveGState();
        ctx.setLineWidth(2.5);
        ctx.setLineCap(gfx::LineCap::Square);
        ctx.setLineJoin(gfx::LineJoin::Miter);
        switch (type) {
        case TableViewCellAccessoryType::None:
            break;
        case TableViewCellAccessoryType::Checkmark:
            ctx.setStrokeColor(white ? gfx::Color::whiteColor() : kDetailBlue);
            ctx.beginPath();
            // With a mark 20 wide and 44 high the centre is (10, 22), so the stroke runs from (4,
            // 22) down to (8, 27) and up to (16, 16).
            ctx.moveTo(cx - 6, cy);
            ctx.addLineTo(cx - 2, cy + 5);
            ctx.addLineTo(cx + 6, cy - 6);
            ctx.strokePath();
            break;
        case TableViewCellAccessoryType::DetailDisclosureButton:
            ctx.setFillColor(gfx::Color::rgb255(36, 112, 216));
            // The disc is exactly kAccessoryWidth across. Its chevron is white whatever the
            // selection, because it lies on the disc and not on the row.
            ctx.fillEllipseInRect({cx - 10, cy - 10, 20, 20});
            ctx.setStrokeColor(gfx::Color::whiteColor());
            ctx.beginPath();
            ctx.moveTo(cx - 2, cy - 5);
            ctx.addLineTo(cx + 3, cy);
            ctx.addLineTo(cx - 2, cy + 5);
            ctx.strokePath();
            break;
        case TableViewCellAccessoryType::DisclosureIndicator:
            ctx.setStrokeColor(white ? gfx::Color::whiteColor() : gfx::Color::white(0.5));
            ctx.beginPath();
            ctx.moveTo(cx - 3, cy - 5);
            ctx.addLineTo(cx + 2, cy);
            ctx.addLineTo(cx - 3, cy + 5);
            ctx.strokePath();
            break;
        }
        ctx.restoreGState();
    }

private:
    const TableViewCell& cell_;
};

} // namespace

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(gfx::Rect{0, 0, 320, 44}), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
    init();
}

TableViewCell::TableViewCell(const gfx::Rect& frame, std::string reuseIdentifier)
    : View(frame), reuseIdentifier_(std::move(reuseIdentifier)) {
    init();
}

// The handlers given to these controls capture this, so a control that outlived the cell would
// call into a destroyed object.
TableViewCell::~TableViewCell() {
    if (editControl_) editControl_->removeTarget(this);
    if (deleteButton_) deleteButton_->removeTarget(this);
}

// The content view has to exist before textLabel, detailTextLabel or imageView is called, since
// they add their views to it. It has no background, so that the fill from drawRect and the
// background views show through.
void TableViewCell::init() {
    setBackgroundColor(gfx::Color::whiteColor());
    contentView_ = View::create<View>(bounds());
    contentView_->setBackgroundColor(std::nullopt);
    contentView_->setOpaque(false);
    contentView_->setAutoresizingMask(AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleHeight);
    addSubview(contentView_);
}

// Looks at the direct superview only: the answer is null while the cell is in no table or sits
// inside another view, and callers must check for that.
TableView* TableViewCell::tableView() const {
    return dynamic_cast<TableView*>(superview());
}

// The first call makes the label, so code that only wants to know whether there is one tests
// textLabel_ instead, as layoutSubviews does. A new label has no place yet, hence the request for
// layout.
Label& TableViewCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = View::create<Label>();
        textLabel_->setFont(gfx::Font::boldSystem(style_ == TableViewCellStyle::Value2 ? 12 : 18));
        textLabel_->setBackgroundColor(std::nullopt);
        textLabel_->setHighlightedTextColor(gfx::Color::whiteColor());
        if (style_ == TableViewCellStyle::Value2) {
            textLabel_->setTextColor(kDetailBlue);
            textLabel_->setTextAlignment(TextAlignment::Right);
        }
        contentView_->addSubview(textLabel_);
        setNeedsLayout();
    }
    return *textLabel_;
}

// Null for the Default style, which has no second text; in the other styles the label is made on
// the first call.
Label* TableViewCell::detailTextLabel() {
    if (style_ == TableViewCellStyle::Default) return nullptr;
    if (!detailTextLabel_) {
        detailTextLabel_ = View::create<Label>();
        detailTextLabel_->setBackgroundColor(std::nullopt);
        detailTextLabel_->setHighlightedTextColor(gfx::Color::whiteColor());
        switch (style_) {
        case TableViewCellStyle::Value1:
            detailTextLabel_->setFont(gfx::Font::system(17));
            detailTextLabel_->setTextColor(kDetailBlue);
            detailTextLabel_->setTextAlignment(TextAlignment::Right);
            break;
        case TableViewCellStyle::Value2:
            detailTextLabel_->setFont(gfx::Font::boldSystem(15));
            break;
        // Only Subtitle gets here, as Default has returned above.
        default:
            detailTextLabel_->setFont(gfx::Font::system(14));
            detailTextLabel_->setTextColor(gfx::Color::gray());
            break;
        }
        contentView_->addSubview(detailTextLabel_);
        setNeedsLayout();
    }
    return detailTextLabel_.get();
}

ImageView& TableViewCell::imageView() {
    if (!imageView_) {
        imageView_ = View::create<ImageView>();
        imageView_->setContentMode(ContentMode::Center);
        contentView_->addSubview(imageView_);
        setNeedsLayout();
    }
    return *imageView_;
}

// The mark itself is made and updated in the next layout. While the cell is editing,
// layoutSubviews uses editingAccessoryType_ instead, so a change here shows once editing ends.
void TableViewCell::setAccessoryType(TableViewCellAccessoryType type) {
    if (accessoryType_ == type) return;
    accessoryType_ = type;
    setNeedsLayout();
}

// The view keeps the size it comes with; layout only moves it to the right edge. While it is set,
// the standard mark stays hidden, in editing too.
void TableViewCell::setAccessoryView(std::shared_ptr<View> view) {
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(view);
    if (accessoryView_) addSubview(accessoryView_);
    setNeedsLayout();
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        // Index 0 keeps it behind the content view and the selected background.
        insertSubview(backgroundView_, 0);
        backgroundView_->setFrame(bounds());
    }
    updateSelectionLook();
}

void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    if (selectedBackgroundView_) {
        insertSubviewAbove(selectedBackgroundView_, backgroundView_.get());
        // With no background view there is nothing to be placed above, so the view is sent to the
        // back explicitly; otherwise it could cover the content.
        if (!backgroundView_) sendSubviewToBack(selectedBackgroundView_.get());
        selectedBackgroundView_->setFrame(bounds());
    }
    // A view set on an unselected cell must be hidden at once, and this call does it.
    updateSelectionLook();
}

void TableViewCell::setSelected(bool selected, bool animated) {
    if (selected_ == selected) return;
    selected_ = selected;
    updateSelectionLook();
}

void TableViewCell::setHighlighted(bool highlighted, bool animated) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    updateSelectionLook();
}

// Brings the views in line with the selection state. Whatever changes that state or swaps a
// background view has to call it, because the subviews do not follow by themselves.
void TableViewCell::updateSelectionLook() {
    const bool on = showsSelection();
    if (selectedBackgroundView_) selectedBackgroundView_->setHidden(!on);
    // The normal background gives way only when a selected background takes its place.
    if (backgroundView_) backgroundView_->setHidden(on && selectedBackgroundView_);
    // Blue selection turns the texts white.
    const bool whiteText = on && selectionStyle_ == TableViewCellSelectionStyle::Blue;
    if (textLabel_) textLabel_->setHighlighted(whiteText);
    if (detailTextLabel_) detailTextLabel_->setHighlighted(whiteText);
    // Unlike the texts, the image is highlighted for the gray selection too.
    if (imageView_) imageView_->setHighlighted(on);
    if (accessoryMark_) accessoryMark_->setNeedsDisplay();
    setNeedsDisplay();
}

void TableViewCell::setEditing(bool editing, bool animated) {
    if (editing_ == editing) return;
    editing_ = editing;
    // Dropping the question here keeps the delete button from reappearing when editing starts
    // again.
    if (!editing) confirming_ = false;
    setNeedsLayout();
    setNeedsDisplay();
}

// Controls are made once and then kept: a style of None or a reorder of false leaves them in
// place, and placeEditingControls hides them.
void TableViewCell::setEditingControls(TableViewCellEditingStyle style, bool reorder) {
    if (style == editingStyle_ && reorder == showsReorder_) return;
    editingStyle_ = style;
    showsReorder_ = reorder;
    if (style != TableViewCellEditingStyle::None && !editControl_) {
        editControl_ = View::create<TableViewCellEditControl>();
        editControl_->addTarget(
            this,
            [this](Control*) {
                // The table is looked up at the time of the tap, so the handler still works after
                // the cell has moved to another table, and does nothing when it is in none.
                if (TableView* table = tableView()) table->toggleDeleteConfirmation(*this);
            },
            ControlEvents::TouchUpInside);
        addSubview(editControl_);
    }
    if (editControl_) editControl_->setEditingStyle(style);
    if (reorder && !reorderControl_) {
        reorderControl_ = View::create<TableViewCellReorderControl>();
        addSubview(reorderControl_);
    }
    setNeedsLayout();
}

// Hiding a button that was never made creates none. The title is set before the early return, so
// it is passed on even when the button is already showing.
void TableViewCell::setShowingDeleteConfirmation(bool showing, const std::string& title) {
    if (showing && !deleteButton_) {
        deleteButton_ = View::create<Button>();
        deleteButton_->setBackgroundColor(gfx::Color::rgb255(214, 44, 38));
        deleteButton_->layer().setCornerRadius(5);
        deleteButton_->layer().setBorderWidth(1);
        deleteButton_->layer().setBorderColor(gfx::Color::rgb255(150, 24, 20));
        deleteButton_->setTitleColor(gfx::Color::whiteColor(), ControlState::Normal);
        deleteButton_->titleLabel().setFont(gfx::Font::boldSystem(15));
        deleteButton_->addTarget(
            this,
            [this](Control*) {
                if (TableView* table = tableView()) table->confirmDelete(*this);
            },
            ControlEvents::TouchUpInside);
        addSubview(deleteButton_);
    }
    if (deleteButton_) deleteButton_->setTitle(title, ControlState::Normal);
    if (showing == confirming_) return;
    confirming_ = showing;
    setNeedsLayout();
}

// left and right are the edges of the content view, in cell coordinates. right arrives already
// narrowed by the accessory and is only ever moved further left. The controls are brought to the
// front in turn, after the accessory mark, so the delete button ends up on top.
void TableViewCell::placeEditingControls(const gfx::Rect& b, double& left, double& right) {
    const bool mark = editing_ && editingStyle_ != TableViewCellEditingStyle::None;
    if (editControl_) {
        editControl_->setHidden(!mark);
        editControl_->setConfirming(confirming_);
        editControl_->setFrame({0, 0, TableViewCellEditControl::kWidth, b.height()});
        bringSubviewToFront(editControl_.get());
    }
    const bool grip = editing_ && showsReorder_;
    if (reorderControl_) {
        // The grip and the delete button share the right edge, so the grip is hidden while the
        // question is open.
        reorderControl_->setHidden(!grip || confirming_);
        reorderControl_->setFrame(
            {b.width() - TableViewCellReorderControl::kWidth, 0, TableViewCellReorderControl::kWidth, b.height()});
        bringSubviewToFront(reorderControl_.get());
    }
    if (grip) right = std::min(right, b.width() - TableViewCellReorderControl::kWidth);
    const bool confirm = editing_ && confirming_;
    if (deleteButton_) {
        deleteButton_->setHidden(!confirm);
        // A title 30 wide gives max(64, 46) = 64. In a cell 320 wide the button then starts at 248
        // and right becomes at most 240, which leaves a gap of 8 before it.
        const double w = std::max(64.0, deleteButton_->sizeThatFits({}).width + 16);
        deleteButton_->setFrame({b.width() - 8 - w, (b.height() - 30) / 2, w, 30});
        bringSubviewToFront(deleteButton_.get());
        if (confirm) right = std::min(right, b.width() - 16 - w);
    }
    // The indent applies even to a row without a mark, so that its texts line up with those of the
    // other rows.
    if (editing_) left = 32;
}

// Clears the selection only. Texts, image, accessory and editing state stay from the last row, so
// whoever reuses the cell has to set them again. The fields are written directly to update the
// look once, not twice.
void TableViewCell::prepareForReuse() {
    if (selected_ || highlighted_) {
        selected_ = highlighted_ = false;
        updateSelectionLook();
    }
}

// The order matters: the accessory sets right, placeEditingControls may narrow it further, and
// only then are the content view's frame and the width for the texts known.
void TableViewCell::layoutSubviews() {
    const gfx::Rect b = bounds();
    if (backgroundView_) backgroundView_->setFrame(b);
    if (selectedBackgroundView_) selectedBackgroundView_->setFrame(b);
    const TableViewCellAccessoryType accessory = editing_ ? editingAccessoryType_ : accessoryType_;
    double right = b.width();
    if (accessoryView_) {
        const gfx::Size s = accessoryView_->frame().size;
        accessoryView_->setFrame(
            {b.width() - kMargin - s.width, (b.height() - s.height) / 2, s.width, s.height});
        right = b.width() - kMargin - s.width;
    } else if (accessory != TableViewCellAccessoryType::None) {
        right = b.width() - kAccessoryWidth - kMargin;
    }
    const TableViewCellAccessoryType drawn = accessoryView_ ? TableViewCellAccessoryType::None : accessory;
    if (drawn != TableViewCellAccessoryType::None && !accessoryMark_) {
        accessoryMark_ = View::create<AccessoryMark>(*this);
        addSubview(accessoryMark_);
    }
    if (accessoryMark_) {
        auto& mark = static_cast<AccessoryMark&>(*accessoryMark_);
        // Compared before the assignment below, or a change of type would go unnoticed and the old
        // mark would stay drawn.
        if (mark.type != drawn) mark.setNeedsDisplay();
        mark.type = drawn;
        mark.setHidden(drawn == TableViewCellAccessoryType::None);
        mark.setFrame({b.width() - kMargin - kAccessoryWidth, 0, kAccessoryWidth, b.height()});
        bringSubviewToFront(accessoryMark_.get());
    }
    double left = 0;
    placeEditingControls(b, left, right);
    // In a very narrow cell the controls can need more than the whole width; the content is then
    // empty instead of negative.
    contentView_->setFrame({left, 0, std::max(0.0, right - left), b.height()});

    const gfx::Rect c = contentView_->bounds();
    // Indentation moves the image and texts but not the content view: level 2 with a width of 10
    // starts them at 30.
    double x = kMargin + indentationLevel_ * indentationWidth_;
    if (imageView_ && imageView_->image()) {
        const gfx::Size s = imageView_->sizeThatFits({});
        imageView_->setFrame({x, (c.height() - s.height) / 2, s.width, s.height});
        // An image 29 wide at 10 makes the texts start at 49.
        x += s.width + kMargin;
    } else if (imageView_) {
        // An image view without an image takes no room, and the texts start where it would have
        // been.
        imageView_->setFrame({});
    }
    const double w = std::max(0.0, c.width() - x - kMargin);
    Label* text = textLabel_.get();
    Label* detail = detailTextLabel_.get();
    switch (style_) {
    case TableViewCellStyle::Default:
        if (text) text->setFrame({x, 0, w, c.height()});
        break;
    case TableViewCellStyle::Value1: {
        // The detail gets its natural width first and the text the rest. With content 290 wide and
        // no image, w is 270; a detail 80 wide spans 200 to 280 and the text 10 to 196.
        const double dw = detail ? std::min(w, detail->sizeThatFits({}).width) : 0;
        if (detail) detail->setFrame({c.width() - kMargin - dw, 0, dw, c.height()});
        if (text) text->setFrame({x, 0, std::max(0.0, w - dw - 4), c.height()});
        break;
    }
    case TableViewCellStyle::Value2: {
        // The text column has a fixed width, so the details of rows with equal indentation and no
        // image start at the same x.
        const double tw = 67;
        if (text) text->setFrame({x, 0, tw, c.height()});
        if (detail) detail->setFrame({x + tw + 6, 0, std::max(0.0, w - tw - 6), c.height()});
        break;
    }
    case TableViewCellStyle::Subtitle: {
        const double th = text ? text->sizeThatFits({}).height : 0;
        const double dh = detail ? detail->sizeThatFits({}).height : 0;
        // The two lines are centred as one block: heights 22 and 18 in a row of 44 put the text at
        // 2 and the detail at 24. A missing label counts as 0, which centres the other one alone.
        const double top = (c.height() - th - dh) / 2;
        if (text) text->setFrame({x, top, w, th});
        if (detail) detail->setFrame({x, top + th, w, dh});
        break;
    }
    }
}

void TableViewCell::setGroupPosition(TableViewCellGroupPosition position) {
    if (position == groupPosition_) return;
    groupPosition_ = position;
    // groupFill_ holds the colour taken from the view and also tells that it was taken. Going from
    // Top to Middle must not take it again, since the background is empty by then and the colour
    // would be lost.
    if (position != TableViewCellGroupPosition::None && !groupFill_) {
        // The renderer would paint a square background: paint it here instead.
        groupFill_ = backgroundColor();
        setBackgroundColor(std::nullopt);
        setOpaque(false);
    } else if (position == TableViewCellGroupPosition::None && groupFill_) {
        setBackgroundColor(groupFill_);
        groupFill_.reset();
    }
    setNeedsDisplay();
}

namespace {

// The cell's part of its section's rounded box: a rounded rectangle reaching
// past the edges that join the neighbouring cells, clipped to the cell.
void addGroupShape(gfx::Context& ctx, const gfx::Rect& b, TableViewCellGroupPosition p) {
    constexpr double r = 8;
    const bool roundTop = p == TableViewCellGroupPosition::Top || p == TableViewCellGroupPosition::Single;
    const bool roundBottom =
        p == TableViewCellGroupPosition::Bottom || p == TableViewCellGroupPosition::Single;
    // An open side reaches r + 1 past the cell, so its corners lie wholly outside. For a middle
    // row 44 high the shape runs from -9 to 53 and the curves end at -1 and 45, leaving straight
    // sides within the cell. On a closed side the half point keeps a line of width 1 inside the
    // bounds.
    const double top = roundTop ? b.minY() + 0.5 : b.minY() - r - 1;
    const double bottom = roundBottom ? b.maxY() - 0.5 : b.maxY() + r + 1;
    ctx.addRoundedRect({b.minX() + 0.5, top, b.width() - 1, bottom - top}, r);
}

} // namespace

void TableViewCell::drawRect(gfx::Context& ctx, const gfx::Rect& rect) {
    const gfx::Rect b = bounds();
    const bool grouped = groupPosition_ != TableViewCellGroupPosition::None;
    if (grouped) {
        ctx.saveGState();
        // The shape reaches beyond the cell on its open sides; without the clip it would be
        // painted there as well.
        ctx.clipToRect(b);
        ctx.beginPath();
        addGroupShape(ctx, b, groupPosition_);
        // A selected background view shows the selection itself, so no fill is painted for it.
        const bool lit = showsSelection() && !selectedBackgroundView_;
        const gfx::Color fill =
            lit ? (selectionStyle_ == TableViewCellSelectionStyle::Blue ? kBlueSelection : kGraySelection)
                : groupFill_.value_or(gfx::Color::clear());
        ctx.setFillColor(fill);
        ctx.fillPath();
        // beginPath starts an empty path, so the shape is added a second time for the outline.
        ctx.beginPath();
        addGroupShape(ctx, b, groupPosition_);
        ctx.setLineWidth(1);
        ctx.setStrokeColor(gfx::Color::white(0.67));
        ctx.strokePath();
        ctx.restoreGState();
    } else if (showsSelection() && !selectedBackgroundView_) {
        ctx.setFillColor(selectionStyle_ == TableViewCellSelectionStyle::Blue ? kBlueSelection
                                                                              : kGraySelection);
        ctx.fillRect(b);
    }
    // A grouped section's last row has the box's edge instead.
    const bool lastInGroup = groupPosition_ == TableViewCellGroupPosition::Bottom ||
                             groupPosition_ == TableViewCellGroupPosition::Single;
    // Drawn last, so the line stays visible over the selection fill.
    if (separatorStyle_ != TableViewCellSeparatorStyle::None && !lastInGroup) {
        ctx.setFillColor(grouped ? gfx::Color::white(0.67) : separatorColor_);
        // In a group the line stops 1 short of each side to leave the box's edge alone: a cell 320
        // wide gets a line from 1 to 319.
        ctx.fillRect({grouped ? 1.0 : 0.0, b.height() - 1, grouped ? b.width() - 2 : b.width(), 1});
    }
}

} // namespace ui
