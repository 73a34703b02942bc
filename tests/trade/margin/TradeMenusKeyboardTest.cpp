// Every form of the ordinary and the margin trade menu that lifts its rows
// for the keyboard comes back when the keyboard goes, whatever takes it
// away: a submit sent with the keyboard up (its reply may rebuild the rows
// and take the field away), or the field losing the focus to anything else.
#include "MarginOnFirmsim.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include "trade/framework/SMTradeSubView.h"
#include "trade/framework/TradeViewManagerController.h"
#include "trade/fund/FundTradePages.h"
#include "trade/fund/econtract/EContractPages.h"
#include "trade/margin/MarginTradePages.h"
#include "trade/products/ProductTradePages.h"
#include "ui/Button.h"
#include "ui/KeyboardNotifications.h"
#include "ui/TextField.h"

namespace {

// How the keyboard goes once the form is lifted.
enum class Away { Submit, FocusTaken };

// The pages of a trade menu on the window, walked field by field.
class MenuWalk {
public:
    MenuWalk(testsupport::PhoneWindow& phone, tradetest::TradeModalRecorder& modals, TradeViewManagerController& menu)
        : phone_(phone), modals_(modals), menu_(menu) {}

    struct Page {
        int entry;
        int sub;
        std::string name;
    };

    // Every page of the menu but the logout entry, each sub-menu's pages one
    // by one.
    std::vector<Page> pages() {
        std::vector<Page> list;
        const auto titles = menu_.titles();
        for (int entry = 0; entry + 1 < int(titles.size()); ++entry) {
            menu_.btnSelected(entry);
            std::string name = titles[std::size_t(entry)];
            std::replace(name.begin(), name.end(), '\n', '-');
            auto* container = dynamic_cast<SMTradeSubView*>(menu_.m_subPageView.get());
            if (!container) {
                list.push_back({entry, -1, name});
                continue;
            }
            for (std::size_t sub = 0; sub < container->m_subMenuTitles.size(); ++sub)
                list.push_back({entry, int(sub), name + "-" + container->m_subMenuTitles[sub]});
        }
        EXPECT_TRUE(testsupport::waitForClient(testsupport::clientIdle));
        return list;
    }

    // A fresh page, its first replies read and its opening notices closed.
    std::shared_ptr<SMTradeBaseView> open(const Page& p) {
        menu_.btnSelected(p.entry);
        std::shared_ptr<SMTradeBaseView> page = menu_.m_subPageView;
        if (p.sub >= 0) {
            auto* container = dynamic_cast<SMTradeSubView*>(page.get());
            if (!container) return nullptr;
            container->menuSelected(p.sub);
            page = container->m_curView;
        }
        if (!page) return nullptr;
        EXPECT_TRUE(testsupport::waitForClient(testsupport::clientIdle));
        answerAll();
        phone_.window->layoutIfNeeded();
        return page;
    }

    // The fields a customer can type into, top to bottom.
    std::vector<ui::TextField*> fieldsOf(SMTradeBaseView& page) {
        std::vector<ui::TextField*> fields;
        phone_.driver->walk([&](ui::View& view) {
            auto* field = dynamic_cast<ui::TextField*>(&view);
            if (field && field->isEnabled() && view.isDescendantOfView(&page)) fields.push_back(field);
        });
        std::stable_sort(fields.begin(), fields.end(),
                         [](ui::TextField* a, ui::TextField* b) { return onScreen(*a).y() < onScreen(*b).y(); });
        return fields;
    }

    // The form's submit button: the one beside "重置".
    ui::Button* submitOf(SMTradeBaseView& page) {
        ui::Button* reset = nullptr;
        std::vector<ui::Button*> buttons;
        phone_.driver->walk([&](ui::View& view) {
            auto* button = dynamic_cast<ui::Button*>(&view);
            if (!button || !view.isDescendantOfView(&page)) return;
            const std::string title = button->titleForState(ui::ControlState::Normal).value_or("");
            if (title.starts_with("重置")) reset = button;
            else buttons.push_back(button);
        });
        if (!reset) return nullptr;
        const gfx::Rect r = onScreen(*reset);
        for (ui::Button* b : buttons)
            if (const gfx::Rect f = onScreen(*b); f.maxX() <= r.minX() && f.midY() == r.midY()) return b;
        return nullptr;
    }

    // Answers every alert with its first button until none is left.
    void answerAll() {
        for (int i = 0; i < 8 && modals_.top(); ++i) {
            modals_.press(0);
            EXPECT_TRUE(testsupport::waitForClient(testsupport::clientIdle));
        }
    }

    static gfx::Rect onScreen(const ui::View& view) { return view.convertRectTo(view.bounds(), nullptr); }

    // Where the page and each of its parts stand on the screen.
    static std::vector<std::pair<const ui::View*, gfx::Rect>> placesOf(SMTradeBaseView& page) {
        std::vector<std::pair<const ui::View*, gfx::Rect>> places{{&page, onScreen(page)}};
        for (const auto& sub : page.subviews()) places.emplace_back(sub.get(), onScreen(*sub));
        return places;
    }

