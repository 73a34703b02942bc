/*
 * Lays out a help page in code: a logo and title on top, a read-only text below them and a back
 * button at the bottom. The text comes from the user defaults when the view loads, so a later
 * change to that setting does not show on a page already loaded.
 */
#include "shell/kpRegHelpViewController.h"

#include "foundation/UserDefaults.h"
#include "gfx/Image.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TextView.h"
#include "ui/WebView.h"

kpRegHelpViewController::kpRegHelpViewController() {
    setTitle("软件注册与激活");
}

void kpRegHelpViewController::viewDidLoad() {
    kpBaseController::viewDidLoad();
    ui::View& root = *view();
    root.setAutoresizesSubviews(true);
    root.setBackgroundColor(gfx::Color::black());
    const double W = root.bounds().width();
    const double H = root.bounds().height();

    auto logoImage = gfx::Image::named("logo.png");
    // The logo is drawn at half its image size, so 200 by 80 takes up 100 by 40. Its size also
    // places the title and the text, which is why a missing image still gets 60 by 30.
    const gfx::Size logoSize =
        logoImage ? gfx::Size{logoImage->size().width / 2, logoImage->size().height / 2} : gfx::Size{60, 30};
    auto logo = ui::View::create<ui::ImageView>(gfx::Rect{0, 0, logoSize.width, logoSize.height});
    logo->setImage(logoImage);
    logo->setTag(kLogoTag);
    root.addSubview(logo);

    auto title = ui::View::create<ui::Label>(gfx::Rect{logoSize.width, 0, 100, logoSize.height});
    title->setText("软件注册与激活");
    title->setFont(gfx::Font::boldSystem(14));
    title->setTextColor(gfx::Color::whiteColor());
    title->setBackgroundColor(std::nullopt);
    title->setTag(kTitleTag);
    root.addSubview(title);

    // A clear web view that loads nothing: the text lies on it.
    auto holder = ui::View::create<ui::WebView>(gfx::Rect{0, logoSize.height, W, 294});
    holder->setBackgroundColor(std::nullopt);
    holder->setOpaque(false);
    holder->layer().setCornerRadius(2);
    holder->setTag(kWebTag);
    auto text = ui::View::create<ui::TextView>(gfx::Rect{5, 0, 320, 294});
    text->layer().setCornerRadius(2);
    text->setEditable(false);
    text->setTag(kTextTag);
    // A setting that was never stored gives an empty text area.
    text->setText(foundation::UserDefaults::standard().stringForKey(kHelpTextSetting).value_or(""));
    holder->addSubview(text);
    root.addSubview(holder);

    auto back = ui::Button::buttonWithType(ui::ButtonType::RoundedRect);
    back->setFrame({10, H - 30, W - 20, 30});
    back->setTitle(std::string("返回"), ui::ControlState::Normal);
    back->setTitleColor(gfx::Color::black(), ui::ControlState::Normal);
    back->titleLabel().setFont(gfx::Font::boldSystem(13));
    back->setTag(kBackTag);
    // The flexible top margin keeps the button at the bottom edge when the view's height changes.
    back->setAutoresizingMask(ui::AutoresizingMask::FlexibleTopMargin | ui::AutoresizingMask::FlexibleWidth);
    back->addTarget(this, &kpRegHelpViewController::actionBack, ui::ControlEvents::TouchUpInside);
    root.addSubview(back);
}

void kpRegHelpViewController::actionBack() {
    // Without a navigation controller the tap does nothing.
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}
