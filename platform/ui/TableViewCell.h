#pragma once

#include <memory>
#include <string>

#include "ui/View.h"

namespace ui {

class Button;
class ImageView;
class Label;
class TableView;
class TableViewCellEditControl;
class TableViewCellReorderControl;

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellSelectionStyle { None, Blue, Gray };
enum class TableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark };
enum class TableViewCellEditingStyle { None, Delete, Insert };
enum class TableViewCellSeparatorStyle { None, SingleLine, SingleLineEtched };
// Where a cell of a grouped table sits in its section (None in a plain table).
enum class TableViewCellGroupPosition { None, Top, Middle, Bottom, Single };

// One row of a table. The table owns the cells it shows and keeps the ones
// that scrolled away for reuse under their reuse identifier.
//
// The text label, detail label and image view are made on first use and sit
// in the content view; layoutSubviews places them by the cell's style
// (Default: image, text; Value1: text left, detail right in blue; Value2:
// blue text left, detail; Subtitle: text above a smaller grey detail).
class TableViewCell : public View {
public:
    TableViewCell(TableViewCellStyle style, std::string reuseIdentifier);
    // A Default-style cell with a frame (older initialiser).
    TableViewCell(const gfx::Rect& frame, std::string reuseIdentifier);
    ~TableViewCell() override;

    TableViewCellStyle style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }

    View& contentView() const { return *contentView_; }
    Label& textLabel();
    // Null for a Default-style cell (which has none).
    Label* detailTextLabel();
    ImageView& imageView();
    bool hasTextLabel() const { return textLabel_ != nullptr; }
    bool hasImageView() const { return imageView_ != nullptr; }

    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType type);
    View* accessoryView() const { return accessoryView_.get(); }
    void setAccessoryView(std::shared_ptr<View> view);
    TableViewCellAccessoryType editingAccessoryType() const { return editingAccessoryType_; }
    void setEditingAccessoryType(TableViewCellAccessoryType type) { editingAccessoryType_ = type; }

    View* backgroundView() const { return backgroundView_.get(); }
    void setBackgroundView(std::shared_ptr<View> view);
    View* selectedBackgroundView() const { return selectedBackgroundView_.get(); }
    void setSelectedBackgroundView(std::shared_ptr<View> view);

    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle s) { selectionStyle_ = s; }

    bool isSelected() const { return selected_; }
    bool isHighlighted() const { return highlighted_; }
    // The table calls these when a row is touched, selected or deselected.
    // Overrides call the base.
    virtual void setSelected(bool selected, bool animated);
    virtual void setHighlighted(bool highlighted, bool animated);
    void setSelected(bool selected) { setSelected(selected, false); }
    void setHighlighted(bool highlighted) { setHighlighted(highlighted, false); }

    bool isEditing() const { return editing_; }
    virtual void setEditing(bool editing, bool animated);

    // ---- Editing controls, set by the table while it edits: the round
    // delete (or insert) mark at the left, the reorder grip at the right
    // for a row that can move, and the red confirmation button that a tap
    // on the delete mark brings up. The content view makes room for them.
    void setEditingControls(TableViewCellEditingStyle style, bool reorder);
    TableViewCellEditingStyle editingStyle() const { return editingStyle_; }
    bool showsReorderControl() const { return showsReorder_; }
    bool isShowingDeleteConfirmation() const { return confirming_; }
    void setShowingDeleteConfirmation(bool showing, const std::string& title);
    TableViewCellEditControl* editControl() const { return editControl_.get(); }
    TableViewCellReorderControl* reorderControl() const { return reorderControl_.get(); }
    Button* deleteConfirmationButton() const { return deleteButton_.get(); }
    int indentationLevel() const { return indentationLevel_; }
    void setIndentationLevel(int level) { indentationLevel_ = level; }
    double indentationWidth() const { return indentationWidth_; }
    void setIndentationWidth(double w) { indentationWidth_ = w; }

    // Called by the table before it hands the cell out again.
    virtual void prepareForReuse();

    void layoutSubviews() override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

    // Set by the table that shows the cell.
    void setSeparator(TableViewCellSeparatorStyle style, gfx::Color color) {
        separatorStyle_ = style;
        separatorColor_ = color;
    }
    TableView* tableView() const;
    // Set by a grouped table: the cell then paints its background (its
    // background colour) as part of the section's rounded box.
    void setGroupPosition(TableViewCellGroupPosition position);
    TableViewCellGroupPosition groupPosition() const { return groupPosition_; }

    // Whether the cell paints a highlight now (selected or highlighted, with
    // a selection style).
    bool showsSelection() const {
        return (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
    }

private:
    TableViewCellStyle style_ = TableViewCellStyle::Default;
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
    TableViewCellAccessoryType editingAccessoryType_ = TableViewCellAccessoryType::None;
    std::shared_ptr<View> accessoryView_;
    std::shared_ptr<View> accessoryMark_;
    std::shared_ptr<View> backgroundView_;
    std::shared_ptr<View> selectedBackgroundView_;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Blue;
    bool selected_ = false;
    bool highlighted_ = false;
    bool editing_ = false;
    TableViewCellEditingStyle editingStyle_ = TableViewCellEditingStyle::None;
    bool showsReorder_ = false;
    bool confirming_ = false;
    std::shared_ptr<TableViewCellEditControl> editControl_;
    std::shared_ptr<TableViewCellReorderControl> reorderControl_;
    std::shared_ptr<Button> deleteButton_;
    int indentationLevel_ = 0;
    double indentationWidth_ = 10;
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::None;
    gfx::Color separatorColor_ = gfx::Color::white(0.88);
    TableViewCellGroupPosition groupPosition_ = TableViewCellGroupPosition::None;
    std::optional<gfx::Color> groupFill_;

    void init();
    void updateSelectionLook();
    void placeEditingControls(const gfx::Rect& bounds, double& left, double& right);
};

} // namespace ui
