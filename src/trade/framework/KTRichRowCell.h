#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Color.h"
#include "ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

class KTRichTableView;

// One row of the query grid's tables. Its labels are made once, the first
// time the cell shows a row, and refilled when the table reuses the cell:
// one per field (bold 16 pt, right-aligned unless told otherwise), with a
// second grey line under a value that holds "\n", and, with check marks, a
// 20-point mark at the left that shows the row's flag.
class KTRichRowCell : public ui::TableViewCell {
public:
    static constexpr int kFieldTagBase = 100;
    static constexpr int kCheckMarkTag = 202;
    static constexpr double kRowHeight = 44;
    static constexpr double kCheckMarkWidth = 30;

    // head: a cell of the locked column (its own pressed picture); selected:
    // the cell carries a check mark.
    KTRichRowCell(const std::string& reuseIdentifier, const std::vector<std::string>& data, KTRichTableView* delegate,
                  bool head, bool selected);
    ~KTRichRowCell() override;

    // The fields side by side at the widths, all in one colour or each in
    // its own (a missing colour is white).
    void setCellData(const std::vector<std::string>& data, const std::vector<double>& widths, gfx::Color color);
    void setCellData(const std::vector<std::string>& data, const std::vector<double>& widths,
                     const std::vector<gfx::Color>& colors);
    // Two values stacked in one column (name over code): the first in light
    // blue, the second white.
    void setCellMergeData(const std::vector<std::string>& data, const std::vector<double>& widths, gfx::Color color);
    // Alignment bytes (0 left, 1 centre, 2 right) of the first count fields.
    void setAlignments(const std::uint8_t* alignments, int count);
    // The check mark's picture: "Selected.png" for 1, "DisSelected.png" for 0.
    void setCellSelected(int flag);
    bool showsCheckMark() const { return showSelected_; }
    // Turns the check mark on or off (a reused cell follows the grid).
    void setShowSelected(bool show);
    int checkFlag() const { return checkFlag_; }

    void setHighlighted(bool highlighted, bool animated) override;

    // What the cell shows, for tests and the page: the field's first line
    // (and second line, when it has one) and its colour.
    int fieldCount() const { return used_; }
    std::string fieldText(int index) const;
    std::string fieldSecondLine(int index) const;
    gfx::Color fieldColor(int index) const;
    ui::Label* fieldLabel(int index) const;

    void detachFromGrid() { tableDelegate_ = nullptr; }

private:
    struct Field {
        std::shared_ptr<ui::Label> first;
        std::shared_ptr<ui::Label> second;
    };
    Field& field(int index);
    void setFieldWithTag(int index, const std::string& text, const gfx::Rect& rect, gfx::Color color);
    void hideFieldsFrom(int index);

    KTRichTableView* tableDelegate_ = nullptr;
    gfx::Color color_;
    bool showSelected_ = false;
    int checkFlag_ = 0;
    int used_ = 0;
    std::vector<Field> fields_;
    std::vector<std::uint8_t> alignments_;
    std::shared_ptr<ui::ImageView> checkMark_;
};
