// Renders the shell's and the market screens' small widgets to PNG, one
// sample screen each, for looking at them:
//   qv_widgets_gallery [output folder]   (default: widgets-gallery)

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/RunLoop.h"
#include "market/RukRefreshTableHeaderView.h"
#include "market/kpCheckboxButton.h"
#include "market/kpMemoController.h"
#include "market/kpSimpleGridController.h"
#include "shell/GlobalConfig.h"
#include "shell/MyColor.h"
#include "shell/UIPopupWindow.h"
#include "shell/kpGradientView.h"
#include "shell/kpMCSegmentControl.h"
#include "shell/kpMenuBar.h"
#include "shell/kpPageTabView.h"
#include "shell/kpTabStrip.h"
#include "shell/kpUITableViewCell.h"
#include "shell/kpViewTabItem.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TestDriver.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

// Builds tab items with pictures from pairs of image name prefix and title, in the order given.
// They are returned as pointers to the base type, so the menu, the menu bar and the tab strip can
// share one list type.
std::vector<std::shared_ptr<kpbaseTabItem>>
items(const std::vector<std::pair<std::string, std::string>>& list) {
    std::vector<std::shared_ptr<kpbaseTabItem>> out;
    for (const auto& [prefix, title] : list) {
        auto item = kpViewTabItem::initWithImageNamePrefix(prefix);
        item->title = title;
        out.push_back(item);
    }
    return out;
}

// The text-only counterpart of items: plain base items with just a title, as used for the tab
// strip.
std::vector<std::shared_ptr<kpbaseTabItem>> titles(const std::vector<std::string>& list) {
    std::vector<std::shared_ptr<kpbaseTabItem>> out;
    for (const auto& t : list) {
        auto item = std::make_shared<kpbaseTabItem>();
        item->title = t;
        out.push_back(item);
    }
    return out;
}

std::shared_ptr<ui::Label> label(const gfx::Rect& frame, const std::string& text, gfx::Color color,
                                 gfx::Font font = gfx::Font::system(14)) {
    auto l = ui::View::create<ui::Label>(frame);
    l->setText(text);
    l->setTextColor(color);
    l->setFont(font);
    // Clear, so that the bar or card behind the text shows through.
    l->setBackgroundColor(gfx::Color::clear());
    return l;
}

// A quote screen's backdrop with a title bar and the main tab bar's strip.
std::shared_ptr<ui::View> screen(const std::string& title) {
    // Fills the whole window. The black bar covers y 20 to 64, so scenes place their own content
    // from 64 down. The background is only a start value; the settings scene replaces it.
    auto root = ui::View::create(gfx::Rect{0, 0, 320, 480});
    root->setBackgroundColor(MyColor::rgbBackGround());
    auto bar = ui::View::create<kpGradientView>(gfx::Rect{0, 20, 320, 44});
    bar->setBackgroundColor(gfx::Color::black());
    auto t = label({0, 0, 320, 44}, title, gfx::Color::whiteColor(), gfx::Font::boldSystem(18));
    t->setTextAlignment(ui::TextAlignment::Center);
    bar->addSubview(t);
    root->addSubview(bar);
    return root;
}

// A still picture of the main tab bar, made of images with no tab logic behind it. It takes y 432
// to 480, the bottom 48 of the screen.
std::shared_ptr<ui::View> tabBar() {
    auto bar = ui::View::create(gfx::Rect{0, 432, 320, 48});
    bar->setBackgroundPattern(gfx::Image::named("1_tabbar.png"));
    const char* names[] = {"1_zixuan.png", "1_paihang-off.png", "1_fuwu-off.png", "1_jiaoyi-off.png",
                           "logo_menu_off.png"};
    // Five icons of 64 fill the width of 320, the last one from 256. The bound must match the
    // number of names above.
    for (int i = 0; i < 5; ++i) {
        auto icon = ui::View::create<ui::ImageView>(gfx::Image::named(names[i]));
        icon->setFrame({i * 64.0, 0, 64, 48});
        bar->addSubview(icon);
    }
    return bar;
}

