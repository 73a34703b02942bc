#pragma once

#include <memory>
#include <string>

#include "gfx/Geometry.h"

namespace ui {
class Label;
class TextView;
} // namespace ui

// The e-signature agreement as a text, shared by its page and the wizard's
// agreement step: the title (white bold 22 pt, centred, wrapped, as high as
// its text within maxHeight, a longer one cut with "…") and the body (white
// bold 15 pt on black, not editable, rounded border). The pages give the
// title a third of their height at the most (kAgreementTitleShare): the agreement
// below it keeps the rest, however long the title.
inline constexpr double kAgreementTitleShare = 1.0 / 3;
std::shared_ptr<ui::Label> makeAgreementTitle(const gfx::Rect& area, double maxHeight, const std::string& title);
std::shared_ptr<ui::TextView> makeAgreementText(const gfx::Rect& frame, const std::string& content);
