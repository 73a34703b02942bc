// Builds a few sample screens from the toolkit and renders each to PNG:
//   qv_gallery [output folder]   (default: gallery)
//   qv_gallery --window          (the screens in a desktop window, when built
//                                 with the SDL host)

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "foundation/RunLoop.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TestDriver.h"
#include "ui/TextField.h"
#include "ui/Window.h"

#include "ControlsScenes.h"
#include "WebScenes.h"
#ifdef QV_GALLERY_WINDOW
#include "uihost/SdlHost.h"
#endif

namespace {

using namespace ui;

// The first page of the stack: a few labels, a text field and a button.
class HomePage : public ViewController {
public:
    HomePage() { setTitle("行情首页"); }
    // Null until viewDidLoad has run. It is public so that main can tap the field and type into
    // it.
    std::shared_ptr<TextField> field;

    void viewDidLoad() override {
        View* v = view();
        v->setBackgroundColor(gfx::Color::hex(0xf2f2f2));
        auto title = View::create<Label>(gfx::Rect(20, 20, 280, 24));
        title->setText("上证指数 3218.05  +12.36  +0.39%");
        v->addSubview(title);
        field = View::create<TextField>(gfx::Rect(20, 60, 280, 32));
        field->setBorderStyle(TextBorderStyle::RoundedRect);
        field->setPlaceholder("请输入股票代码");
        v->addSubview(field);
        auto button = View::create<Button>(gfx::Rect(20, 110, 280, 40));
        button->setTitle("查看列表", ControlState::Normal);
        v->addSubview(button);
        navigationItem().setRightBarButtonItem(BarButtonItem::create("刷新", BarButtonItemStyle::Bordered));
    }
};

// A plain table of 100 quote rows.
class ListPage : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    ListPage() { setTitle("沪深A股"); }
    // Null until loadView has run; main needs it to scroll the list, which it does after the push
    // and the first picture.
    std::shared_ptr<TableView> table;

    // Makes the table itself the controller's view, with no container around it. The controller is
    // both data source and delegate, so the table points back at its owner.
    void loadView() override {
        table = View::create<TableView>(gfx::Rect(0, 0, 320, 416), TableViewStyle::Plain);
        table->setDataSource(this);
        table->setDelegate(this);
        setView(table);
    }
    // The shared table may outlive the controller, so its pointers back are cleared here. The test
    // covers a controller whose view was never loaded.
    ~ListPage() override {
        if (table) {
            table->setDataSource(nullptr);
            table->setDelegate(nullptr);
        }
    }
    int numberOfRowsInSection(TableView&, int) override { return 100; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tv, IndexPath path) override {
        auto cell = tv.dequeueReusableCellWithIdentifier("quote");
        // Only made when no cell can be reused. The identifier must equal the one asked for above,
        // or no cell would ever be found again.
        if (!cell) cell = std::make_shared<TableViewCell>(TableViewCellStyle::Value1, "quote");
        char code[16], price[32];
        // Rows 0 to 99 give "600000" to "600099", six characters that fit the buffer. The price
        // grows by 0.37 a row: row 1 is 10.37 and row 99 is 46.63.
        std::snprintf(code, sizeof code, "600%03d", path.row);
        std::snprintf(price, sizeof price, "%.2f", 10 + path.row * 0.37);
        cell->textLabel().setText(std::string("股票 ") + code);
        if (Label* detail = cell->detailTextLabel()) detail->setText(price);
        cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
        return cell;
    }
};

// Takes one picture of the driver's window. A failure is printed and returned, never thrown, so
// main can carry on with the next screen.
bool render(TestDriver& driver, const std::filesystem::path& dir, const std::string& name) {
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

} // namespace