// Moves the clock on, then saves the window as it stands. The driver holds no state a later
// picture needs, so each call makes its own.
bool render(ui::Window& window, const std::filesystem::path& dir, const std::string& name) {
    foundation::RunLoop::main().advance(1);
    ui::TestDriver driver(&window);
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
    const std::filesystem::path dir = argc > 1 ? argv[1] : "widgets-gallery";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    foundation::RunLoop::main().setVirtualClock(true);
    // Kept equal to the window's size below, and set before any widget is built, so that code
    // reading the settings finds the same screen.
    Settings().screenWidth = 320;
    Settings().screenHeight = 480;

    // Declared before all scenes and so destroyed after them. Each scene below is a block of its
    // own that takes its views out at the end, which keeps one picture from showing in the next.
    ui::Window window(gfx::Rect{0, 0, 320, 480});
    window.setBackgroundColor(gfx::Color::black());
    window.makeKeyAndVisible();
    bool ok = true;

    // 1. The pop-up menu over the tab bar, on its second page.
    {
        auto root = screen("我的自选");
        auto bar = tabBar();
        // The bar has to be in root before the menu is shown, since show gets both as plain
        // pointers. This block keeps them alive until the menu is dismissed.
        root->addSubview(bar);
        window.addSubview(root);
        auto menu = ui::View::create<kpPageTabView>();
        menu->addPage("其他功能", items({{"pop_bkfx", "板块分析"},
                                         {"pop_cyjj", "基金超市"},
                                         {"pop_qqqh", "全球市场"},
                                         {"icon_nearby", "身边澄屿"}}));
        menu->addPage("设置帮助", items({{"pop_cssz", "参数设置"},
                                         {"pop_bbxx", "版本信息"},
                                         {"pop_zcxx", "注册信息"},
                                         {"pop_lltj", "流量统计"},
                                         {"pop_bz", "帮助"}}));
        menu->show(false, root.get(), bar.get());
        ok = render(window, dir, "01-popup-menu.png") && ok;
        // Acts as a press on the second page's button. Index 1 exists because two pages were added
        // above. It follows the first render, so picture 01 still shows the menu as it opened.
        menu->pageTouchDown(menu->button_array()[1].get());
        menu->setSelectedIndex(0);
        ok = render(window, dir, "02-popup-menu-page2.png") && ok;
        // Dismissed while root is still in the window, because the menu was shown over it.
        menu->dismiss(false);
        root->removeFromSuperview();
    }

    // 2. Tab strip, plain menu bar and segmented controls.
    {
        auto root = screen("资讯");
        // Starts at y 64, right below the title bar (20 + 44).
        auto strip = ui::View::create<kpTabStrip>(gfx::Rect{0, 64, 320, 32});
        strip->setItems(titles({"要闻", "公司", "行业", "市场", "研报", "公告", "港股"}));
        root->addSubview(strip);
        auto bar = ui::View::create<kpMenuBar>(gfx::Rect{0, 110, 320, 60});
        bar->setBackgroundColor(gfx::Color::rgb255(24, 28, 34));
        bar->setItems(items({{"tab_zxg", "我的自选"},
                             {"tab_info", "综合排名"},
                             {"1_zuanshi", "客户服务"},
                             {"tab_trade", "委托交易"}}));
        root->addSubview(bar);
        window.addSubview(root);
        // Run before the two selections, so that the strip and the bar have been laid out with
        // their items by the time one is marked.
        window.layoutTree();
        strip->setSelectedIndex(1);
        bar->setSelectedIndex(0);

        auto plain = ui::View::create<kpMCSegmentControl>(std::vector<std::string>{"普通账户", "信用账户"});
        plain->setFrame({20, 200, 280, 34});
        plain->setSelectedSegmentIndex(0);
        root->addSubview(plain);
        // The control above keeps its default style and colours, while this one sets both, so one
        // picture holds the two looks.
        auto bordered =
            ui::View::create<kpMCSegmentControl>(std::vector<std::string>{"买入", "卖出", "撤单"});
        bordered->setFrame({20, 250, 280, 34});
        bordered->setSegmentedControlStyle(ui::SegmentedControlStyle::Bordered);
        bordered->setSelectedBackgroundColor(gfx::Color::rgb255(230, 80, 70));
        bordered->setSelectedGradientBottomColor(gfx::Color::rgb255(170, 30, 30));
        bordered->setSelectedSegmentIndex(1);
        root->addSubview(bordered);
        ok = render(window, dir, "03-strips-bars-segments.png") && ok;
        root->removeFromSuperview();
    }

    // 3. Settings cells, checkbox buttons and pull headers.
    {
        auto root = screen("参数设置");
        root->setBackgroundColor(gfx::Color::hex(0xEFEFF4));
        // Running top edge for the stacked rows. The two value cells start at 72 and 117, the note
        // at 162, the three boxes at 222, 248 and 274, and the list at 310, ending at 460 within
        // the screen's 480.
        double y = 72;
        const std::pair<std::string, std::string> rows[] = {{"刷新频率", "5秒"}, {"大单设置", "500手"}};
        for (const auto& [t, d] : rows) {
            auto cell = kpUITableViewCell::initWithKTStyle(kpUITableViewCell::kStyleValue, "param");
            cell->setFrame({0, y, 320, 44});
            cell->setBackgroundColor(gfx::Color::whiteColor());
            cell->textLabel().setText(t);
            cell->detailTextLabel().setText(d);
            root->addSubview(cell);
            // One more than the cell's height of 44, which leaves a line of the background between
            // the cells.
            y += 45;
        }
        auto note = kpUITableViewCell::initWithKTStyle(kpUITableViewCell::kStyleNote, "note");
        note->setFrame({0, y, 320, 50});
        note->setBackgroundColor(gfx::Color::whiteColor());
        note->textLabel().setText("站点选择");
        note->detailTextLabel().setText("当前站点：上海电信 · 自动选择");
        root->addSubview(note);
        y += 60;
        // Name, score and total. The last row passes a total of -1, which no real count can be, so
        // that this case is pictured beside the ordinary ones.
        const std::tuple<std::string, int, int> diag[] = {
            {"基本面", 3, 5}, {"技术面", 4, 5}, {"资金面", 0, -1}};
        for (const auto& [name, score, total] : diag) {
            auto box = ui::View::create<kpCheckboxButton>(gfx::Rect{0, y, 320, 24});
            box->setBackgroundColor(gfx::Color::hex(0xDDE3EA));
            box->setNameStr(name);
            box->setScoreCount(score);
            box->setTotolCount(total);
            root->addSubview(box);
            y += 26;
        }
        auto list = ui::View::create(gfx::Rect{0, y + 10, 320, 150});
        list->setBackgroundColor(MyColor::rgbBackGround());
        // Keeps the headers inside the box, as a list would. The box is 150 high and the second
        // header ends at 75 + 65 = 140.
        list->setClipsToBounds(true);
        auto up = ui::View::create<RukRefreshTableHeaderView>(gfx::Rect{0, 0, 320, 65});
        up->setCurrentDate("查看1-15条");
        // The state is set by hand, with no scrolling or loading behind it, so that the pulling
        // and the loading header appear together.
        up->setState(RukRefreshTableHeaderView::Pulling);
        list->addSubview(up);
        auto down = ui::View::create<RukRefreshTableHeaderView>(gfx::Rect{0, 75, 320, 65});
        down->setCurrentDate("查看31-45条(共120条)");
        down->setState(RukRefreshTableHeaderView::Loading);
        list->addSubview(down);
        root->addSubview(list);
        window.addSubview(root);
        window.layoutTree();
        // The same file is written twice. Each call moves the clock on by 1 first, so the picture
        // that stays is the later one, and only its result counts towards ok.
        render(window, dir, "04-cells-checkboxes-pull.png");
        ok = render(window, dir, "04-cells-checkboxes-pull.png") && ok;
        root->removeFromSuperview();
    }

    // 4. The pop-up window over a screen.
    {
        auto root = screen("版本信息");
        window.addSubview(root);
        auto card = ui::View::create(gfx::Rect{0, 0, 240, 120});
        card->setBackgroundColor(gfx::Color::whiteColor());
        card->layer().setCornerRadius(8);
        // Inset by 16 on each side of the card: 16 + 208 + 16 = 240 across and 16 + 88 + 16 = 120
        // down.
        auto text =
            label({16, 16, 208, 88}, "当前已是最新版本 1.3.9。", gfx::Color::black(), gfx::Font::system(15));
        // 0 means no limit on lines, so a longer text wraps instead of being cut after one line.
        text->setNumberOfLines(0);
        card->addSubview(text);
        auto popup = UIPopupWindow::popupWindowWithView(card);
        popup->showInView(root.get());
        ok = render(window, dir, "05-popup-window.png") && ok;
        root->removeFromSuperview();
    }

    // 5. The memo page.
    {
        auto memo = std::make_shared<kpMemoController>();
        // A controller brings its own view, so it goes in as the window's root rather than as a
        // subview. It is taken off again after the picture to leave the window empty.
        window.setRootViewController(memo);
        memo->view()->setBackgroundColor(MyColor::rgbBackGround());
        ok = render(window, dir, "06-memo.png") && ok;
        window.setRootViewController(nullptr);
    }

    // 6. The two-table JSON grid (no screen opens it): futures quotes and
    // fund net values, from sample pages handed out by a stand-in transport.
    {
        // Replaces the transport for the whole process, so requests made from here on are answered
        // by this function and need no network. It must be set before a grid is shown and is
        // removed again after the last one.
        net::HttpClient::setStub([](const net::HttpRequest& request) {
            // Only the URL decides: one containing "QQQH" gets the futures rows, and any other
            // gets the fund rows.
            const bool futures = request.url.find("QQQH") != std::string::npos;
            // Both bodies are arrays of two rows with all values as strings. The total, "count",
            // stands only in the last row and must agree with the number of rows, here 2.
            const std::string body =
                futures
                    ? R"([{"pz":"沪铜","jgy":"2701","zjs":"68500","kpj":"68620","zgj":"69010","zdj":"68400",)"
                      R"("spj":"68890","jjs":"68755","zd":"390","cjl":"152300","kpl":"210400","zjl":"-1200",)"
                      R"("cje":"1049000","time":"15:00"},{"pz":"黄金","jgy":"2702","zjs":"452.50","kpj":"451.80",)"
                      R"("zgj":"453.90","zdj":"450.20","spj":"450.60","jjs":"451.20","zd":"-1.90","cjl":"88100",)"
                      R"("kpl":"120300","zjl":"2300","cje":"39698","time":"15:00","count":"2"}])"
                    : R"([{"n":"演示成长混合","c":"160100","d":"1.2345","l":"1.8345","zd":"0.0123","zdf":"1.01",)"
                      R"("t":"2026-12-11"},{"n":"模拟债券A","c":"160113","d":"1.0210","l":"1.3210","zd":"-0.0040",)"
                      R"("zdf":"-0.39","t":"2026-12-11","count":"2"}])";
            net::HttpResult result;
            // The response has to be created before its status and body can be filled through it.
            result.response = net::HttpResponse{};
            result.response->status = 200;
            result.response->body.assign(body.begin(), body.end());
            return net::HttpStubReply{result, 0.1};
        });
        // The numbers are positions in the title list below, counted from 0: 3 is the futures
        // entry and 5 the fund net values, the sixth and last.
        for (std::int32_t kind : {3, 5}) {
            auto grid = std::make_shared<kpSimpleGridController>(
                std::vector<std::string>{"沪深行情", "港股行情", "美股行情", "期货行情", "集合理财", "基金净值"}, kind);
            // Set before the grid becomes root, since showing it may load its view and start a
            // request. The stub answers, so the host name need not exist.
            grid->setBaseURL("http://gallery");
            window.setRootViewController(grid);
            ok = render(window, dir, kind == 3 ? "07-simple-grid-futures.png" : "08-simple-grid-funds.png") && ok;
            window.setRootViewController(nullptr);
        }
        // An empty stub takes the sample answers away once both grids are done.
        net::HttpClient::setStub({});
    }

    window.removeAllSubviews();
    // Runs work still queued while the window exists, before the locals are destroyed.
    foundation::RunLoop::main().poll();
    // The exit code is 1 if one or more counted pictures failed, though the later scenes were
    // still drawn.
    return ok ? 0 : 1;
}
