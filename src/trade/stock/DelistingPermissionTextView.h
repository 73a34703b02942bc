/*
 * Declares the agreement page for plain text. It does not override okClick, so the base's version
 * applies and a tap accepts at once, with no loading to wait for.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "trade/stock/DelistingPermissionBaseView.h"

namespace ui {
// Names are enough here, as the members are shared pointers and references.
class Label;
class TextView;
} // namespace ui

// An agreement text: its title above a read-only text, "我接受" accepts.
class DelistingPermissionTextView : public DelistingPermissionBaseView {
public:
    explicit DelistingPermissionTextView(const gfx::Rect& frame);
    void setTitle(const std::optional<std::string>& title, const std::optional<std::string>& content);

    ui::Label& titleLabel() const { return *titleLabel_; }
    ui::TextView& contentTextView() const { return *contentTextView_; }

private:
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::TextView> contentTextView_;
};
