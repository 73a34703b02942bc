/*
 * Turns queued row insertions and deletions into an animation around a table reload. Changes are
 * collected by insert and remove, capture then notes the frames of the rows that stay and takes
 * pictures of the deleted ones, and after the reload start puts the cells back where they came
 * from and animates them to their new frames. Matching new rows to old ones rests on the queue of
 * deletions being sorted. Starting also empties the state, so one batch of changes does not leak
 * into the next.
 */
#include "ui/TableRowMotion.h"

#include <algorithm>

#include "ui/Animation.h"
#include "ui/SnapshotView.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

namespace ui {

namespace {

// Where a row slides from (or to) for its animation, from its place.
gfx::Rect offside(const gfx::Rect& place, TableViewRowAnimation animation) {
    switch (animation) {
    case TableViewRowAnimation::Left:
        return place.offsetBy(-place.width(), 0);
    case TableViewRowAnimation::Right:
        return place.offsetBy(place.width(), 0);
    case TableViewRowAnimation::Top:
        return place.offsetBy(0, -place.height());
    case TableViewRowAnimation::Bottom:
        return place.offsetBy(0, place.height());
    default:
        return place;
    }
}

bool fades(TableViewRowAnimation animation) {
    return animation == TableViewRowAnimation::Fade || animation == TableViewRowAnimation::Middle;
}

} // namespace

void TableRowMotion::insert(const std::vector<IndexPath>& paths, TableViewRowAnimation animation) {
    for (const IndexPath& p : paths)
        inserted_.push_back({p, animation});
    std::sort(inserted_.begin(), inserted_.end(), [](const Change& a, const Change& b) { return a.path < b.path; });
}

void TableRowMotion::remove(const std::vector<IndexPath>& paths, TableViewRowAnimation animation) {
    for (const IndexPath& p : paths)
        deleted_.push_back({p, animation});
    std::sort(deleted_.begin(), deleted_.end(), [](const Change& a, const Change& b) { return a.path < b.path; });
}

bool TableRowMotion::animates() const {
    auto moving = [](const Change& c) { return c.animation != TableViewRowAnimation::None; };
    return std::any_of(inserted_.begin(), inserted_.end(), moving) ||
           std::any_of(deleted_.begin(), deleted_.end(), moving);
}

void TableRowMotion::clear() {
    inserted_.clear();
    deleted_.clear();
    was_.clear();
    leaving_.clear();
}

const TableRowMotion::Change* TableRowMotion::inserted(IndexPath after) const {
    for (const Change& c : inserted_)
        if (c.path == after) return &c;
    return nullptr;
}

const TableRowMotion::Change* TableRowMotion::deleted(IndexPath was) const {
    for (const Change& c : deleted_)
        if (c.path == was) return &c;
    return nullptr;
}

// For example, with old row 0 deleted and new row 2 inserted, row 3 after the change counts as 2
// without the insertion and as 3 with the deleted row put back, so it was row 3 before.
std::optional<IndexPath> TableRowMotion::before(IndexPath after) const {
    if (inserted(after)) return std::nullopt;
    // Take the insertions out (they count in the new order), then put the
    // deleted rows back (they count in the old one).
    int row = after.row;
    for (const Change& c : inserted_)
        if (c.path.section == after.section && c.path.row < after.row) --row;
    // Needs deleted_ in ascending order, as each entry is compared with the row raised so far.
    // With rows 2 and 3 deleted, row 2 becomes 3 and then 4; in the other order it would stop at
    // 3.
    for (const Change& c : deleted_)
        if (c.path.section == after.section && c.path.row <= row) ++row;
    return IndexPath{after.section, row};
}

void TableRowMotion::capture(const std::vector<Shown>& rows) {
    for (const Shown& s : rows) {
        if (!s.cell) continue;
        if (const Change* gone = deleted(s.path)) {
            // A row deleted without animation gets neither a picture nor an entry in was_, so it
            // simply vanishes with the reload.
            if (gone->animation == TableViewRowAnimation::None) continue;
            if (auto picture = SnapshotView::of(*s.cell)) leaving_.push_back({picture, gone->animation});
        } else {
            was_.push_back({s.path, s.cell->frame()});
        }
    }
}

void TableRowMotion::start(View& table, const std::vector<Shown>& rows) {
    struct Arrival {
        TableViewCell* cell;
        gfx::Rect place;
        double alpha;
    };
    std::vector<Arrival> arrivals;
    // A row that comes on screen from beyond the old one's edge moves as the
    // row above it does.
    int lastSection = -1;
    double lastShift = 0;
    for (const Shown& s : rows) {
        if (!s.cell) continue;
        const gfx::Rect place = s.cell->frame();
        const double alpha = s.cell->alpha();
        if (const Change* in = inserted(s.path)) {
            if (in->animation == TableViewRowAnimation::None) continue;
            // The cell already stands at its final place, so that frame was read first and goes
            // into the arrival as the target.
            s.cell->setFrame(offside(place, in->animation));
            if (fades(in->animation)) s.cell->setAlpha(0);
            arrivals.push_back({s.cell, place, alpha});
            continue;
        }
        const std::optional<IndexPath> old = before(s.path);
        auto it = std::find_if(was_.begin(), was_.end(), [&](const Was& w) { return old && w.path == *old; });
        // The shift carries over only within a section. If a row now at 88 stood at 132, the shift
        // is -44, and a following row at 132 with no old frame starts from 176.
        if (s.path.section != lastSection) lastShift = 0, lastSection = s.path.section;
        const gfx::Rect from = it != was_.end() ? it->frame : place.offsetBy(0, -lastShift);
        lastShift = place.y() - from.y();
        if (from == place) continue;
        s.cell->setFrame(from);
        arrivals.push_back({s.cell, place, alpha});
    }
    std::vector<std::weak_ptr<View>> pictures;
    for (const Leaving& l : leaving_) {
        table.addSubview(l.picture);
        pictures.push_back(l.picture);
    }
    // Taken out before clear(), which would drop the pictures. Clearing comes before the early
    // return so that nothing is left over for the next change.
    std::vector<Leaving> leaving = std::move(leaving_);
    clear();
    if (arrivals.empty() && leaving.empty()) return;
    // The first block uses locals by reference, so it has to run before start returns. The
    // completion owns its list, whose weak pointers do not keep a picture alive.
    Animation::animateWithDuration(
        kDuration, 0, AnimationOptions::CurveEaseInOut,
        [&] {
            for (const Arrival& a : arrivals) {
                a.cell->setFrame(a.place);
                a.cell->setAlpha(a.alpha);
            }
            for (const Leaving& l : leaving) {
                l.picture->setFrame(offside(l.picture->frame(), l.animation));
                if (fades(l.animation)) l.picture->setAlpha(0);
            }
        },
        [pictures = std::move(pictures)](bool) {
            for (const auto& weak : pictures)
                if (auto p = weak.lock()) p->removeFromSuperview();
        });
}

} // namespace ui
