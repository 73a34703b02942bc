/*
 * Builds a see-through, read-only text view over the page's background and keeps it at the root
 * view's size; textView() is null until loadView has run.
 */
#include "market/kpMemoController.h"

#include "shell/DrawingFunctions.h"
#include "shell/MyColor.h"

kpMemoController::kpMemoController() = default;

void kpMemoController::loadView() {
    kpBaseController::loadView();
    ui::View* root = view();
    textView_ = ui::View::create<ui::TextView>(gfx::Rect{});
    textView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth |
                                   ui::AutoresizingMask::FlexibleHeight);
    textView_->setAutoresizesSubviews(true);
    textView_->setBackgroundColor(gfx::Color::clear());
    textView_->setOpaque(false);
    textView_->setTextColor(MyColor::rgbText());
    // If there is no font for this type, the text view keeps the one it has.
    if (auto font = FontForType(1)) textView_->setFont(*font);
    textView_->setEditable(false);
    textView_->setText("正在下载信息...");
    root->addSubview(textView_);
    textView_->setFrame(root->bounds());
}

void kpMemoController::layoutSubviewsForView(DelegatingView& view) {
    kpBaseController::layoutSubviewsForView(view);
    // The test covers a layout pass that comes before loadView has made the text view.
    if (textView_) textView_->setFrame(view.bounds());
}
