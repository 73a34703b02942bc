#include "trade/framework/SMTradeSubView.h"

#include "gfx/Image.h"
#include "trade/framework/TradePageRegistry.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

SMTradeSubView::SMTradeSubView(const gfx::Rect& frame) : SMTradeBaseView(frame) {}

SMTradeSubView::SMTradeSubView(const gfx::Rect& frame, std::vector<std::string> titles,
                               std::vector<SubViewMethod> pages)
    : SMTradeBaseView(frame), m_subMenuTitles(std::move(titles)), m_subPages(std::move(pages)) {
    build();
}

SMTradeSubView::~SMTradeSubView() {
    if (m_menuList) m_menuList->setM_delegate(nullptr);
    for (const auto& button : {m_subMenuTitleLabel, left_, right_, switch_})
        if (button) button->removeTarget(this);
}

void SMTradeSubView::build() {
    const double w = frame().width(), h = frame().height();
    const double w3 = double(int(w) / 3);

    m_menuList = std::make_shared<MenuListView>(gfx::Rect{0, 0, w, h}, m_subMenuTitles,
                                                gfx::Color::rgb255(46, 46, 46), gfx::Color::whiteColor(),
                                                ui::TextAlignment::Center);
    m_menuList->setM_delegate(this);

    m_funView = ui::View::create(gfx::Rect{0, 0, w, h});
    m_funView->setBackgroundColor(gfx::Color::black());

    titleBar_ = std::make_shared<ui::ImageView>(gfx::Image::named("title_bg.png"));
    titleBar_->setFrame({0, 2, w, 28});
    m_funView->addSubview(titleBar_);

    m_subMenuTitleLabel = ui::Button::buttonWithType(ui::ButtonType::Custom);
    m_subMenuTitleLabel->setFrame({w3 - 1, 0, w3 + 5, kTitleBarHeight});
    m_subMenuTitleLabel->titleLabel().setFont(gfx::Font::boldSystem(17));
    m_subMenuTitleLabel->titleLabel().setTextAlignment(ui::TextAlignment::Center);
    m_subMenuTitleLabel->titleLabel().setAdjustsFontSizeToFitWidth(true);
    m_subMenuTitleLabel->titleLabel().setMinimumFontSize(10);
    setTitleText(m_subMenuTitles.empty() ? std::string() : m_subMenuTitles.front());
    m_subMenuTitleLabel->addTarget(this, &SMTradeSubView::showSubMenu, ui::ControlEvents::TouchUpInside);
    m_funView->addSubview(m_subMenuTitleLabel);

    auto arrow = [&](const char* image, double x, int tag) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setImage(gfx::Image::named(image), ui::ControlState::Normal);
        button->setFrame({x, 0, 30, 30});
        button->setTag(tag);
        button->setShowsTouchWhenHighlighted(true);
        button->addTarget(this, &SMTradeSubView::directBtnClicked, ui::ControlEvents::TouchUpInside);
        m_funView->addSubview(button);
        return button;
    };
    left_ = arrow("leftarrow.png", w3 - 30, 0);
    right_ = arrow("rightarrow.png", double(int(2 * w) / 3), 1);

    switch_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    switch_->setFrame({3, 3, 60, 26});
    switch_->setBackgroundImage(gfx::Image::named("btn_left.png"), ui::ControlState::Normal);
    setButtonTitle(*switch_, "切换", gfx::Color::whiteColor(), gfx::Font::boldSystem(14));
    switch_->addTarget(this, &SMTradeSubView::gotoMenuList, ui::ControlEvents::TouchUpInside);
    m_funView->addSubview(switch_);

    addSubview(m_funView);
    addSubview(m_menuList);
}

void SMTradeSubView::setTitleText(const std::string& title) {
    setButtonTitle(*m_subMenuTitleLabel, title, gfx::Color::whiteColor());
}

void SMTradeSubView::menuSelected(int index) {
    dismissSheetView();
    if (index < 0 || index >= int(m_subMenuTitles.size()) || std::size_t(index) >= m_subPages.size()) return;
    const SubViewMethod& recipe = m_subPages[std::size_t(index)];
    // A class registered without the recipe's initialiser builds nothing:
    // the choice is refused and the page in view stays.
    if (TradePageRegistry::isRegistered(recipe.className()) &&
        !TradePageRegistry::isRegistered(recipe.className(), recipe.initialiser()))
        return;
    m_nSubMenuIndex = index;
    if (m_curView) {
        m_curView->removeFromSuperview();
        m_curView.reset();
    }
    setTitleText(m_subMenuTitles[std::size_t(index)]);
    const gfx::Rect b = bounds();
    auto page = TradePageRegistry::make(recipe, {0, kTitleBarHeight, b.width(), b.height() - kTitleBarHeight});
    if (page) {
        m_curView = page;
        page->setM_superViewDelegate(this);
        m_funView->addSubview(page);
        page->prepareSomething();
    }
    bringSubviewToFront(m_funView.get());
}

void SMTradeSubView::showSubMenu() {
    const gfx::Rect b = bounds();
    auto list = std::make_shared<MenuListView>(gfx::Rect{0, 0, b.width() * 7 / 8, b.height() * 3 / 4},
                                               m_subMenuTitles, kSubMenuTitle);
    list->setM_delegate(this);
    list->selectMenuIndex(m_nSubMenuIndex);
    showSheetView(list);
    if (auto* sheet = alertSheet()) sheet->setTag(kSubMenuSheetTag);
}

void SMTradeSubView::gotoMenuList() {
    bringSubviewToFront(m_menuList.get());
}

bool SMTradeSubView::isShowingMenuList() const {
    return m_menuList && !subviews().empty() && subviews().back() == m_menuList;
}

void SMTradeSubView::directBtnClicked(ui::Button* sender) {
    const int count = int(m_subMenuTitles.size());
    if (count == 0) return;
    int index = m_nSubMenuIndex;
    if (sender && sender->tag() == 0)
        index = index <= 0 ? count - 1 : index - 1;
    else if (sender && sender->tag() == 1)
        index = index >= count - 1 ? 0 : index + 1;
    menuSelected(index);
}

void SMTradeSubView::alertView(ui::AlertView& alert, int buttonIndex) {
    if (alert.tag() == kSubMenuSheetTag) menuSelected(buttonIndex);
}
