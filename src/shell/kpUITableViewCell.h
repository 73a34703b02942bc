#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/Label.h"
#include "ui/TableViewCell.h"

// The two-label row of the settings pages. Style 1: title left, blue bold
// value right; style 3: title above a grey note. Its labels replace the
// platform cell's own.
class kpUITableViewCell : public ui::TableViewCell {
public:
    static constexpr std::int32_t kStyleValue = 1;
    static constexpr std::int32_t kStyleNote = 3;

    kpUITableViewCell(std::int32_t style, std::string reuseIdentifier);
    static std::shared_ptr<kpUITableViewCell> initWithKTStyle(std::int32_t style,
                                                              std::string reuseIdentifier) {
        return std::make_shared<kpUITableViewCell>(style, std::move(reuseIdentifier));
    }

    ui::Label& textLabel() const { return *textLabel_; }
    ui::Label& detailTextLabel() const { return *detailTextLabel_; }
    void setTextLabel(std::shared_ptr<ui::Label> label);
    void setDetailTextLabel(std::shared_ptr<ui::Label> label);
    std::int32_t m_nTableCellViewStyle() const { return style_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> textLabel_;
    std::shared_ptr<ui::Label> detailTextLabel_;
    std::int32_t style_;
};
