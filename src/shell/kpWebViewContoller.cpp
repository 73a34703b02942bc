/*
 * Shows one web page in a view that fills the screen. loadView creates the web view, viewDidAppear
 * loads the address at each appearance, and layoutSubviewsForView keeps the frame in step. The
 * address is read from the settings anew each time, so a changed setting takes effect at the next
 * appearance.
 */
#include "shell/kpWebViewContoller.h"

#include "foundation/UserDefaults.h"

kpWebViewContoller::kpWebViewContoller() = default;

kpWebViewContoller::~kpWebViewContoller() {
    // The web view is held by a shared pointer and could outlive this object, so its delegate is
    // cleared first.
    if (webView_) webView_->setDelegate(nullptr);
}

std::string kpWebViewContoller::publicWebSite() {
    auto stored = foundation::UserDefaults::standard().stringForKey(kPublicWebSiteSetting);
    return stored && !stored->empty() ? *stored : kDefaultPublicWebSite;
}

void kpWebViewContoller::loadView() {
    kpBaseController::loadView();
    ui::View* root = view();
    webView_ = ui::View::create<ui::WebView>(gfx::Rect{});
    webView_->setScalesPageToFit(true);
    webView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    root->addSubview(webView_);
    webView_->setFrame(root->bounds());
}

void kpWebViewContoller::viewDidAppear(bool animated) {
    kpBaseController::viewDidAppear(animated);
    if (webView_) webView_->loadRequest(publicWebSite());
}

void kpWebViewContoller::layoutSubviewsForView(DelegatingView& view) {
    kpBaseController::layoutSubviewsForView(view);
    if (webView_) webView_->setFrame(view.bounds());
}
