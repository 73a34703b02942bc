/*
 * Opens the parameter, traffic, version and menu pages in a navigation stack and checks what they
 * show, what they store and which requests or reconnects they cause. Calls that would leave the
 * program are replaced by static hooks which record them, so a test reads the effect from a list
 * or a counter. Row taps go through the table's delegate, and answers are handed to the page
 * directly. Several values reach the stored settings only when a page disappears, so tests call
 * leave() before they read those back.
 */
#include "TabBarTestSupport.h"

#include "foundation/AppHome.h"
#include "foundation/PropertyList.h"
#include "kit/ZELNetwork.h"
#include "kit/ZELTCRS.h"
#include "shell/kpAboutViewController.h"
#include "shell/kpFlowCheckController.h"
#include "shell/kpParamSettingContoller.h"
#include "shell/kpRegInfoController.h"
#include "shell/kpSettingController.h"
#include "shell/kpWebViewContoller.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"

#include <filesystem>

namespace {

using tabbartest::TabBarTest;

// A settings page inside a navigation stack on the window, shown.
class SettingsPageTest : public TabBarTest {
protected:
    // Holds the current page and its stack. It stays null in tests that open no page, which is why
    // TearDown checks it.
    std::shared_ptr<ui::NavigationController> nav;
    // Site indexes passed to the switcher, in order. One entry stands for one reconnect, and an
    // empty list means that none was asked for.
    std::vector<std::uint32_t> switches;