    // Runs through every field of every page that lifts for its keyboard:
    // the field is tapped and typed into, the keyboard goes as `away` says,
    // and once it is gone the page and its parts stand where they stood
    // before the tap. Returns how many fields made the keyboard go.
    int run(Away away, const std::string& menuName) {
        int gone = 0;
        for (const Page& p : pages()) {
            SCOPED_TRACE(menuName + " " + p.name);
            auto opened = open(p);
            if (!opened) continue;
            const std::size_t count = fieldsOf(*opened).size();
            for (std::size_t i = 0; i < count; ++i) {
                SCOPED_TRACE("field " + std::to_string(i));
                // The page opened to count its fields serves the first one.
                auto page = i == 0 ? std::move(opened) : open(p);
                if (!page) break;
                const auto fields = fieldsOf(*page);
                if (fields.size() != count) break;
                ui::TextField* field = fields[i];
                const auto rest = placesOf(*page);
                const double restY = onScreen(*field).y();
                if (!phone_.driver->tap(field)) continue;
                phone_.advance(0.3);
                phone_.window->layoutIfNeeded();
                if (onScreen(*field).y() >= restY) { // this field does not lift the form
                    field->resignFirstResponder();
                    continue;
                }
                phone_.driver->type("100");
                if (away == Away::FocusTaken) {
                    field->resignFirstResponder();
                } else {
                    ui::Button* submit = submitOf(*page);
                    // A submit under the keyboard cannot be tapped with it up.
                    if (!submit || !phone_.driver->tap(submit)) {
                        field->resignFirstResponder();
                        continue;
                    }
                    EXPECT_TRUE(testsupport::waitForClient(testsupport::clientIdle));
                    answerAll();
                }
                phone_.advance(0.3);
                phone_.window->layoutIfNeeded();
                if (ui::Keyboard::shared().isShown()) { // still typing: the form may stay up
                    if (auto* input = phone_.driver->firstResponderInput())
                        if (auto* f = dynamic_cast<ui::TextField*>(input)) f->resignFirstResponder();
                    continue;
                }
                ++gone;
                for (const auto& [view, place] : placesOf(*page)) {
                    const auto was = std::find_if(rest.begin(), rest.end(),
                                                  [view = view](const auto& r) { return r.first == view; });
                    if (was != rest.end()) {
                        EXPECT_EQ(place.y(), was->second.y()) << view->className() << " stays moved";
                    }
                }
                if (::testing::Test::HasFailure()) {
                    const std::string name = "qv-keyboard-away-" + menuName + "-" + std::to_string(i) + ".png";
                    phone_.driver->renderPng((std::filesystem::temp_directory_path() / name).string());
                    return gone;
                }
            }
        }
        return gone;
    }

private:
    testsupport::PhoneWindow& phone_;
    tradetest::TradeModalRecorder& modals_;
    TradeViewManagerController& menu_;
};

void registerEveryPage() {
    RegisterEContractPages();
    RegisterProductTradePages();
    RegisterFundTradePages();
    RegisterMarginTradePages();
}

class MarginMenuKeyboardTest : public margintest::MarginMenuOnFirmsim,
                               public ::testing::WithParamInterface<Away> {
protected:
    void SetUp() override {
        MarginMenuOnFirmsim::SetUp();
        registerEveryPage();
        ui::Keyboard::shared().setDrawsKeyboard(true);
    }
};

TEST_P(MarginMenuKeyboardTest, EveryLiftedFormComesBackWhenTheKeyboardGoes) {
    MenuWalk walk(phone, modals, *menu);
    EXPECT_GT(walk.run(GetParam(), "margin"), 0);
}

// The ordinary menu, with 张明 logged in.
class OrdinaryMenuKeyboardTest : public stocktest::StockOnFirmsim, public ::testing::WithParamInterface<Away> {
protected:
    std::shared_ptr<TradeViewManagerController> menu;

    void SetUp() override {
        StockOnFirmsim::SetUp();
        RegisterStockTradePages();
        registerEveryPage();
        ui::Keyboard::shared().setDrawsKeyboard(true);
        menu = std::make_shared<TradeViewManagerController>();
        phone.window->addSubview(menu->viewShared());
        const gfx::Rect frame = menu->view()->frame();
        menu->view()->setFrame({0, 64, frame.width(), frame.height()});
        phone.window->layoutIfNeeded();
    }
    void TearDown() override {
        if (menu) menu->view()->removeFromSuperview();
        menu.reset();
        TradePageRegistry::resetForTesting();
        StockOnFirmsim::TearDown();
    }
};

TEST_P(OrdinaryMenuKeyboardTest, EveryLiftedFormComesBackWhenTheKeyboardGoes) {
    MenuWalk walk(phone, modals, *menu);
    EXPECT_GT(walk.run(GetParam(), "ordinary"), 0);
}

std::string awayName(const ::testing::TestParamInfo<Away>& info) {
    return info.param == Away::Submit ? "SubmittedWithTheKeyboardUp" : "FocusTakenElsewhere";
}

INSTANTIATE_TEST_SUITE_P(Away, MarginMenuKeyboardTest, ::testing::Values(Away::Submit, Away::FocusTaken), awayName);
INSTANTIATE_TEST_SUITE_P(Away, OrdinaryMenuKeyboardTest, ::testing::Values(Away::Submit, Away::FocusTaken),
                         awayName);

} // namespace
