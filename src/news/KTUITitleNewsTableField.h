#pragma once

#include "gfx/Geometry.h"
#include "ui/TableField.h"

#include <string>

// A headline's row: the headline, its summary (the field's text), its time
// and the new marker.
class KTUITitleNewsTableField : public ui::TableField {
public:
    KTUITitleNewsTableField(std::string summary, bool isNew) : ui::TableField(std::move(summary)), bNew_(isNew) {}

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    const std::string& time() const { return time_; }
    void setTime(std::string time) { time_ = std::move(time); }
    bool bNew() const { return bNew_; }
    void setBNew(bool on) { bNew_ = on; }
    // The summary's size as the cell class measured it for the row height;
    // the cell lays the summary out in it.
    gfx::Size textSize() const { return textSize_; }
    void setTextSize(gfx::Size size) const { textSize_ = size; }

private:
    std::string title_;
    std::string time_;
    bool bNew_ = false;
    mutable gfx::Size textSize_;
};
