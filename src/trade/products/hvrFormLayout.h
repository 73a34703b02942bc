#pragma once

#include <memory>
#include <vector>

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

// What every 澄盈宝 form shares: its look and its layout of rows.
namespace hvrForm {

// A caption (bold 15, white, right-aligned) or a value label (bold 15,
// white, shrinking to fit).
std::shared_ptr<ui::Label> caption(const std::string& text);
std::shared_ptr<ui::Label> valueLabel();
// The quantity field accepts an edit when it deletes, ends with a line feed,
// or ends with a digit.
bool acceptsQuantityEdit(const std::string& inserted);

// Rows of height H / (n + 1), a caption column as wide as the widest
// caption, widgets to 10 points from the right edge; the two buttons on the
// last row.
void layout(const gfx::Size& size, const std::vector<std::shared_ptr<ui::Label>>& labels,
            const std::vector<std::shared_ptr<ui::View>>& fields, ui::Button& ok, ui::Button& cancel);

} // namespace hvrForm