    void SetUp() override {
        TabBarTest::SetUp();
        // The hooks are static and this one captures the fixture, so TearDown must reset them
        // before the fixture is destroyed.
        kpParamSettingContoller::setSiteSwitcher([this](std::uint32_t i) { switches.push_back(i); });
        kpParamSettingContoller::setSiteNamesSource([] {
            return std::vector<std::string>{"电信主站", "联通主站"};
        });
        kpParamSettingContoller::setServerListReloader([] {});
        // A global that decides whether a picked site counts as another one. The tests start on
        // the first site.
        ZELCurrentServerIndex = 0;
    }
    void TearDown() override {
        if (nav) window->setRootViewController(nullptr);
        nav.reset();
        kpParamSettingContoller::resetHooksForTesting();
        kpAboutViewController::resetHooksForTesting();
        ZELCurrentServerIndex = 0;
        TabBarTest::TearDown();
    }
    // Makes a new page the root of a new stack on the window. Loops may call it again: the stack
    // of the round before is replaced, while the returned pointer keeps its page usable.
    template <class Page>
    std::shared_ptr<Page> open() {
        auto page = std::make_shared<Page>();
        nav = std::make_shared<ui::NavigationController>(page);
        window->setRootViewController(nav);
        window->layoutTree();
        return page;
    }
    // Sends only the callbacks of a page that disappears. The page stays in its stack, but this is
    // enough to make it store its values.
    void leave(ui::ViewController& page) {
        page.beginAppearanceTransition(false, false);
        page.endAppearanceTransition();
    }
    // Asks the delegate for permission before reporting the selection, as a table view does, so a
    // row that refuses to be selected does nothing here either.
    static void tapRow(ui::TableView& table, int section, int row) {
        auto path = ui::IndexPath::indexPathForRow(row, section);
        if (auto* d = table.delegate()) {
            if (d->willSelectRowAtIndexPath(table, path)) d->didSelectRowAtIndexPath(table, path);
        }
    }
    // Opens the picker by its row, reports the picked row as the picker would, and presses Done,
    // which is the step that applies a site. Row numbers start at 0.
    void pickAndDone(kpParamSettingContoller& page, int section, int row, int pickedRow) {
        tapRow(*page.tableView(), section, row);
        ASSERT_NE(page.picker(), nullptr);
        page.didSelectRow(*page.picker(), pickedRow, 0);
        page.datePickerDoneClick();
    }
};

// The refresh time drops its fraction but never goes below 3: 2.9 gives 3 and 7.6 gives 7. The
// limit slider counts in hundreds and is stored a hundred times larger again: 12.8 is cut to 12,
// shown as "1200" and stored as 120000.
TEST_F(SettingsPageTest, SlidersStoreWholeValuesWithTheirFloors) {
    struct Case {
        double refresh, limit;
        const char* limitText;
        std::int64_t storedRefresh, storedLimit;
    } cases[] = {{2.9, 5, "500", 3, 50000}, {30, 100, "10000", 30, 1000000}, {7.6, 12.8, "1200", 7, 120000}};
    for (const auto& c : cases) {
        auto page = open<kpParamSettingContoller>();
        page->frequencySlider()->setValue(c.refresh);
        // The event is sent by hand, since setting the value from code is not a drag by the user.
        page->frequencySlider()->sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
        page->limitSlider()->setValue(c.limit);
        page->limitSlider()->sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
        EXPECT_EQ(page->limitLabel()->text(), c.limitText);
        // The sliders' values are read back from the store only after this, when the page has
        // disappeared.
        leave(*page);
        auto& store = foundation::UserDefaults::standard();
        EXPECT_EQ(store.integerForKey("refresh_frequency"), c.storedRefresh) << c.refresh;
        EXPECT_EQ(store.integerForKey("limit"), c.storedLimit) << c.limit;
        EXPECT_GE(page->frequencySlider()->value(), 3);
    }
}

TEST_F(SettingsPageTest, PickerSheetIsAsLargeAsThePageAllows) {
    auto page = open<kpParamSettingContoller>();
    tapRow(*page->tableView(), 0, 0);
    ASSERT_NE(page->sheet(), nullptr);
    EXPECT_EQ(page->sheet()->bounds().size, (gfx::Size{320, 464}));
}

TEST_F(SettingsPageTest, OnlyASitePickerClosedOnAnotherSiteReconnects) {
    auto page = open<kpParamSettingContoller>();
    // Indicator: kept, no reconnect.
    pickAndDone(*page, 2, 1, 3);
    EXPECT_EQ(Settings().defaultIndicator, 3);
    EXPECT_TRUE(switches.empty());
    // Style: stored at once, the watch list told, no reconnect.
    int listTypeNotes = 0;
    // The observer counts into a local variable, so it is removed before the test ends.
    foundation::NotificationCenter::defaultCenter().addObserver(
        this, "uploadListType", nullptr, [&](const foundation::Notification&) { ++listTypeNotes; });
    // Picker rows start at 0 but the stored styles start at 1, so row 0, the chart style, is
    // stored as 1.
    pickAndDone(*page, 2, 2, 0);
    EXPECT_EQ(foundation::UserDefaults::standard().integerForKey("stocklist_type"), 1);
    EXPECT_EQ(listTypeNotes, 1);
    EXPECT_TRUE(switches.empty());
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
    // The same site: nothing; another site: one manual switch.
    pickAndDone(*page, 0, 0, 0);
    EXPECT_TRUE(switches.empty());
    pickAndDone(*page, 0, 0, 1);
    EXPECT_EQ(switches, std::vector<std::uint32_t>{1});
    EXPECT_EQ(page->sheet()->isVisible(), false);
    // Leaving stores the indicator.
    leave(*page);
    EXPECT_EQ(foundation::UserDefaults::standard().integerForKey("ind_type"), 3);
}

TEST_F(SettingsPageTest, PickerRowsAndTheirStartingRow) {
    auto page = open<kpParamSettingContoller>();
    using P = kpParamSettingContoller::Picker;
    // Rows 0 to 9, so row 9 is the last indicator.
    EXPECT_EQ(page->getPickerRowCount(P::Indicator), 10);
    EXPECT_EQ(page->getPickerRowTitle(P::Indicator, 9), "SAR");
    EXPECT_EQ(page->getPickerRowTitle(P::Style, 0), "图形方式");
    EXPECT_EQ(page->getPickerRowTitle(P::Site, 1), "联通主站");
    // A row beyond the two names yields an empty title instead of reading past the list.
    EXPECT_EQ(page->getPickerRowTitle(P::Site, 5), "");
    // Without a site list the picker falls back to three built-in names, so it is never empty.
    kpParamSettingContoller::setSiteNamesSource([] { return std::vector<std::string>{}; });
    EXPECT_EQ(page->getPickerRowCount(P::Site), 3);
    EXPECT_EQ(page->getPickerRowTitle(P::Site, 2), "电信");

    // The picker must open on the indicator in use, not on its first row.
    Settings().defaultIndicator = 4;
    tapRow(*page->tableView(), 2, 1);
    EXPECT_EQ(page->picker()->selectedRowInComponent(0), 4);
    EXPECT_EQ(page->picker()->tag(), kpParamSettingContoller::kPickerTag);
    ASSERT_TRUE(page->sheet()->isVisible());
    window->layoutTree();
    driver->renderPng(tabbartest::shotPath("picker.png"));
    page->datePickerDoneClick();
    EXPECT_EQ(kpParamSettingContoller::styleName(2), "列表方式");
    EXPECT_EQ(kpParamSettingContoller::styleName(1), "图形方式");
}

TEST_F(SettingsPageTest, UpdatingTheSiteListLogsOnAndReloads) {
    auto page = open<kpParamSettingContoller>();
    int reloads = 0;
    kpParamSettingContoller::setServerListReloader([&] { ++reloads; });
    // Starts on the second site, so that falling back to row 0 after the reload is a real change
    // and Done has something to switch to.
    ZELCurrentServerIndex = 1;
    tapRow(*page->tableView(), 0, 0);
    page->upDateServerlist();
    auto request = queued("ZELRequestLogonServer");
    ASSERT_NE(request, nullptr);
    // The reload follows the answer, not the request. A refresh of the list is thus a log-on whose
    // answer causes one reload.
    answer(*request, std::make_shared<ZELResponse_LogonServer>());
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(page->picker()->selectedRowInComponent(0), 0);
    page->datePickerDoneClick();
    EXPECT_EQ(switches, std::vector<std::uint32_t>{0}) << "the new list's first site";
}

TEST_F(SettingsPageTest, SaveServerListWritesNamesAndAddresses) {
    const auto path = foundation::AppHome::documentsFile("serverlist.plist");
    // A file left by an earlier run would make the check for "nothing written" fail.
    std::filesystem::remove(path);
    // An empty list is refused and writes no file, so it cannot replace a stored list with
    // nothing.
    EXPECT_FALSE(kpParamSettingContoller::saveServerlist({}));
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_TRUE(kpParamSettingContoller::saveServerlist({{"a", "1.1.1.1:80"}, {"b", "2.2.2.2:80"}}));
    auto value = foundation::readPropertyList(path);
    ASSERT_TRUE(value);
    ASSERT_NE(value->arrayPtr(), nullptr);
    // The file is one flat list of name, address, name, address. Two sites make four entries, and
    // index 3 is the second address.
    ASSERT_EQ(value->arrayPtr()->size(), 4u);
    EXPECT_EQ((*value->arrayPtr())[3].stringValue(), "2.2.2.2:80");
}

TEST_F(SettingsPageTest, TrafficCountersKeepTheirWholeValue) {
    // 5 GB would have been cut to 1 GB, and 3 GB shown negative.
    for (std::uint64_t bytes : {std::uint64_t(3) << 30, std::uint64_t(5) << 30}) {
        WifiTrafficBytes() = bytes;
        CellularTrafficBytes() = 2048;
        auto page = open<kpFlowCheckController>();
        EXPECT_EQ(WifiTrafficBytes(), bytes);
        EXPECT_NE(driver->findByText(std::to_string(bytes / 1024) + "KB"), nullptr);
        EXPECT_NE(driver->findByText("2KB"), nullptr);
    }
    // Whole kilobytes only, with the rest dropped: 1023 / 1024 is 0.
    EXPECT_EQ(kpFlowCheckController::kilobytesText(1023), "0KB");
}

TEST_F(SettingsPageTest, TrafficPageShowsWhatTheConnectionReadAndKeepsItOverARestart) {
    // The connection counts into the kit's counters; the page shows them.
    ZELWifiTrafficBytes = 30 * 1024;
    ZELCellularTrafficBytes = 7 * 1024;
    auto page = open<kpFlowCheckController>();
    EXPECT_NE(driver->findByText("30KB"), nullptr);
    EXPECT_NE(driver->findByText("7KB"), nullptr);
    // The counters are stored here, and the zeros below then play the part of a newly started
    // program.
    leave(*page);
    // A restart reads the stored counters back into the kit's.
    ZELWifiTrafficBytes = 0;
    ZELCellularTrafficBytes = 0;
    LoadUserSettings();
    EXPECT_EQ(ZELWifiTrafficBytes, 30u * 1024);
    EXPECT_EQ(ZELCellularTrafficBytes, 7u * 1024);
}

TEST_F(SettingsPageTest, OlderNegativeCountersReadBackAsTheirUnsignedValue) {
    // Older versions stored the counters as signed 32-bit numbers: from
    // 2 GB to 4 GB they were negative.
    auto& defaults = foundation::UserDefaults::standard();
    // A negative number is read as the unsigned 32-bit value with the same bits: -1 becomes
    // 4294967295, and the smallest one becomes 2147483648.
    defaults.setInteger("flow_wifi", -1);
    defaults.setInteger("flow_wap", std::int64_t(INT32_MIN));
    LoadUserSettings();
    EXPECT_EQ(WifiTrafficBytes(), 0xFFFFFFFFull);
    EXPECT_EQ(CellularTrafficBytes(), 0x80000000ull);
    // The page has a loader of its own, which must follow the same rule as the one used at
    // start-up.
    kpFlowCheckController::loadSettings();
    EXPECT_EQ(WifiTrafficBytes(), 0xFFFFFFFFull);
    EXPECT_EQ(CellularTrafficBytes(), 0x80000000ull);
}

TEST_F(SettingsPageTest, ClearingTrafficAsksFirstAndStoresZerosOnLeaving) {
    WifiTrafficBytes() = 10240;
    CellularTrafficBytes() = 20480;
    auto page = open<kpFlowCheckController>();
    // Section 2, row 0 asks before it clears. Button 1 declines and leaves the counters alone,
    // button 0 confirms.
    tapRow(*page->tableView(), 2, 0);
    ASSERT_EQ(driver->modals().size(), 1u);
    EXPECT_EQ(driver->modals()[0].message, "确认清空流量数据？");
    driver->tapModalButton(1);
    EXPECT_EQ(WifiTrafficBytes(), 10240u);
    tapRow(*page->tableView(), 2, 0);
    driver->tapModalButton(0);
    EXPECT_EQ(WifiTrafficBytes(), 0u);
    EXPECT_NE(driver->findByText("0KB"), nullptr);
    // Clearing sets the counters in memory to zero at once. The stored copy keeps the old count
    // until the page is left.
    EXPECT_EQ(foundation::UserDefaults::standard().integerForKey("flow_wap"), 20480);
    leave(*page);
    EXPECT_EQ(foundation::UserDefaults::standard().integerForKey("flow_wap"), 0);
}

// ---- Version page

std::shared_ptr<ZELTCRS> versionSet(const std::string& version, const std::string& info,
                                    const std::string& url) {
    // Builds a version answer of one record with the three fields the page reads. The name
    // "version" marks it as such, in contrast to a set named "error".
    auto set = ZELTCRS::initWithFields({TCRSField::TCRSFieldWithName("soft_version", "", 9),
                                        TCRSField::TCRSFieldWithName("upgrade_info", "", 9),
                                        TCRSField::TCRSFieldWithName("url", "", 9)},
                                       {}, std::string("version"));
    // The record has to exist before its fields can be replaced, since the calls below address
    // record 0.
    set->newEmptyRecord();
    set->replaceFiledValueWithFiledName(version, "soft_version", 0);
    set->replaceFiledValueWithFiledName(info, "upgrade_info", 0);
    set->replaceFiledValueWithFiledName(url, "url", 0);
    return set;
}

// Replaces the version page's network calls, so that a request is only recorded and each test
// hands the answer to the page itself.
class AboutPageTest : public SettingsPageTest {
protected:
    // Keys of the requests in the order they were sent. Tests answer the newest one through
    // keys.back(), so checkSoftWare() has to come first.
    std::vector<std::string> keys;
    void SetUp() override {
        SettingsPageTest::SetUp();
        // Besides recording the key, it asks the page for the query and the encryption flag as a
        // real sender would, so every version check in these tests is also a check of its request.
        kpAboutViewController::setSender(
            [this](ZELRequestObserver& o, const std::string& key, std::uint32_t tries) {
                keys.push_back(key);
                EXPECT_EQ(tries, 3u);
                EXPECT_EQ(o.requestStringForIndentifier(key),
                          "TC_MFUNCNO=100&TC_SFUNCNO=35&soft_name=400&soft_version=1.3.9");
                EXPECT_EQ(o.requestEcryptForIndentifier(key), true);
            });
        // No request is really under way, so there is nothing to cancel.
        kpAboutViewController::setCanceller([](ZELRequestObserver&) {});
    }
    // Folds the button's title and state into one text: a disabled button adds " (off)". A missing
    // cell or button gives an empty text, which fails a comparison instead of crashing.
    std::string versionButton(kpAboutViewController& page) {
        window->layoutTree();
        auto* cell = page.tableView()->cellForRowAtIndexPath(ui::IndexPath::indexPathForRow(0, 1));
        auto* button = cell ? dynamic_cast<ui::Button*>(cell->contentView().viewWithTag(100)) : nullptr;
        return button ? button->currentTitle() + (button->isEnabled() ? "" : " (off)") : "";
    }
};

// An offer needs a download address as well as a newer version: 1.4.0 with an empty one leaves the
// button off. So does 1.3.9, the version that the request itself reports.
TEST_F(AboutPageTest, VersionAnswersDecideTheButtonAndTheOffer) {
    struct Case {
        const char* version;
        const char* url;
        const char* button;
        bool offered;
    } cases[] = {
        {"1.3.10", "http://u", "已是最新版本 (off)", false},
        {"1.4.0", "http://u", "软件更新", true},
        {"1.4.0", "", "已是最新版本 (off)", false},
        {"1.3.9", "http://u", "已是最新版本 (off)", false},
    };
    for (const auto& c : cases) {
        auto page = open<kpAboutViewController>();
        EXPECT_EQ(versionButton(*page), "版本检测");
        page->checkSoftWare();
        ASSERT_EQ(keys.back(), kpAboutViewController::kVersionRequestKey);
        // The sender only records, so the start and stop of the waiting sign are reported by hand,
        // in the order a real request would cause them.
        page->starNetworkActivityIndicatorForIndentifier(keys.back());
        EXPECT_NE(page->HUD(), nullptr);
        page->stopNetworkActivityIndicatorForIndentifier(keys.back());
        EXPECT_EQ(page->HUD(), nullptr);
        page->respondWithRecordSet(ZELTCRS::List{versionSet(c.version, "修正\\n改进", c.url)}, keys.back());
        EXPECT_EQ(versionButton(*page), c.button) << c.version;
        auto modals = driver->modals();
        EXPECT_EQ(modals.size(), c.offered ? 1u : 0u) << c.version;
        if (c.offered) {
            EXPECT_EQ(modals[0].title, "发现新版本1.4.0");
            EXPECT_EQ(modals[0].message, "修正\n改进");
            EXPECT_EQ(modals[0].buttons, (std::vector<std::string>{"稍后再说", "立即更新"}));
            // The address opened is the manager's, not the one in the record. Two different values
            // make that visible.
            manager.setUpgrade_url("http://upgrade");
            driver->tapModalButton(1);
            EXPECT_EQ(ui::Application::sharedApplication().openedURLs().back(), "http://upgrade");
        }
        // The found version belongs to one visit only, so a page that comes back starts again with
        // "版本检测".
        leave(*page);
        EXPECT_FALSE(page->newVersion()) << "forgotten on leaving";
    }
}

// A version text of 1,086 bytes made "发现新版本%@" fill the screen, its
// buttons below the bottom edge and nothing scrolled: the page was stuck.
// Each button is on screen and takes its tap.
TEST_F(AboutPageTest, ALongVersionsOfferKeepsItsButtonsOnScreen) {
    std::string version = "1.4.0-";
    // Six bytes and 72 pieces of 15 give exactly 1086. The resize keeps the length right should
    // the pieces change.
    while (version.size() < 1086)
        version += "rc20240102build";
    version.resize(1086);
    manager.setUpgrade_url("http://upgrade");
    // A tap closes the offer, so each button needs a page and an offer of its own.
    for (int button : {0, 1}) {
        SCOPED_TRACE(button);
        auto page = open<kpAboutViewController>();
        page->checkSoftWare();
        page->respondWithRecordSet(ZELTCRS::List{versionSet(version, "修正\\n改进", "http://u")}, keys.back());
        auto* offer = dynamic_cast<ui::AlertView*>(driver->topModal());
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->title(), "发现新版本" + version);
        const gfx::Rect box = offer->frame();
        // The whole frame must fit the window, and the tap below then shows that the button itself
        // can be reached.
        EXPECT_TRUE(box.minY() >= 0 && box.maxY() <= window->bounds().height()) << "the offer on screen";
        if (button == 0) driver->renderPng(tabbartest::shotPath("about-long-version.png"));
        ASSERT_TRUE(driver->tap(offer->buttonAtIndex(button)));
        EXPECT_TRUE(driver->modals().empty());
        leave(*page);
    }
    // One entry after both rounds: the first button only closes the offer, the second opens the
    // address.
    EXPECT_EQ(ui::Application::sharedApplication().openedURLs(), std::vector<std::string>{"http://upgrade"});
}