int main(int argc, char** argv) {
    const bool showWindow = argc > 1 && std::string(argv[1]) == "--window";
    // With "--window" the first argument is no folder, so the pictures still go to the default
    // one.
    const std::filesystem::path dir = argc > 1 && !showWindow ? argv[1] : "gallery";
    // An existing folder is no error. Should creation fail, the pictures report it when they
    // cannot be written.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Switched on before any screen is built, so that time moves by the advance call in render and
    // not by real waiting.
    foundation::RunLoop::main().setVirtualClock(true);

    auto window = std::make_unique<Window>();
    window->setBackgroundColor(gfx::Color::black());
    auto home = std::make_shared<HomePage>();
    auto nav = std::make_shared<NavigationController>(home);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    // Works on the raw pointer, so the window is declared earlier and outlives it.
    TestDriver driver(window.get());
    bool ok = render(driver, dir, "01-home.png");

    auto list = std::make_shared<ListPage>();
    // An animated push; the advance in render moves the clock on before the picture is taken.
    nav->pushViewController(list, true);
    ok = render(driver, dir, "02-navigation-table.png") && ok;
    driver.scroll(list->table.get(), 0, -300);
    ok = render(driver, dir, "03-table-scrolled.png") && ok;

    auto alert =
        View::create<AlertView>("温馨提示", "委托已提交，合同号 000123。", nullptr,
                                std::optional<std::string>("关闭"), std::vector<std::string>{"查看委托"});
    alert->show();
    ok = render(driver, dir, "04-alert.png") && ok;
    // Closes the alert, which is modal, before the page below it is used again.
    driver.tapModalButton(0);

    nav->popViewControllerAnimated(false);
    // Lays the home page out after the pop, so that the field has its place when the driver taps
    // it.
    window->layoutTree();
    // The tap gives the field the focus, which the typing on the next line depends on.
    driver.tap(home->field.get());
    driver.type("600036");
    auto sheet = View::create<ActionSheet>("选择股东账户", nullptr, std::optional<std::string>("取消"),
                                           std::nullopt, std::vector<std::string>{"确定"});
    // Ends editing before the sheet comes up; the typed code stays in the field.
    home->field->resignFirstResponder();
    sheet->showInView(*window);
    ok = render(driver, dir, "05-action-sheet.png") && ok;
    driver.tapModalButton(0);

    // Tabs: more than the bar holds, with a badge.
    auto tabs = std::make_shared<TabBarController>();
    // Six pages, each in its own navigation stack. The title is set on the inner page and again on
    // the stack, as the stack is what the tab bar controller is given.
    std::vector<std::shared_ptr<ViewController>> pages;
    for (const char* t : {"自选", "排行", "资讯", "交易", "行情", "设置"}) {
        auto page = std::make_shared<ViewController>();
        page->setTitle(t);
        pages.push_back(std::make_shared<NavigationController>(page));
        pages.back()->setTitle(t);
    }
    pages[2]->tabBarItem().setBadgeValue("3");
    tabs->setViewControllers(pages);
    // Replaces the navigation stack as root. The local nav still holds it, so the windowed mode
    // can bring it back later.
    window->setRootViewController(tabs);
    ok = render(driver, dir, "06-tabs.png") && ok;
    tabs->setSelectedIndex(TabBarController::kMoreIndex);
    ok = render(driver, dir, "07-more.png") && ok;
    // These scenes add their views straight to the window, over the tabs, which remain the root.
    ok = renderControlScenes(driver, *window, dir) && ok;
    ok = renderWebScenes(driver, *window, dir) && ok;

#ifdef QV_GALLERY_WINDOW
    if (showWindow) {
        // Back to the navigation stack, live.
        window->setRootViewController(nav);
        // Back to real time before the loop runs live; on the virtual clock time would not pass by
        // itself.
        foundation::RunLoop::main().setVirtualClock(false);
        SdlHost host(*window, "Quorvel gallery");
        std::string error;
        if (!host.open(&error)) {
            std::fprintf(stderr, "cannot open a window: %s\n", error.c_str());
            return 1;
        }
        foundation::RunLoop::main().run();
    }
#else
    (void)showWindow;
#endif
    // Takes the root off while its controllers are still held by locals, then polls once so that
    // work already queued runs before anything is destroyed.
    window->setRootViewController(nullptr);
    foundation::RunLoop::main().poll();
    return ok ? 0 : 1;
}
