#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "gfx/Geometry.h"
#include "ui/IndexPath.h"

namespace ui {

class TableViewCell;
class View;
enum class TableViewRowAnimation;

// The drawn side of a table's row insertions and deletions: rows that stay
// glide from their old places to their new ones, inserted rows fade or slide
// in, and pictures of deleted rows fade or slide away, over kDuration.
// Deletions name rows as they were, insertions rows as they are after the
// change. Made before the table takes its new rows (capture), run after
// (start); only what was on screen moves.
class TableRowMotion {
public:
    static constexpr double kDuration = 0.3;

    void insert(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
    void remove(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
    // Whether any change asked for an animation (None moves nothing).
    bool animates() const;
    void clear();

    struct Shown {
        IndexPath path;
        TableViewCell* cell = nullptr;
    };
    // The rows on screen before the change, and where their cells stand.
    void capture(const std::vector<Shown>& rows);
    // The rows on screen after the change: cells that were on screen leave
    // their old places, new ones arrive. table holds the deleted rows'
    // pictures until they are gone.
    void start(View& table, const std::vector<Shown>& rows);

private:
    struct Change {
        IndexPath path;
        TableViewRowAnimation animation;
    };
    // Where a row after the change was before it; none for an inserted row.
    std::optional<IndexPath> before(IndexPath after) const;
    const Change* inserted(IndexPath after) const;
    const Change* deleted(IndexPath was) const;

    std::vector<Change> inserted_, deleted_;
    struct Was {
        IndexPath path;
        gfx::Rect frame;
    };
    std::vector<Was> was_;
    struct Leaving {
        std::shared_ptr<View> picture;
        TableViewRowAnimation animation;
    };
    std::vector<Leaving> leaving_;
};

} // namespace ui