TEST_F(AboutPageTest, ErrorSetsShowTheServersTextAndTransportErrorsNothing) {
    auto page = open<kpAboutViewController>();
    page->checkSoftWare();
    // A set named "error" carries the server's text in its first field, and the page shows that
    // text in place of a version.
    auto error =
        ZELTCRS::initWithFields({TCRSField::TCRSFieldWithName("msg", "", 9)}, {}, std::string("error"));
    error->newEmptyRecord();
    error->replaceFiledValue(std::string("版本服务暂停"), 0, 0);
    page->respondWithRecordSet(ZELTCRS::List{error}, keys.back());
    ASSERT_EQ(driver->modals().size(), 1u);
    EXPECT_EQ(driver->modals()[0].title, "错误提示");
    EXPECT_EQ(driver->modals()[0].message, "版本服务暂停");
    driver->tapModalButton(0);
    // Puts the waiting sign up first, so that the check below proves the error path takes it down,
    // although it shows no alert.
    page->showWaitingHUD();
    page->respondWithError(ZELError{"请求失败", 101}, keys.back());
    EXPECT_TRUE(driver->modals().empty());
    EXPECT_EQ(page->HUD(), nullptr);
    // An answer without any record sets must pass without an alert, as a transport error does.
    page->respondWithRecordSet(std::nullopt, keys.back());
    EXPECT_TRUE(driver->modals().empty());
}

