#include "market/detail/kpDetailPages.h"

#include "gfx/Image.h"
#include "shell/DrawingFunctions.h"
#include "shell/MyColor.h"
#include "shell/kpNotOpenPage.h"
#include "ui/Button.h"
#include "ui/Label.h"

kpDetailPages& kpDetailPages::shared() {
    static kpDetailPages pages;
    return pages;
}

kpDetailPlaceholderPage::kpDetailPlaceholderPage(std::string name, std::function<void()> back)
    : name_(std::move(name)), back_(std::move(back)) {}

void kpDetailPlaceholderPage::loadView() {
    kpBaseController::loadView();
    ui::View* root = view();
    root->setBackgroundColor(MyColor::rgbBackGround());
    auto title = ui::View::create<ui::Label>();
    title->setText(name_);
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setTextColor(MyColor::rgbName());
    if (auto font = FontForType(2)) title->setFont(*font);
    title->setBackgroundColor(gfx::Color::clear());
    root->addSubview(title);
    titleLabel_ = title;
    note_ = MakeNotOpenNote(0, 0);
    root->addSubview(note_);
    // The button exists only when a callback was given, and backButton_ staying null is what tells
    // the layout that there is none.
    if (back_) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        if (auto image = gfx::Image::named("backbutton.png"))
            button->setBackgroundImage(image->stretchable(8, 0), ui::ControlState::Normal);
        button->setTitle(std::string("返回"), ui::ControlState::Normal);
        if (auto font = FontForType(1)) button->titleLabel().setFont(*font);
        // The handler captures this page and reads back_ when tapped, so the page must still be
        // alive then.
        button->addTarget(static_cast<const void*>(this), [this](ui::Control*) { back_(); },
                          ui::ControlEvents::TouchUpInside);
        root->addSubview(button);
        backButton_ = button;
    }
}

void kpDetailPlaceholderPage::layoutSubviewsForView(DelegatingView& root) {
    const double w = root.bounds().width();
    // A 44-point strip is kept for the button: the name then sits at 84 and the note at 124,
    // otherwise at 40 and 80.
    const double top = backButton_ ? 44 : 0;
    if (backButton_) backButton_->setFrame({10, 7, 57, 30});
    titleLabel_->setFrame({0, top + 40, w, 30});
    note_->setFrame({0, top + 80, w, 30});
}
