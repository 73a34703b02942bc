#pragma once

#include <memory>
#include <string>

#include "trade/framework/SMTradeBaseView.h"

namespace ui {
class Button;
}
class DelistingPermissionBaseView;

// Told whether the customer accepted an agreement page.
class DelistingPermissionDelegate {
public:
    virtual ~DelistingPermissionDelegate() = default;
    virtual void delistingPermission(DelistingPermissionBaseView& page, bool complete) {}
};

// One agreement page of a permission's grant, shown over the permission
// list: its content, an accept button and "取消" along the bottom. "取消"
// declines; what accepts is the page's own (okClick).
class DelistingPermissionBaseView : public SMTradeBaseView {
public:
    DelistingPermissionBaseView(const gfx::Rect& frame, const std::string& okTitle);
    ~DelistingPermissionBaseView() override;

    DelistingPermissionDelegate* delistingDelegate() const { return delistingDelegate_; }
    void setDelistingDelegate(DelistingPermissionDelegate* delegate) { delistingDelegate_ = delegate; }
    // Tells the delegate the outcome.
    void complete(bool accepted);

    virtual void okClick() { complete(true); }
    void cancelClick() { complete(false); }

    ui::Button& okButton() const { return *okButton_; }
    ui::Button& cancelButton() const { return *cancelButton_; }

private:
    DelistingPermissionDelegate* delistingDelegate_ = nullptr;
    std::shared_ptr<ui::Button> okButton_;
    std::shared_ptr<ui::Button> cancelButton_;
};