TEST_F(AboutPageTest, TheTelephoneRowAsksBeforeCalling) {
    auto page = open<kpAboutViewController>();
    // Section 6, row 0 only asks. The call is made by button 1, and the opened address holds the
    // number's digits without the dashes of the title.
    tapRow(*page->tableView(), 6, 0);
    ASSERT_EQ(driver->modals().size(), 1u);
    EXPECT_EQ(driver->modals()[0].title, "确认拨打电话 400-880-8888?");
    driver->tapModalButton(1);
    EXPECT_EQ(ui::Application::sharedApplication().openedURLs().back(), "tel://4008808888");
    // Section 5 leads to a web page pushed on the same stack, not to another program.
    tapRow(*page->tableView(), 5, 0);
    EXPECT_NE(dynamic_cast<kpWebViewContoller*>(nav->topViewController()), nullptr);
}

TEST_F(SettingsPageTest, TheSettingsMenuOpensEachPage) {
    auto menu = open<kpSettingController>();
    EXPECT_NE(driver->findByText("流量统计"), nullptr);
    tapRow(*menu->tableView(), 0, 3);
    EXPECT_NE(dynamic_cast<kpRegInfoController*>(nav->topViewController()), nullptr);
    // Brings the menu back on top before the next row is tapped, so that each page is opened from
    // the menu itself.
    nav->popViewControllerAnimated(false);
    tapRow(*menu->tableView(), 0, 2);
    EXPECT_NE(dynamic_cast<kpFlowCheckController*>(nav->topViewController()), nullptr);
}

} // namespace
