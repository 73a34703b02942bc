/*
 * Draws the round edit mark and the reorder grip of a table row, and turns a finger on the grip
 * into a row move carried out by the table. The grip looks up its cell and table when the touch
 * begins, and keeps the table only if it agrees to start the move. Later touches act through that
 * kept weak reference, so they do nothing once the table is gone or if the move was refused. An
 * end or cancel clears the reference and closes the move.
 */
#include "ui/TableViewCellEditingControls.h"

#include "gfx/Context.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/Touch.h"

namespace ui {

namespace {

const gfx::Color kDeleteRed = gfx::Color::rgb255(214, 44, 38);
const gfx::Color kInsertGreen = gfx::Color::rgb255(52, 168, 72);

// Walks up from the view and returns the nearest enclosing cell, or null when it sits in none.
TableViewCell* owningCell(const View& view) {
    for (View* v = view.superview(); v; v = v->superview())
        if (auto* cell = dynamic_cast<TableViewCell*>(v)) return cell;
    return nullptr;
}

} // namespace

TableViewCellEditControl::TableViewCellEditControl() : style_(TableViewCellEditingStyle::Delete) {
    setBackgroundColor(std::nullopt);
    setOpaque(false);
}

void TableViewCellEditControl::setEditingStyle(TableViewCellEditingStyle style) {
    if (style == style_) return;
    style_ = style;
    setNeedsDisplay();
}

void TableViewCellEditControl::setConfirming(bool confirming) {
    if (confirming == confirming_) return;
    confirming_ = confirming;
    setNeedsDisplay();
}

void TableViewCellEditControl::drawRect(gfx::Context& ctx, const gfx::Rect&) {
    if (style_ == TableViewCellEditingStyle::None) return;
    const gfx::Rect b = bounds();
    const double cx = b.midX(), cy = b.midY(), r = 10;
    const bool insert = style_ == TableViewCellEditingStyle::Insert;
    ctx.saveGState();
    const gfx::Rect disc{cx - r, cy - r, 2 * r, 2 * r};
    ctx.setFillColor(insert ? kInsertGreen : kDeleteRed);
    ctx.fillEllipseInRect(disc);
    ctx.setStrokeColor(gfx::Color::whiteColor());
    ctx.setLineWidth(1.5);
    ctx.strokeEllipseInRect(disc);
    ctx.setFillColor(gfx::Color::whiteColor());
    // An insert mark gets both bars, which form a cross. A delete mark gets just the flat bar, or
    // just the upright one while confirming.
    if (insert || !confirming_) ctx.fillRect({cx - 6, cy - 1.5, 12, 3});
    if (insert || confirming_) ctx.fillRect({cx - 1.5, cy - 6, 3, 12});
    ctx.restoreGState();
}

// ---- Reorder grip

TableViewCellReorderControl::TableViewCellReorderControl() {
    setBackgroundColor(std::nullopt);
    setOpaque(false);
}

void TableViewCellReorderControl::drawRect(gfx::Context& ctx, const gfx::Rect&) {
    const gfx::Rect b = bounds();
    ctx.setFillColor(gfx::Color::white(0.62));
    // With midY at 22 the lines start at 16, 21 and 26, each 2 high, so the middle one is centred.
    for (int i = -1; i <= 1; ++i)
        ctx.fillRect({b.midX() - 9, b.midY() + i * 5 - 1, 18, 2});
}

void TableViewCellReorderControl::touchesBegan(const TouchSet& touches, const Event&) {
    TableViewCell* cell = owningCell(*this);
    TableView* table = cell ? cell->tableView() : nullptr;
    // Dropped first, so that a refused start leaves no table from an earlier move for touchesMoved
    // to act on.
    table_.reset();
    if (touches.empty() || !table || !table->beginMovingCell(*cell)) return;
    table_ = table->weak_from_this();
    // Kept in window coordinates, because the grip travels with the row it moves and a position
    // local to it would shift along.
    startY_ = touches.front()->locationInWindow().y;
}

void TableViewCellReorderControl::touchesMoved(const TouchSet& touches, const Event&) {
    auto table = std::dynamic_pointer_cast<TableView>(table_.lock());
    if (!table || touches.empty()) return;
    // Passes the whole distance since the touch began, not the step since the last event: from
    // 300, a finger at 340 gives 40, and then at 335 gives 35.
    table->moveCell(touches.front()->locationInWindow().y - startY_);
}

void TableViewCellReorderControl::touchesEnded(const TouchSet&, const Event&) {
    auto table = std::dynamic_pointer_cast<TableView>(table_.lock());
    // Cleared before the table is called, so a call that comes back here finds no move in
    // progress; the local pointer keeps the table alive until the call returns.
    table_.reset();
    if (table) table->endMovingCell(false);
}

void TableViewCellReorderControl::touchesCancelled(const TouchSet&, const Event&) {
    auto table = std::dynamic_pointer_cast<TableView>(table_.lock());
    table_.reset();
    // True marks the move as cancelled, where touchesEnded passes false for a normal drop.
    if (table) table->endMovingCell(true);
}

} // namespace ui
