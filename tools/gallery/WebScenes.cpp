/*
 * Loads two HTML documents from the resource folder and photographs them in one shared window, in
 * three steps. The order matters, because each picture captures what the window holds at that
 * moment: the page at its top, the same page scrolled, then the popup over it. A failed write is
 * remembered but does not stop the later pictures, while an unreadable document ends the run
 * before the window is touched.
 */
#include "WebScenes.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/RunLoop.h"
#include "gfx/Image.h"
#include "ui/HtmlPopupWindow.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ScrollView.h"
#include "ui/TestDriver.h"
#include "ui/ViewController.h"
#include "ui/WebView.h"
#include "ui/Window.h"

using namespace ui;

namespace {

// The demo documents ship with the resources; the gallery shows them as
// given HTML (it fetches nothing).
std::string document(const std::string& name) {
    // A file that cannot be opened gives an empty string, which renderWebScenes takes as
    // unreadable.
    std::ifstream in(gfx::Image::resourceDirectory() + "/firmsim/web/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool write(TestDriver& driver, const std::filesystem::path& dir, const std::string& name) {
    // Gives work queued by the last change of scene a turn before the picture is taken.
    foundation::RunLoop::main().advance(1);
    std::string error;
    const std::string path = (dir / name).string();
    if (!driver.renderPng(path, &error)) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

class WebPage : public ViewController {
public:
    WebPage(std::string title, std::string html) : html_(std::move(html)) { setTitle(std::move(title)); }
    std::shared_ptr<WebView> web;

    void loadView() override {
        web = View::create<WebView>(gfx::Rect{0, 0, 320, 416});
        web->setScalesPageToFit(true);
        setView(web);
    }
    // Uses the web view made in loadView, so that must have run first.
    void viewDidLoad() override { web->loadHTMLString(html_, "http://127.0.0.1:8002/web/agreement.html"); }

private:
    std::string html_;
};

} // namespace

bool renderWebScenes(TestDriver& driver, Window& window, const std::filesystem::path& dir) {
    const std::string agreement = document("agreement.html");
    const std::string calculator = document("calculator.html");
    if (agreement.empty() || calculator.empty()) {
        std::fprintf(stderr, "cannot read the demo documents under %s\n",
                     gfx::Image::resourceDirectory().c_str());
        return false;
    }
    auto page = std::make_shared<WebPage>("电子签名约定书", agreement);
    auto nav = std::make_shared<NavigationController>(page);
    window.setRootViewController(nav);
    bool ok = write(driver, dir, "13-web-agreement.png");
    // The web member is null until loadView has run, so scrolling has to wait until the page is in
    // the window.
    page->web->scrollView().setContentOffset({0, 2600});
    // The write stands left of && so that it still runs after an earlier failure.
    ok = write(driver, dir, "14-web-agreement-further.png") && ok;

    HtmlPopupWindow::showWithHTML(calculator, *page->view());
    ok = write(driver, dir, "15-web-popup.png") && ok;
    window.setRootViewController(nullptr);
    return ok;
}
