#include "locator/QuorvelNearbyHelpView.h"

#include "foundation/UserDefaults.h"
#include "ui/Label.h"

QuorvelNearbyHelpView::QuorvelNearbyHelpView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::black().withAlpha(0.6));
    setOpaque(false);
    auto text = ui::View::create<ui::Label>(gfx::Rect{20, frame.height() / 2 - 30, frame.width() - 40, 60});
    text->setText("在地图上查看身边的营业部，点击营业部可查看详情和拨打电话。");
    text->setNumberOfLines(0);
    text->setTextAlignment(ui::TextAlignment::Center);
    text->setTextColor(gfx::Color::whiteColor());
    text->setBackgroundColor(gfx::Color::clear());
    addSubview(text);
}

void QuorvelNearbyHelpView::showNearbyHelpInView(ui::View* view) {
    if (!view) return;
    auto& store = foundation::UserDefaults::standard();
    if (store.stringForKey(kShownKey) == std::optional<std::string>("1")) return;
    view->addSubview(ui::View::create<QuorvelNearbyHelpView>(view->bounds()));
    store.setString(kShownKey, "1");
}

void QuorvelNearbyHelpView::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
    removeFromSuperview();
}
