#pragma once

#include <memory>
#include <string>

#include "shell/kpBaseController.h"
#include "ui/WebView.h"

// A plain web page screen that shows the firm's public web site each time
// it becomes visible (the version information page opens it).
class kpWebViewContoller : public kpBaseController {
public:
    // The setting that holds the firm's public web site, and its default.
    static constexpr const char* kPublicWebSiteSetting = "QuorvelPublicWebSite";
    static constexpr const char* kDefaultPublicWebSite = "http://www.quorvel-securities.example/";

    kpWebViewContoller();
    ~kpWebViewContoller() override;

    ui::WebView* webView() const { return webView_.get(); }
    // The address the screen loads.
    static std::string publicWebSite();

    void loadView() override;
    void viewDidAppear(bool animated) override;
    // The web view takes the bounds of the screen's view.
    void layoutSubviewsForView(DelegatingView& view) override;

private:
    std::shared_ptr<ui::WebView> webView_;
};
